#include "kits/share/ShareKit.h"

#include <QTimer>

namespace kits::share {

ShareKit& ShareKit::shared() {
    static ShareKit kit;
    return kit;
}

void ShareKit::reset() {
    *this = ShareKit();
}

void ShareKit::setWeChat(const QString& appId, const QString& appSecret, const QString& url) {
    weChatAppId_ = appId;
    weChatAppSecret_ = appSecret;
    weChatUrl_ = url;
}

int ShareKit::responseCode() const {
    if (responseCode_ >= 0) {
        return responseCode_;
    }
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("BROKER_SHARE_RESULT", &ok);
    return ok ? fromEnvironment : kSuccess;
}

void ShareKit::share(SharePlatform platform, const QString& text, const QImage& image,
                     const QString& url, const QObject* context, Completion completion) {
    shares_.append(ShareRecord{platform, text, image, url});
    if (!context || !completion) {
        return;
    }
    const int code = responseCode();
    QTimer::singleShot(0, context,
                       [completion = std::move(completion), code] { completion(code); });
}

bool ShareKit::handleOpenURL(const QUrl& url) {
    Q_UNUSED(url);
    return false;
}

}  // namespace kits::share
