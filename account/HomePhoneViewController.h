#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

#include "platform/AlertViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"

class QPushButton;

namespace platform {
class KeyboardAccessoryBar;
class TextField;
}  // namespace platform

namespace ui {
class CodeCountdown;
}

namespace account {

// Verifies the mobile number of a signed-in consultant whose profile has none ("手机绑定"): a
// code by SMS or, on a later request, by voice call, checked against the reply's hash while its
// countdown runs, then "/user2/authenticationmobile", whose user record replaces the stored one.
class HomePhoneViewController : public platform::ViewController,
                                public platform::AlertViewDelegate {
    Q_OBJECT
public:
    // Each alert acts by its own purpose.
    static constexpr int kChoiceAlertTag = 1;   // "noCode": SMS or voice
    static constexpr int kFailedAlertTag = 2;   // "beenTest": back to the root
    static constexpr int kSuccessAlertTag = 3;  // "testSuccess": back to the opener
    // The binding went out and no answer came: the number may be bound.
    static inline const QString kLostText = QStringLiteral(
        "未能收到手机绑定结果，手机号可能已经绑定。请先到我的认证查看手机绑定，"
        "确认未绑定后再重新提交。");

    explicit HomePhoneViewController(QWidget* parent = nullptr);
    ~HomePhoneViewController() override;

    void getCode();
    void next();
    void clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) override;
    void startTime();
    void backPage();
    void back();
    void resignKeyboard();

    int clickNum() const { return m_clickNum; }
    QString yanzhengType() const { return m_yanzhengType; }
    QString alertType() const { return m_alertType; }
    bool isGetCode() const { return m_isGetCode; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void requestCode(const QString& type);
    void codeFailed(const QString& message);
    // The user record of a reply replaces the stored one.
    void storeUser(const QJsonObject& user);
    // Only the number's fields ("phone", "ismobile") of a record read back go into the stored user.
    void storePhone(const QJsonObject& record);
    void showState();

    platform::KeyboardAccessoryBar* topView = nullptr;
    platform::TextField* phoneNum = nullptr;
    platform::TextField* codeNum = nullptr;
    QPushButton* getCodeBtn = nullptr;
    QPushButton* nextStep = nullptr;

    int m_clickNum = 0;
    QString m_yanzhengType = QStringLiteral("sms");
    QString m_alertType;
    bool m_isGetCode = false;
    // The hash the code request answered; none after a lost answer (the service checks the
    // code then).
    std::optional<QString> m_code;
    ui::CodeCountdown* m_countdown = nullptr;
    ui::FormRequest m_codeRequest;
    ui::FormRequest m_confirm;
};

}  // namespace account
