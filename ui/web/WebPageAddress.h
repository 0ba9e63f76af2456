#pragma once

#include <QString>
#include <QUrl>

namespace ui {

// Which address a web page screen loads.
class WebPageAddress {
public:
    // The service page a title opens ("法律条款" gives "h5/law.html"); any title not in the
    // table, or none, gives the about page "h5/about.html?v=<bundle version>".
    static QString pagePath(const QString& title, const QString& bundleVersion);

    // isZhifu set (not null, any value): url with percent-escapes added; else url set: url as it
    // is; else the title's page path, escaped, appended to the text of apiBase (which ends in "/",
    // so "/h5/train" gives a double slash). An address that is not a valid URL gives an empty QUrl.
    static QUrl address(const QString& title, const QString& url, const QString& isZhifu,
                        const QUrl& apiBase, const QString& bundleVersion);

    // Escapes what may not stand in an address (blanks, non-ASCII, "%", quotes, "<>{}|\^`") as
    // UTF-8 percent-escapes; reserved characters such as "/?&=#:" stay.
    static QString addPercentEscapes(const QString& text);

    // The text as a URL when it is one (no blanks, no raw non-ASCII...), else an empty QUrl.
    static QUrl strictUrl(const QString& text);
};

}  // namespace ui
