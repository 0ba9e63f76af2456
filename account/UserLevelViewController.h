#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "platform/ViewController.h"
#include "ui/FormRequest.h"

class QPushButton;
class QScrollArea;

namespace platform {
class AttributedLabel;
class Carousel;
class GradientView;
}  // namespace platform

namespace account {

// The consultant's level ("我的等级"): the five level cards in a carousel, the growth value,
// what is missing to the next level, and the shown card's requirement and benefits.
class UserLevelViewController : public platform::ViewController {
    Q_OBJECT
public:
    static constexpr const char* kAnalyticsPage = "UserLevelView";
    static constexpr int kRowHeight = 50;

    explicit UserLevelViewController(QWidget* parent = nullptr);

    void setTotalValue(const QString& value);
    void setItem(const QJsonArray& contents);
    // The carousel's page callback: show that level's requirement and benefits.
    void showLevel(int index);
    void open();

    platform::Carousel* carousel() const { return m_carousel; }
    QJsonObject data() const { return m_data; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // "list"[index] when the reply has it, else an empty entry.
    QJsonObject levelEntry(int index) const;

    QJsonObject m_data;
    QStringList imageArray;
    platform::GradientView* titleBG = nullptr;
    platform::Carousel* m_carousel = nullptr;
    platform::AttributedLabel* now = nullptr;
    platform::AttributedLabel* need = nullptr;
    platform::AttributedLabel* total = nullptr;
    QScrollArea* scrollView = nullptr;
    QWidget* m_rows = nullptr;
    QPushButton* m_openButton = nullptr;
    ui::FormRequest m_load;
};

}  // namespace account
