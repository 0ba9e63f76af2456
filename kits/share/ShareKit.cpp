#include "kits/share/ShareKit.h"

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

bool ShareKit::handleOpenURL(const QUrl& url) {
    Q_UNUSED(url);
    return false;
}

}  // namespace kits::share
