#pragma once

#include "platform/AlertViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"
#include "wallet/WalletForm.h"

class QPushButton;

namespace platform {
class KeyboardAccessoryBar;
class TextField;
}  // namespace platform

namespace wallet {

class YLPasswordTextFiled;

// A new payment password with the SMS code the forgot link had sent, without the old one.
// A success returns to the screen right above the stack's root (the security centre). When the
// reset went out and no readable answer came, the new password may be the one now: the alert
// says so, the form keeps what was typed, and the service is asked whether the new password is
// now the one set; when it is, the screen ends as after a success.
class ForgotViewController : public platform::ViewController, public platform::AlertViewDelegate {
    Q_OBJECT
public:
    static const QString kLostText;

    explicit ForgotViewController(QWidget* parent = nullptr);
    ~ForgotViewController() override;

    // Whether the service confirmed that the code went out (before the view loads): only then
    // does the screen say it was sent; the opener says what a lost answer means.
    void setCodeConfirmed(bool confirmed) { m_codeConfirmed = confirmed; }

    void setPwd();
    void resignKeyboard();
    void clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The success alert, whose button leaves the screen.
    void resetMade();

    platform::TextField* phoneNum = nullptr;
    platform::TextField* codeNum = nullptr;
    YLPasswordTextFiled* textFiled = nullptr;
    YLPasswordTextFiled* comfirtextFiled = nullptr;
    QPushButton* comfir = nullptr;
    platform::KeyboardAccessoryBar* topView = nullptr;

    form::PasswordChecks m_checks{this};
    ui::FormRequest m_reset;
    bool m_codeConfirmed = true;
};

}  // namespace wallet
