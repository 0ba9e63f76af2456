#pragma once

#include "platform/AlertViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"

class QLabel;
class QPushButton;

namespace platform {
class KeyboardAccessoryBar;
class TextField;
}  // namespace platform

namespace wallet {

class YLPasswordTextFiled;

// Sets a first payment password, changes it, or resets it, by the title its opener gives:
// "设置支付密码", "修改支付密码", "重置支付密码". The change checks the old password here and
// the service checks it again; the forgot link asks for an SMS code and opens the reset by code.
class SetPwdViewController : public platform::ViewController, public platform::AlertViewDelegate {
    Q_OBJECT
public:
    static const QString kSetTitle;
    static const QString kChangeTitle;
    static const QString kResetTitle;

    explicit SetPwdViewController(QWidget* parent = nullptr);
    ~SetPwdViewController() override;

    void sendPwd();
    void getMessageCode();
    void resignKeyboard();
    void clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) override;

protected:
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Shows the check's alert and answers false when message is not empty.
    bool passes(const QString& message);
    void wipe();

    platform::TextField* phoneNum = nullptr;
    YLPasswordTextFiled* defaulttextFiled = nullptr;
    YLPasswordTextFiled* textFiled = nullptr;
    YLPasswordTextFiled* comfirtextFiled = nullptr;
    QLabel* tips = nullptr;
    QPushButton* forgotBtn = nullptr;
    QPushButton* comfir = nullptr;
    platform::KeyboardAccessoryBar* topView = nullptr;

    bool m_ok = false;
    ui::FormRequest m_update;
    ui::FormRequest m_code;
};

}  // namespace wallet
