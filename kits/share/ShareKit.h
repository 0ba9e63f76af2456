#pragma once

#include <QString>
#include <QUrl>

namespace kits::share {

// The social-share kit's configuration. Sharing text, image and link to a WeChat chat or to
// WeChat Moments, WeChat sign-in and the URL that returns from WeChat are added with the share
// sheet and the sign-in screen; handleOpenURL is where that return lands. GUI thread only.
class ShareKit {
public:
    static ShareKit& shared();
    void reset();  // tests

    void setAppKey(const QString& appKey) { appKey_ = appKey; }
    QString appKey() const { return appKey_; }
    void openLog(bool enabled) { logEnabled_ = enabled; }
    bool isLogEnabled() const { return logEnabled_; }
    void setWeChat(const QString& appId, const QString& appSecret, const QString& url);
    QString weChatAppId() const { return weChatAppId_; }
    QString weChatAppSecret() const { return weChatAppSecret_; }
    QString weChatUrl() const { return weChatUrl_; }

    // A URL coming back from WeChat. Nothing is shared or signed in yet, so no URL is ours.
    bool handleOpenURL(const QUrl& url);
    // The application became active (an unfinished share or sign-in would be closed here).
    void applicationDidBecomeActive() { ++becameActiveCount_; }
    int becameActiveCount() const { return becameActiveCount_; }

private:
    ShareKit() = default;
    QString appKey_;
    bool logEnabled_ = false;
    QString weChatAppId_;
    QString weChatAppSecret_;
    QString weChatUrl_;
    int becameActiveCount_ = 0;
};

}  // namespace kits::share
