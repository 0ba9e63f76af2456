#include "platform/PlainLabel.h"

#include <QGuiApplication>
#include <QPainter>
#include <QStyle>

#include "platform/Color.h"

namespace platform {

PlainLabel::PlainLabel(QWidget* parent) : QLabel(parent) {
    forcePlainText();
}

PlainLabel::PlainLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    forcePlainText();
    setText(text);
}

void PlainLabel::forcePlainText() {
    QLabel::setTextFormat(Qt::PlainText);
    setOpenExternalLinks(false);
    setTextInteractionFlags(textInteractionFlags() & ~Qt::LinksAccessibleByMouse &
                            ~Qt::LinksAccessibleByKeyboard);
}

void PlainLabel::setTextFormat(Qt::TextFormat format) {
    Q_UNUSED(format);
    forcePlainText();
}

void PlainLabel::paintEvent(QPaintEvent* event) {
    // A caller holding a QLabel* can still reach QLabel::setTextFormat; undo it before painting.
    if (textFormat() != Qt::PlainText) {
        forcePlainText();
    }
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    style()->drawItemText(&painter, textArea(), int(alignment()) | Qt::TextSingleLine, palette(),
                          isEnabled(), shown, foregroundRole());
}

void PlainLabel::setElidesTail(bool elides) {
    m_elidesTail = elides;
    update();
}

QRect PlainLabel::textArea() const {
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

QString PlainLabel::shownText() const {
    const QString whole = text();
    if (!m_elidesTail || wordWrap() || whole.contains(QLatin1Char('\n'))) {
        return whole;
    }
    const int width = textArea().width();
    const QFontMetrics metrics(font());
    return metrics.horizontalAdvance(whole) <= width
               ? whole
               : metrics.elidedText(whole, Qt::ElideRight, width);
}

void PlainLabel::setFontNamed(const QString& name, qreal size) {
    setFont(fontNamed(name, size));
}

void PlainLabel::setTextColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

void PlainLabel::setTextColor(quint32 rgbHex) {
    setTextColor(colorFromHex(rgbHex));
}

QFont PlainLabel::fontNamed(const QString& name, qreal size) {
    const qsizetype dash = name.indexOf(QLatin1Char('-'));
    const QString family = dash < 0 ? name : name.left(dash);
    const QString style = dash < 0 ? QString() : name.mid(dash + 1).toLower();
    QFont font(family);
    font.setPixelSize(qMax(1, qRound(size)));
    if (style == QLatin1String("light") || style == QLatin1String("thin") ||
        style == QLatin1String("ultralight")) {
        font.setWeight(style == QLatin1String("light") ? QFont::Light : QFont::ExtraLight);
    } else if (style == QLatin1String("medium")) {
        font.setWeight(QFont::Medium);
    } else if (style == QLatin1String("semibold")) {
        font.setWeight(QFont::DemiBold);
    } else if (style == QLatin1String("bold")) {
        font.setWeight(QFont::Bold);
    }
    return font;
}

QFont PlainLabel::systemFontOfSize(qreal size) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}

}  // namespace platform
