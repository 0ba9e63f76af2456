#pragma once

#include <QJsonObject>
#include <optional>

#include "platform/AlertViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"

class QLabel;
class QPushButton;

namespace platform {
class TextField;
}

namespace ui {
class CodeCountdown;
}

namespace account {

// Binding a mobile number to a new WeChat account ("验证手机"): a code by SMS or voice, checked
// against the reply's hash, then "/open/bind", which signs the consultant in.
class TestPhoneViewController : public platform::ViewController,
                                public platform::AlertViewDelegate {
    Q_OBJECT
public:
    static constexpr int kChoiceAlertTag = 999;
    // The binding went out and no readable answer came: it may have been made, and a WeChat
    // sign-in tells.
    static inline const QString kLostText = QStringLiteral(
        "未能收到绑定结果，微信可能已经绑定这个手机号。请返回登录页重新用微信登录查看，"
        "已绑定时会直接登录。");

    explicit TestPhoneViewController(QWidget* parent = nullptr);
    ~TestPhoneViewController() override;

    QJsonObject thridPaltfromUserInfo() const { return m_thridPaltfromUserInfo; }
    void setThridPaltfromUserInfo(const QJsonObject& info) { m_thridPaltfromUserInfo = info; }

    void getCodeNumberAction();
    void requestHttpCodeAction(const QString& type);
    void clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) override;
    void nextStepButtonAction();
    void otherLoginButtonAction();
    void startTime();
    void cancleEditModeAction();

    int clickButtonCount() const { return m_clickButtonCount; }
    bool getCode() const { return m_getCode; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* tipLabel = nullptr;
    platform::TextField* phoneNum = nullptr;
    platform::TextField* codeNum = nullptr;
    QPushButton* getCodeBtn = nullptr;
    QPushButton* nextStepButton = nullptr;
    QPushButton* otherLoginButton = nullptr;

    QJsonObject m_thridPaltfromUserInfo;
    int m_clickButtonCount = 0;
    bool m_getCode = false;
    // The hash the code request answered; none after a lost answer (the service checks the
    // code then).
    std::optional<QString> m_code;
    ui::CodeCountdown* m_countdown = nullptr;
    ui::FormRequest m_codeRequest;
    ui::FormRequest m_bind;
};

}  // namespace account
