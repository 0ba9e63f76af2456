#include "ui/web/WebRequestInterceptor.h"

#include "core/ApiRequest.h"
#include "core/AppConfig.h"
#include "ui/web/WebBridge.h"

namespace ui {

WebRequestInterceptor::WebRequestInterceptor(QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent) {}

QList<QPair<QByteArray, QByteArray>> WebRequestInterceptor::headersFor(const QUrl& url) {
    if (!core::AppConfig::shared().isAllowedWebOrigin(url)) {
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
        if (url != QUrl(QString::fromLatin1(kCancelledBridgeAddress))) {
            const QString initiator = core::AppConfig::originOf(info.initiator());
            QMetaObject::invokeMethod(
                this, [this, url, initiator] { Q_EMIT bridgeCallRequested(url, initiator); },
                Qt::QueuedConnection);
        }
        return;
    }
    if (!document) {
        return;
    }
    const core::AppConfig& config = core::AppConfig::shared();
    if (config.isAllowedWebOrigin(url)) {
        for (const auto& [name, value] : headersFor(url)) {
            info.setHttpHeader(name, value);
        }
        return;
    }
    // For a document the first party is where the navigation started; when that was an allowed
    // origin and this address is not, this is a redirect out of it carrying the fields.
    const QUrl start = info.firstPartyUrl();
    if (config.isAllowedWebOrigin(start) &&
        core::AppConfig::originOf(start) != core::AppConfig::originOf(url)) {
        info.block(true);
        QMetaObject::invokeMethod(
            this, [this, url] { Q_EMIT leftAllowedOrigin(url); }, Qt::QueuedConnection);
    }
}

}  // namespace ui
