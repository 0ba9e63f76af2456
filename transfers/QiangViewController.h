#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QString>

#include "platform/ViewController.h"
#include "ui/PickerSheetHost.h"
#include "ui/ZHPickViewDelegate.h"

class QLabel;
class QPushButton;

namespace platform {
class TextField;
}

namespace transfers {

// After a take, above the taker's detail: a dimmed panel first offers the transfer to WeChat
// Moments; once it is closed or the share answered, the publisher can be called. The taker's
// organisation, chosen from five, is saved with the take.
class QiangViewController : public platform::ViewController, public ui::ZHPickViewDelegate {
    Q_OBJECT
public:
    static inline const QString kPage = QStringLiteral("QiangView");
    static constexpr int kFadeMs = 250;

    explicit QiangViewController(QWidget* parent = nullptr);
    ~QiangViewController() override;

    QJsonObject qiangInfo;   // the transfer: "orderid", "c_mobile"
    QJsonObject qiangInfo1;  // the detail's record, with "share"
    QString pageinfo;        // "again": a saved organisation marks qiangInfo

    // The organisation texts and codes, in the picker's order.
    static QStringList organisations();
    static QString organisationCode(const QString& text);  // empty outside the table

    bool isCallAllowed() const { return m_callAllowed; }
    QString orgType() const { return m_orgType; }
    QWidget* sharePanel() const { return m_sharePanel; }
    bool isPick() const { return m_picker.isOpen(); }
    ui::PickerSheetHost& picker() { return m_picker; }

    void callPhone();
    void sharePYQ();
    void close();
    void select();  // opens the organisation picker
    void closePick();

    void toobarDonBtnHaveClick(ui::ZHPickView* pickView, const QString& resultString) override;
    void toobarBackBtnHaveClick() override;

    platform::TextField* jigou = nullptr;
    QLabel* arrow = nullptr;
    QPushButton* callBtn = nullptr;
    QPushButton* shareBtn = nullptr;
    QPushButton* closeBtn = nullptr;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanel();
    void fadePanel(bool in, std::function<void()> done = {});
    void allowCall();
    void updateBelow();
    void turnArrow(bool open);

    QPointer<QWidget> m_sharePanel;
    bool m_callAllowed = false;
    QString m_orgType;
    ui::PickerSheetHost m_picker;
};

}  // namespace transfers
