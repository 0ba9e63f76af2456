/*
 * Sorts a navigation into load, push or refuse. decide() tests mayLoad() first, so a refused
 * address leaves webPageMode untouched, and the caller must keep that string between calls.
 */
#include "ui/web/WebLinkPolicy.h"

#include "core/AppConfig.h"

namespace ui {

bool WebLinkPolicy::mayLoad(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) {
        return !url.host().isEmpty();
    }
    if (scheme != QLatin1String("http") || url.host().isEmpty()) {
        return false;
    }
    // Plain http can be read and changed by anyone on the way; only the service's own pages may
    // use it.
    const QString serviceHost = core::AppConfig::shared().apiBaseURL().host();
    // With no host in the API base, plain http is refused everywhere.
    return !serviceHost.isEmpty() && url.host().compare(serviceHost, Qt::CaseInsensitive) == 0;
}

LinkDecision WebLinkPolicy::decide(const QUrl& request, bool linkClicked, const QString& ownUrl,
                                   const QStringList& keepInPlaceDomains, QString& webPageMode) {
    if (!mayLoad(request)) {
        return {LinkDecision::Refuse, {}};
    }
    // A link tapped in "home" loads here and uses that mode up; the next one goes through the
    // tests below.
    if (!linkClicked || webPageMode == QLatin1String("home")) {
        webPageMode = QStringLiteral("nohome");
        return {LinkDecision::Load, {}};
    }
    if (!ownUrl.isEmpty() && QString::fromUtf8(request.toEncoded()) == ownUrl) {
        return {LinkDecision::Load, {}};
    }
    const QString decoded = QUrl::fromPercentEncoding(request.toEncoded());
    for (const QString& domain : keepInPlaceDomains) {
        // An empty entry is skipped because every address contains the empty string, which would
        // keep all links here.
        if (!domain.isEmpty() && decoded.contains(domain)) {
            return {LinkDecision::Load, {}};
        }
    }
    return {LinkDecision::Push, decoded};
}

}  // namespace ui
