#pragma once

#include <QJsonObject>

#include "platform/ViewController.h"

namespace account {

// The new-user profile ("完善资料"): avatar, nickname, gender and an invitation code, before
// the account exists. Code mode signs up with "/user2/login"; WeChat mode hands the profile on
// to the phone binding.
class WeChatInfoViewController : public platform::ViewController {
    Q_OBJECT
public:
    explicit WeChatInfoViewController(QWidget* parent = nullptr);
    ~WeChatInfoViewController() override;

    bool weChatLogin() const { return m_weChatLogin; }
    void setWeChatLogin(bool weChatLogin) { m_weChatLogin = weChatLogin; }
    QString phoneNumberStr() const { return m_phoneNumberStr; }
    void setPhoneNumberStr(const QString& phone) { m_phoneNumberStr = phone; }
    QString codeNumberStr() const { return m_codeNumberStr; }
    void setCodeNumberStr(const QString& code) { m_codeNumberStr = code; }
    QJsonObject thridPaltfromUserInfo() const { return m_thridPaltfromUserInfo; }
    void setThridPaltfromUserInfo(const QJsonObject& info) { m_thridPaltfromUserInfo = info; }

private:
    bool m_weChatLogin = false;
    QString m_phoneNumberStr;
    QString m_codeNumberStr;
    QJsonObject m_thridPaltfromUserInfo;
};

}  // namespace account
