#pragma once

#include <QJsonObject>
#include <QPointer>
#include <optional>

#include "platform/AlertViewDelegate.h"
#include "platform/ViewController.h"
#include "ui/FormRequest.h"

class QPushButton;

namespace platform {
class KeyboardAccessoryBar;
class PlainLabel;
class TextField;
}  // namespace platform

namespace ui {
class CodeCountdown;
}

namespace account {

// The sign-in screen, root of the "loginScene" flow: a mobile number and a one-time code (SMS,
// later SMS or voice at choice), or WeChat. A registered number signs in with "/user2/login";
// a new one goes on to the new-user profile; WeChat goes through "/open/login".
class LoginViewController : public platform::ViewController, public platform::AlertViewDelegate {
    Q_OBJECT
public:
    static constexpr int kChoiceAlertTag = 1;

    explicit LoginViewController(QWidget* parent = nullptr);
    ~LoginViewController() override;

    bool needRefresh() const { return m_needRefresh; }
    void setNeedRefresh(bool needRefresh) { m_needRefresh = needRefresh; }

    // Actions.
    void getCode();
    void clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) override;
    void startTime();
    void next();
    void wechatLog();
    void getWeChatInformationWithSource(const QString& source, const QString& openId,
                                        const QString& accessToken);
    void jumpLaw();
    void backPage();
    void back();
    void resignKeyboard();

    // State, for tests and the scene.
    int clickNum() const { return m_clickNum; }
    QString yanzhengType() const { return m_yanzhengType; }
    bool isGetCode() const { return m_isGetCode; }
    QString nextType() const { return m_nextType; }
    QJsonObject thridPlatfromInfo() const { return m_thridPlatfromInfo; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void requestCode(const QString& type, bool firstRequest);
    void codeReply(const QJsonObject& data);
    // The new-user profile, with the number and the typed code.
    void openProfile(const QString& phone, const QString& typed);
    void codeLost();
    void countdownFinished();
    void codeSpent();

    platform::TextField* phoneNum = nullptr;
    platform::TextField* codeNum = nullptr;
    QPushButton* getCodeBtn = nullptr;
    QPushButton* nextBtn = nullptr;
    QPushButton* weChatLogin = nullptr;
    QPushButton* lawButton = nullptr;
    platform::PlainLabel* tips = nullptr;
    platform::KeyboardAccessoryBar* topView = nullptr;

    int m_clickNum = 0;
    QString m_yanzhengType = QStringLiteral("sms");
    QString m_alertType;
    bool m_isGetCode = false;
    // "login", "regedit", or none while the kind of number is unknown (no code answer yet, or
    // a lost one).
    QString m_nextType;
    // The hash the code request answered; none after a lost answer (the service checks the
    // code then).
    std::optional<QString> m_code;
    QJsonObject m_thridPlatfromInfo;
    bool m_needRefresh = false;
    ui::CodeCountdown* m_countdown = nullptr;
    ui::FormRequest m_codeRequest;
    ui::FormRequest m_signIn;  // by code or by WeChat
};

}  // namespace account
