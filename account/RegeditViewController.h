#pragma once

#include "platform/ViewController.h"
#include "ui/FormRequest.h"

class QLabel;
class QPushButton;

namespace platform {
class KeyboardAccessoryBar;
class TextField;
}  // namespace platform

namespace account {

// A sign-up form for a number that received a code: a form of address, a gender and an
// invitation code; "/user/smslogin" creates the account and signs it in. Whoever shows it sets
// phoneNum and code first.
class RegeditViewController : public platform::ViewController {
    Q_OBJECT
public:
    explicit RegeditViewController(QWidget* parent = nullptr);
    ~RegeditViewController() override;

    QString phoneNum() const { return m_phoneNum; }
    void setPhoneNum(const QString& phone) { m_phoneNum = phone; }
    QString code() const { return m_code; }
    void setCode(const QString& code) { m_code = code; }
    QString sexType() const { return m_sexType; }

    void selectMan();
    void selectwoMan();
    void login();
    void openabout();
    void backPage();
    void showTabBar();
    void resignKeyboard();

protected:
    void viewDidLoad() override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* tips = nullptr;
    platform::TextField* nameTxt = nullptr;
    platform::TextField* sexTxt = nullptr;
    platform::TextField* codeNum = nullptr;
    QPushButton* nan = nullptr;
    QPushButton* nv = nullptr;
    QPushButton* loginBtn = nullptr;
    QWidget* bar = nullptr;
    platform::KeyboardAccessoryBar* topView = nullptr;

    QString m_phoneNum;
    QString m_code;
    QString m_sexType = QStringLiteral("3");
    ui::FormRequest m_signUp;
};

}  // namespace account
