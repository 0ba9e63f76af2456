#pragma once

#include <QJsonObject>

#include "core/RequestHandle.h"
#include "platform/AlertViewDelegate.h"
#include "platform/ViewController.h"

class QLabel;

namespace platform {
class PlainLabel;
}

namespace account {

// The security centre ("我的认证"): whether the mobile number is bound, whether the real-name
// and the consultant verifications have passed and whether a payment password exists, each row
// leading to the screen that completes it. Every appearance while signed in asks
// "/userbase/getverifystatus" and mirrors the two states into the session.
class SafeViewController : public platform::ViewController, public platform::AlertViewDelegate {
    Q_OBJECT
public:
    static const QString kDoneFlag;  // "qx_ui_safe_yes"

    explicit SafeViewController(QWidget* parent = nullptr);
    ~SafeViewController() override;

    void phoneRenzheng();
    void shiming();
    void guwen();
    void mima();
    void clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) override;

    bool isPhone() const { return m_isPhone; }
    bool isGuWen() const { return m_isGuWen; }
    // A verification state's text: "1" "未认证", "2" "待审核", "3" "审核失败", "4" "已认证";
    // empty for any other value.
    static QString stateText(const QString& state);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    struct Row {
        QWidget* box = nullptr;
        platform::PlainLabel* text = nullptr;
        QLabel* flag = nullptr;
        QLabel* arrow = nullptr;
    };
    Row makeRow(const QString& prefix, const QString& title, int y, bool hasArrow);
    static void showFlag(QLabel* flag, bool done);
    void fillPayPassword();
    void fillPhone();
    void statusArrived(const QJsonObject& data);

    QWidget* phoneB = nullptr;
    platform::PlainLabel* phoneTxt = nullptr;
    QLabel* phoneflag = nullptr;
    QLabel* phoneRight = nullptr;
    QWidget* realnameB = nullptr;
    platform::PlainLabel* realTxt = nullptr;
    QLabel* realnameflag = nullptr;
    QWidget* guwenB = nullptr;
    platform::PlainLabel* guwenTxt = nullptr;
    QLabel* guwenFlag = nullptr;
    QLabel* guwenRight = nullptr;
    QWidget* pwdB = nullptr;
    platform::PlainLabel* pwdTxt = nullptr;
    QLabel* pwdflag = nullptr;

    bool m_isPhone = false;
    bool m_isGuWen = false;
    core::RequestHandle m_status;
};

}  // namespace account
