/*
 * Vets outgoing addresses and routes the accepted ones. open() asks isAllowed(), appends the
 * address with its verdict to the list on the single instance and then, unless only recording,
 * gives https to the desktop or emits telephonyRequested() for the rest. telUrl() and smsUrl()
 * apply the same number check that isAllowed() later repeats on the path.
 */
#include "platform/UrlOpener.h"

#include <QDesktopServices>

namespace platform {

UrlOpener* UrlOpener::instance() {
    static UrlOpener* opener = new UrlOpener;  // lives for the process
    return opener;
}

bool UrlOpener::isValidNumber(const QString& number) {
    bool hasDigit = false;
    for (const QChar c : number) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            hasDigit = true;
        } else if (c != QLatin1Char('+') && c != QLatin1Char('-') && c != QLatin1Char(' ')) {
            return false;
        }
    }
    // Separators alone are not a number: "+1 555" passes, while "+ -" and an empty string end here
    // with hasDigit still false.
    return hasDigit;
}

QUrl UrlOpener::numberUrl(const QString& scheme, const QString& number) {
    if (!isValidNumber(number)) {
        return {};
    }
    QUrl url;
    url.setScheme(scheme);
    url.setPath(number, QUrl::DecodedMode);
    return url;
}

QUrl UrlOpener::telUrl(const QString& number) {
    return numberUrl(QStringLiteral("tel"), number);
}

QUrl UrlOpener::smsUrl(const QString& number) {
    return numberUrl(QStringLiteral("sms"), number);
}

bool UrlOpener::isAllowed(const QUrl& url) {
    if (!url.isValid()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) {
        return !url.host().isEmpty();
    }
    if (scheme == QLatin1String("tel") || scheme == QLatin1String("sms")) {
        // The whole address is the number: no authority, query or fragment may ride along.
        return !url.hasQuery() && !url.hasFragment() && url.authority().isEmpty() &&
               isValidNumber(url.path(QUrl::FullyDecoded));
    }
    return false;
}

bool UrlOpener::open(const QUrl& url) {
    UrlOpener* self = instance();
    const bool allowed = isAllowed(url);
    // Recorded before the early return, so refused and record-only requests are listed too; Opened
    // therefore means accepted, not that something was launched.
    self->m_requests.append({url, allowed ? Verdict::Opened : Verdict::Refused});
    if (!allowed || recordOnly()) {
        return allowed;
    }
    if (url.scheme().toLower() == QLatin1String("https")) {
        QDesktopServices::openUrl(url);
    } else {
        Q_EMIT self->telephonyRequested(url);
    }
    return true;
}

QList<UrlOpener::Request> UrlOpener::requests() {
    return instance()->m_requests;
}

void UrlOpener::clearRequests() {
    instance()->m_requests.clear();
}

void UrlOpener::setRecordOnly(bool recordOnly) {
    instance()->m_recordOnly = recordOnly ? 1 : 0;
}

bool UrlOpener::recordOnly() {
    const int mode = instance()->m_recordOnly;
    // An explicit 0 or 1 wins over the environment; at -1 the variable is read again on each call.
    if (mode >= 0) {
        return mode == 1;
    }
    return qEnvironmentVariableIntValue("BROKER_TEST") == 1;
}

}  // namespace platform
