/*
 * Sorts the engine's requests by address and kind. The bridge test comes first and returns, so
 * header fields are considered only for other addresses, and then only for the main frame's
 * document.
 */
#include "ui/web/WebRequestInterceptor.h"

#include "core/ApiRequest.h"
#include "core/AppConfig.h"
#include "ui/web/WebBridge.h"

namespace ui {

WebRequestInterceptor::WebRequestInterceptor(QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent) {}

QList<QPair<QByteArray, QByteArray>> WebRequestInterceptor::headersFor(const QUrl& url) {
    if (!core::AppConfig::shared().isApiOrigin(url)) {
        return {};
    }
    return core::ApiRequest::headerFields(false);
}

void WebRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const QUrl url = info.requestUrl();
    const bool document = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame;
    if (WebBridge::isBridgeAddress(url)) {
        if (!document) {
            info.block(true);
            return;
        }
        info.redirect(QUrl(QString::fromLatin1(kCancelledBridgeAddress)));
        // The redirect target may itself arrive here; reporting it would announce a call that no
        // page made.
        if (url != QUrl(QString::fromLatin1(kCancelledBridgeAddress))) {
            const QString initiator = core::AppConfig::originOf(info.initiator());
            // Address and initiator are copied because info is valid only during this callback,
            // while the signal goes out later.
            QMetaObject::invokeMethod(
                this, [this, url, initiator] { Q_EMIT bridgeCallRequested(url, initiator); },
                Qt::QueuedConnection);
        }
        return;
    }
    if (document) {
        for (const auto& [name, value] : headersFor(url)) {
            info.setHttpHeader(name, value);
        }
    }
}

}  // namespace ui
