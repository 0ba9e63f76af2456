#pragma once

#include <QJsonObject>
#include <QString>

#include "platform/ViewController.h"

class QScrollArea;

namespace platform {
class PlainLabel;
}

namespace transfers {

// The customer's loan information on one's own transfer ("客户贷款信息"): age band, marital
// status, credit record and the description, which after an edit shows the edited text.
class CustomInfoViewController : public platform::ViewController {
    Q_OBJECT
public:
    explicit CustomInfoViewController(QWidget* parent = nullptr);

    QJsonObject findInfo;
    QString turnDetailStr;  // the description after an edit

    platform::PlainLabel* ageValue = nullptr;
    platform::PlainLabel* marriageValue = nullptr;
    platform::PlainLabel* creditValue = nullptr;
    platform::PlainLabel* detailValue = nullptr;
    QWidget* detailBlock() const { return m_detailBlock; }
    QWidget* content() const { return m_content; }

    // Fills the values (each time the page is about to appear).
    void fill();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void sizeDetail(const QString& text);

    QScrollArea* m_customScrollView = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_detailBlock = nullptr;
};

}  // namespace transfers
