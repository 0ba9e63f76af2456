#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class QWidget;

namespace kits::share {

// Where a share goes.
enum class SharePlatform { WechatSession, WechatTimeline, Sina, Sms };

// One share as the kit received it.
struct ShareRecord {
    SharePlatform platform = SharePlatform::WechatSession;
    QString text;
    QImage image;  // null when none
    QString url;
};

// The social-share kit's configuration and its share call. A desktop has no WeChat: a share is
// recorded and answered with the response code a test scripts (setResponseCode) or the
// environment's BROKER_SHARE_RESULT; with neither, the person is shown what would be shared and
// answers "已发送" (200) or "已取消" (ShareStandIn). WeChat sign-in is WeChatAuth;
// handleOpenURL is where WeChat's return lands. GUI thread only.
class ShareKit {
public:
    static constexpr int kSuccess = 200;
    static constexpr int kCancelled = 5010;  // the person backed out
    static constexpr int kMaxRecords = 100;
    using Completion = std::function<void(int responseCode)>;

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

    // Shares a link with a text and an image (may be null) to one platform; completion gets
    // the response code on a later turn of the event loop, unless context is gone by then.
    void share(SharePlatform platform, const QString& text, const QImage& image, const QString& url,
               const QObject* context, Completion completion);
    QList<ShareRecord> shares() const { return shares_; }

    // The kit's own sheet of share targets over host's window: one button per target name
    // ("wxsession", "wxtimeline", "sina", "sms"; others are left out) in the given order, and
    // "取消". A tapped target closes the sheet and shares text, image and the WeChat URL there;
    // completion gets the response code unless context is gone. "取消" shares nothing and calls
    // nothing. appKey is the kit's app key for this share (recorded). Returns the sheet, a sheet
    // overlay of the key window (null without one).
    QWidget* presentSnsIconSheetView(const QString& appKey, const QString& text,
                                     const QImage& image, const QStringList& targets,
                                     const QObject* context, Completion completion);
    // The platform of a target name; nullopt for a name the kit does not know.
    static std::optional<SharePlatform> platformNamed(const QString& target);
    // The app key the last sheet was presented with.
    QString sheetAppKey() const { return sheetAppKey_; }
    // The response code of the following shares; -1 goes back to the environment, or else to
    // asking the person.
    void setResponseCode(int code) { responseCode_ = code; }
    // The scripted answer, if any (a test's code, else BROKER_SHARE_RESULT).
    std::optional<int> responseCode() const;

    // A URL coming back from WeChat. Nothing is shared or signed in through WeChat itself
    // here, so no URL is ours; each is recorded (the latest few).
    bool handleOpenURL(const QUrl& url);
    QList<QUrl> openedURLs() const { return openedURLs_; }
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
    QString sheetAppKey_;
    int becameActiveCount_ = 0;
    QList<ShareRecord> shares_;
    QList<QUrl> openedURLs_;
    int responseCode_ = -1;
};

}  // namespace kits::share
