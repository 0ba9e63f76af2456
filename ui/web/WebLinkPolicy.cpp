#include "ui/web/WebLinkPolicy.h"

namespace ui {

bool WebLinkPolicy::isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || scheme == QLatin1String("http");
}

LinkDecision WebLinkPolicy::decide(const QUrl& request, bool linkClicked, const QString& ownUrl,
                                   const QStringList& keepInPlaceDomains, QString& webPageMode) {
    if (!isWebAddress(request)) {
        return {LinkDecision::Refuse, {}};
    }
    if (!linkClicked || webPageMode == QLatin1String("home")) {
        webPageMode = QStringLiteral("nohome");
        return {LinkDecision::Load, {}};
    }
    if (!ownUrl.isEmpty() && QString::fromUtf8(request.toEncoded()) == ownUrl) {
        return {LinkDecision::Load, {}};
    }
    const QString decoded = QUrl::fromPercentEncoding(request.toEncoded());
    for (const QString& domain : keepInPlaceDomains) {
        if (!domain.isEmpty() && decoded.contains(domain)) {
            return {LinkDecision::Load, {}};
        }
    }
    return {LinkDecision::Push, decoded};
}

}  // namespace ui
