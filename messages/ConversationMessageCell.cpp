/*
 * Builds the labels of a rich message row and turns plain text into the HTML they show. setTexts
 * sends both texts through linkedHtml, which escapes everything and puts links only around what
 * linkPattern finds and the URL checks accept. A tap on such a link comes back through
 * linkActivated to openLink, which tests the scheme again before handing the address on.
 */
#include "messages/ConversationMessageCell.h"

#include <QMouseEvent>
#include <QRegularExpression>
#include <QUrl>

#include "platform/PlainLabel.h"
#include "platform/UrlOpener.h"
#include "ui/Theme.h"

namespace messages {

namespace {
// Group 1 is filled for an address and stays empty for a number, which is how linkedHtml tells
// them apart. A number spans 7 to 20 characters from first to last digit, with a plus only in
// front: "123-456" matches, "123456" does not.
const QRegularExpression& linkPattern() {
    // https addresses, and runs of digits (with + - and blanks inside) long enough for a number.
    static const QRegularExpression pattern(
        QStringLiteral(R"((https://[^\s<>"']+)|(\+?\d[\d\- ]{5,18}\d))"));
    return pattern;
}

QLabel* linkLabel(QWidget* parent, const QString& name, int pixelSize, const QString& colour) {
    auto* label = new platform::PlainLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::RichText);  // built by linkedHtml only: escaped text and our links
    label->setWordWrap(true);
    // With external links off the label emits linkActivated instead of opening the address itself,
    // so a tap has to pass openLink.
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    label->setFont(ui::theme::plainFont(pixelSize));
    label->setStyleSheet(QStringLiteral("color:%1;").arg(colour));
    QObject::connect(label, &QLabel::linkActivated, label,
                     [](const QString& link) { ConversationMessageCell::openLink(link); });
    return label;
}
}  // namespace

ConversationMessageCell::ConversationMessageCell(const QString& reuseIdentifier, QWidget* parent)
    : kits::im::RCMessageCell(reuseIdentifier, parent) {
    setObjectName(QStringLiteral("ConversationMessageCell"));
    bubbleBackgroundView = new QLabel(messageContentView);
    bubbleBackgroundView->setObjectName(QStringLiteral("bubbleBackgroundView"));
    textLabel =
        linkLabel(bubbleBackgroundView, QStringLiteral("textLabel"), 16, QStringLiteral("black"));
    contentImageView = new QLabel(messageContentView);
    contentImageView->setObjectName(QStringLiteral("contentImageView"));
    contentImageView->setStyleSheet(
        QStringLiteral("background:%1;border-radius:2px;border:0.5px solid %2;")
            .arg(ui::theme::css(ui::theme::kBorder), ui::theme::css(ui::theme::kSecondaryText)));
    detailLabel = linkLabel(messageContentView, QStringLiteral("detailLabel"), 14,
                            ui::theme::css(ui::theme::kCaption));
}

QString ConversationMessageCell::linkedHtml(const QString& text) {
    QString html;
    qsizetype at = 0;
    QRegularExpressionMatchIterator it = linkPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        html += text.mid(at, match.capturedStart() - at).toHtmlEscaped();
        const QString found = match.captured(0);
        const QUrl target = match.capturedLength(1) > 0 ? QUrl(found, QUrl::StrictMode)
                                                        : platform::UrlOpener::telUrl(found);
        // An address that fails strict parsing, or a number that gives no valid tel address, goes
        // to the else branch and stays readable as escaped text.
        if (target.isValid() && (target.scheme() == QLatin1String("https") ||
                                 target.scheme() == QLatin1String("tel"))) {
            // One arg call with three values fills the places in a single pass, so a percent sign
            // in the encoded address, as in %20, is not taken for a placeholder.
            html += QStringLiteral("<a style=\"color:%1\" href=\"%2\">%3</a>")
                        .arg(ui::theme::css(ui::theme::kLinkBlue),
                             target.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                             found.toHtmlEscaped());
        } else {
            html += found.toHtmlEscaped();
        }
        at = match.capturedEnd();
    }
    html += text.mid(at).toHtmlEscaped();
    // Can run last on the whole string: neither branch of the pattern matches a line break, so no
    // link is cut by one.
    return html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

bool ConversationMessageCell::openLink(const QString& link) {
    const QUrl url(link, QUrl::StrictMode);
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("tel")) {
        return false;
    }
    return platform::UrlOpener::open(url);
}

// A path that names no resource gives a null pixmap.
QPixmap ConversationMessageCell::imageNamed(const QString& name, const QString& bundle) {
    return QPixmap(QStringLiteral(":/images/%1/%2.png").arg(bundle, name));
}

void ConversationMessageCell::setTexts(const QString& text, const QString& detail) {
    textLabel->setText(linkedHtml(text));
    detailLabel->setText(linkedHtml(detail));
}

}  // namespace messages
