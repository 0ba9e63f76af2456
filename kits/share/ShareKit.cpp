/*
 * Records shares and finds a response code for those that have a context and a completion. share
 * takes a scripted code if there is one and otherwise opens ShareStandIn to ask the person. The
 * sheet from presentSnsIconSheetView comes back into share once a target is chosen, so both routes
 * are recorded and answered alike.
 */
#include "kits/share/ShareKit.h"

#include <QPointer>
#include <QTimer>

#include "kits/share/ShareStandIn.h"
#include "kits/share/ShareTargetSheet.h"
#include "platform/Window.h"

namespace kits::share {

ShareKit& ShareKit::shared() {
    static ShareKit kit;
    return kit;
}

// Assigning a fresh object returns every field to its default, while references from shared() stay
// valid.
void ShareKit::reset() {
    *this = ShareKit();
}

void ShareKit::setWeChat(const QString& appId, const QString& appSecret, const QString& url) {
    weChatAppId_ = appId;
    weChatAppSecret_ = appSecret;
    weChatUrl_ = url;
}

std::optional<int> ShareKit::responseCode() const {
    // 0 counts as a scripted code; a negative value means none is set.
    if (responseCode_ >= 0) {
        return responseCode_;
    }
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("BROKER_SHARE_RESULT", &ok);
    return ok ? std::optional<int>(fromEnvironment) : std::nullopt;
}

void ShareKit::share(SharePlatform platform, const QString& text, const QImage& image,
                     const QString& url, const QObject* context, Completion completion) {
    const ShareRecord record{platform, text, image, url};
    shares_.append(record);
    if (shares_.size() > kMaxRecords) {
        shares_.removeFirst();
    }
    // The share is already recorded by now, but with nobody to answer the person is not asked
    // either.
    if (!context || !completion) {
        return;
    }
    if (const std::optional<int> code = responseCode()) {
        // context is the timer's receiver, so destroying it cancels the call.
        QTimer::singleShot(0, context,
                           [completion = std::move(completion), code] { completion(*code); });
        return;
    }
    // Nothing scripted: the person says how the share went.
    QPointer<const QObject> guard(context);
    ShareStandIn::ask(record, [guard, completion = std::move(completion)](int code) {
        if (guard) {
            completion(code);
        }
    });
}

std::optional<SharePlatform> ShareKit::platformNamed(const QString& target) {
    if (target == QLatin1String("wxsession")) {
        return SharePlatform::WechatSession;
    }
    if (target == QLatin1String("wxtimeline")) {
        return SharePlatform::WechatTimeline;
    }
    if (target == QLatin1String("sina")) {
        return SharePlatform::Sina;
    }
    if (target == QLatin1String("sms")) {
        return SharePlatform::Sms;
    }
    return std::nullopt;
}

QWidget* ShareKit::presentSnsIconSheetView(const QString& appKey, const QString& text,
                                           const QImage& image, const QStringList& targets,
                                           const QObject* context, Completion completion) {
    // Looked up first, so that without a window no sheet is created and sheetAppKey_ keeps its
    // earlier value.
    platform::Window* window = platform::Window::keyWindow();
    if (!window) {
        return nullptr;
    }
    sheetAppKey_ = appKey;
    auto* sheet = new ShareTargetSheet(text, image, targets, context, std::move(completion));
    window->addOverlay(sheet, platform::OverlayKind::Sheet);
    platform::Window::setEscapeAction(sheet, [sheet] { sheet->cancel(); });
    return sheet;
}

bool ShareKit::handleOpenURL(const QUrl& url) {
    openedURLs_.append(url);
    if (openedURLs_.size() > kMaxRecords) {
        openedURLs_.removeFirst();
    }
    return false;
}

}  // namespace kits::share
