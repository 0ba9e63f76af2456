#pragma once

#include <QString>

namespace kits::supportchat {

// The customer-service chat kit: started with the site id and SDK key, signed in and out with
// the user, which opens its channel to the cloud (SupportChatChannel, "/kf" of the kits' relay).
// Its chat screen is SupportChatViewController. GUI thread only.
class SupportChat {
public:
    static SupportChat& shared();
    void reset();  // tests

    // Whether messages show link cards; the application turns them off before starting.
    void setLinkCardsEnabled(bool enabled) { linkCardsEnabled_ = enabled; }
    bool linkCardsEnabled() const { return linkCardsEnabled_; }

    void initWithSiteId(const QString& siteId, const QString& sdkKey);
    bool isStarted() const { return started_; }
    QString siteId() const { return siteId_; }
    QString sdkKey() const { return sdkKey_; }

    void loginWithUserId(const QString& userId, const QString& userName, const QString& userLevel);
    void logout();
    bool isLoggedIn() const { return !userId_.isEmpty(); }
    QString userId() const { return userId_; }
    QString userName() const { return userName_; }
    QString userLevel() const { return userLevel_; }
    int loginCount() const { return loginCount_; }
    int logoutCount() const { return logoutCount_; }

private:
    SupportChat() = default;
    bool linkCardsEnabled_ = true;
    bool started_ = false;
    QString siteId_;
    QString sdkKey_;
    QString userId_;
    QString userName_;
    QString userLevel_;
    int loginCount_ = 0;
    int logoutCount_ = 0;
};

}  // namespace kits::supportchat
