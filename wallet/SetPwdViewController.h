#pragma once

#include "platform/AlertViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"
#include "wallet/WalletForm.h"

class QLabel;
class QPushButton;

namespace platform {
class KeyboardAccessoryBar;
class TextField;
}  // namespace platform

namespace ui {
class CodeCountdown;
}

namespace wallet {

class YLPasswordTextFiled;

// Sets a first payment password, changes it, or resets it, by the title its opener gives:
// "设置支付密码", "修改支付密码", "重置支付密码". The change checks the old password here and
// the service checks it again; the forgot link asks for an SMS code and opens the reset by code.
// When a save went out and no readable answer came, the password may have been saved: the alert
// says so, the form keeps what was typed, and the service is asked whether the password typed is
// now the one set; if it is, the set mode turns into the change mode (the old field and the
// forgot link), and the wallet's entries lead there too, and a change ends as a change answered
// (its success and the way back). A first password refused by the service
// is checked the same way: the refusal says one exists, perhaps set by this very form.
class SetPwdViewController : public platform::ViewController, public platform::AlertViewDelegate {
    Q_OBJECT
public:
    static const QString kSetTitle;
    static const QString kChangeTitle;
    static const QString kResetTitle;
    // The alerts of a save whose answer never came: a first password, a change (or a reset).
    static const QString kSetLostText;
    static const QString kChangeLostText;
    // The forgot link's code request whose answer never came: the reset opens all the same.
    static inline const QString kCodeLostText = QStringLiteral(
        "未能收到发送结果，验证码可能已经发送。请留意短信，用收到的验证码重置；"
        "没有收到再返回重新获取。");
    // How far the reset mode lifts its fields, at most, while the new or the confirm field edits.
    static constexpr int kResetShift = 124;

    explicit SetPwdViewController(QWidget* parent = nullptr);
    ~SetPwdViewController() override;

    void sendPwd();
    void getMessageCode();
    void resignKeyboard();
    // The send-code button's resend countdown: "再次发送(10s)" down to "再次发送(01s)", then
    // "发送验证码" on the accent colour. The screen has no code to send; nothing starts it.
    void startTime();
    // How far the fields stand lifted now (0, or -resetLift() while the reset mode edits).
    int shift() const { return m_shift; }
    // The reset mode's lift: kResetShift, or less where that would leave a view partly under the
    // navigation bar (it then stops at that view's top; what stands higher goes wholly out of
    // sight).
    int resetLift() const { return m_resetLift; }
    void clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) override;

protected:
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The reset by code, once a code was asked for; codeConfirmed: the service said it was sent.
    void openReset(bool codeConfirmed);
    void shiftTo(int y);
    // The set mode's layout, or the change mode's (the old field, its tip and the forgot link
    // shown, the rest below them).
    void layOutMode(bool setting);
    // The service says a password is set now: a form still in the set mode changes to the
    // change mode.
    void passwordFound();

    platform::TextField* phoneNum = nullptr;
    YLPasswordTextFiled* defaulttextFiled = nullptr;
    YLPasswordTextFiled* textFiled = nullptr;
    YLPasswordTextFiled* comfirtextFiled = nullptr;
    QLabel* tips = nullptr;
    QLabel* newLabel = nullptr;
    QLabel* confirmLabel = nullptr;
    QPushButton* forgotBtn = nullptr;
    QPushButton* comfir = nullptr;
    platform::TextField* smsCode = nullptr;
    QPushButton* getSMS = nullptr;
    platform::KeyboardAccessoryBar* topView = nullptr;
    ui::CodeCountdown* m_countdown = nullptr;
    int m_shift = 0;
    int m_resetLift = kResetShift;
    bool m_setLayout = false;  // laid out without the old field

    form::PasswordChecks m_checks{this};
    ui::FormRequest m_update;
    ui::FormRequest m_code;
};

}  // namespace wallet
