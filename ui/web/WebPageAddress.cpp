#include "ui/web/WebPageAddress.h"

namespace ui {

QString WebPageAddress::pagePath(const QString& title, const QString& bundleVersion) {
    static const struct {
        const char* title;
        const char* path;
    } pages[] = {
        {"法律条款", "h5/law.html"},     {"联系我们", "h5/contact.html"},
        {"顾问等级", "h5/explain.html"}, {"安全保障", "h5/safety.html"},
        {"使用帮助", "h5/help.html"},    {"邀请好友", "h5/activity"},
        {"培训大厅", "/h5/train"},       {"活动大厅", "/h5/act"},
        {"贷款工具箱", "h5/tools.html"},
    };
    for (const auto& page : pages) {
        if (title == QString::fromUtf8(page.title)) {
            return QString::fromUtf8(page.path);
        }
    }
    return QStringLiteral("h5/about.html?v=%1").arg(bundleVersion);
}

QString WebPageAddress::addPercentEscapes(const QString& text) {
    // RFC 3986's reserved characters stay as they are; "%" is escaped like any other
    // character that cannot stand alone.
    static const QByteArray keep = QByteArrayLiteral("!$&'()*+,;=:/?#[]@~");
    return QString::fromLatin1(text.toUtf8().toPercentEncoding(keep));
}

QUrl WebPageAddress::strictUrl(const QString& text) {
    if (text.isEmpty()) {
        return {};
    }
    for (const QChar c : text) {
        // An address with a blank or a raw character outside ASCII is not a URL.
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f) {
            return {};
        }
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) {
        return {};
    }
    return url;
}

QUrl WebPageAddress::address(const QString& title, const QString& url, const QString& isZhifu,
                             const QUrl& apiBase, const QString& bundleVersion) {
    if (!isZhifu.isNull()) {  // set, to any value
        return strictUrl(addPercentEscapes(url));
    }
    if (!url.isEmpty()) {
        return strictUrl(url);
    }
    const QString base = apiBase.toString(QUrl::FullyEncoded);
    return strictUrl(base + addPercentEscapes(pagePath(title, bundleVersion)));
}

}  // namespace ui
