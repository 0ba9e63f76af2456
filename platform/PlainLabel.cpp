/*
 * Draws a label's text as plain text in one of three ways: wrapped text goes line by line through
 * a textlines layout, text shortened by shownText() is drawn as one item, and the rest is left to
 * QLabel. The size hints and showsWholeText() measure wrapped text with the line limit and spacing
 * that paintLines() uses, so changing one side means changing the other. The static functions
 * build pixel-sized fonts from names with an optional style after a dash.
 */
#include "platform/PlainLabel.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <cmath>

#include "platform/Color.h"
#include "platform/TextLines.h"

namespace platform {

PlainLabel::PlainLabel(QWidget* parent) : QLabel(parent) {
    forcePlainText();
}

PlainLabel::PlainLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    // Comes before setText(), which would otherwise meet QLabel's default format, where text that
    // looks like markup is taken as rich text.
    forcePlainText();
    setText(text);
}

void PlainLabel::forcePlainText() {
    // Its own colour in any parent: left unset, a label inside a button would take the
    // button's text role and draw in the button's colour.
    setForegroundRole(QPalette::WindowText);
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
    // QLabel knows neither the line limit nor the line spacing, so wrapped text bypasses its
    // painting, and the frame has to be drawn here too.
    if (wordWrap() && !text().isEmpty()) {
        QPainter painter(this);
        drawFrame(&painter);
        paintLines(painter);
        return;
    }
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // TextSingleLine would run the lines together; shownText() leaves line breaks in a shortened
    // text only when all its lines fit the height.
    const int single = shown.contains(QLatin1Char('\n')) ? 0 : int(Qt::TextSingleLine);
    style()->drawItemText(&painter, textArea(), int(alignment()) | single, palette(), isEnabled(),
                          shown, foregroundRole());
}

void PlainLabel::paintLines(QPainter& painter) {
    const QRect area = textArea();
    // Left and right swap in a right-to-left label, unless the alignment is absolute; the tests
    // below then deal with real sides.
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    QTextLayout layout(textlines::forLayout(text()), font());
    QTextOption option;
    option.setAlignment(align & Qt::AlignHorizontal_Mask);
    layout.setTextOption(option);
    const QSizeF size = textlines::layOut(layout, area.width(), m_lines, m_lineSpacing);
    qreal top = area.top();
    if (align & Qt::AlignVCenter) {
        // Goes negative when the text is taller than the area: 60 pixels of text in 40 start 10
        // above it, so both ends lose the same amount.
        top += (area.height() - size.height()) / 2;
    } else if (align & Qt::AlignBottom) {
        top += area.height() - size.height();
    }
    // An inactive window keeps the Active colours; only a disabled label changes.
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.setFont(font());
    const bool cut = textlines::isCut(layout);
    const int count = layout.lineCount();
    for (int i = 0; i < count; ++i) {
        const QTextLine line = layout.lineAt(i);
        if (i < count - 1 || !cut) {
            line.draw(&painter, QPointF(area.left(), top));
            continue;
        }
        // The last line of a text cut by the line limit ends in "…".
        const QFontMetricsF metrics(font());
        // Takes everything from this line's start, not just the line, so that elidedText() has
        // more than fits and adds the "…" itself. The offset comes from the forLayout() string but
        // is used on text(), so both must agree position for position.
        QString rest = text().mid(line.textStart());
        rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
        QString shown = metrics.elidedText(rest, Qt::ElideRight, area.width());
        // The rest may fit the width and come back without "…": with a limit of one line, "a", a
        // line break and "b" give "a b". The line's own text is then used, as "a…".
        if (!shown.endsWith(QChar(0x2026))) {
            shown = text().mid(line.textStart(), line.textLength()).trimmed() + QChar(0x2026);
        }
        const qreal advance = metrics.horizontalAdvance(shown);
        qreal x = area.left();
        // This line is not drawn by the layout, so its alignment is worked out by hand: 150 pixels
        // of text in 200 start at 50 for right and at 25 for centre.
        if (align & Qt::AlignRight) {
            x = area.left() + area.width() - advance;
        } else if (align & Qt::AlignHCenter) {
            x = area.left() + (area.width() - advance) / 2;
        }
        // drawText() wants the baseline, while QTextLine::draw() above takes the layout's origin;
        // hence the line's y and ascent are added.
        painter.drawText(QPointF(x, top + line.y() + line.ascent()), shown);
    }
}

void PlainLabel::setLineSpacing(qreal spacing) {
    m_lineSpacing = qMax<qreal>(0, spacing);
    updateGeometry();
    update();
}

// A negative count becomes 0. The limit changes the height the label asks for, so the parent
// layout must hear of it as well as the painter.
void PlainLabel::setNumberOfLines(int lines) {
    m_lines = qMax(0, lines);
    updateGeometry();
    update();
}

int PlainLabel::heightForWidth(int width) const {
    if (!wordWrap()) {
        return QLabel::heightForWidth(width);
    }
    const QMargins m = contentsMargins();
    // The same insets as in textArea(): with contents margins of 4 and a margin() of 2, a width of
    // 100 leaves 88 for the text. They go back onto the height below.
    const int inner = width - m.left() - m.right() - 2 * margin();
    return textlines::height(text(), font(), qMax(1, inner), m_lines, m_lineSpacing) + m.top() +
           m.bottom() + 2 * margin();
}

QSize PlainLabel::sizeHint() const {
    if (!wordWrap() || text().isEmpty()) {
        return QLabel::sizeHint();
    }
    QTextLayout layout(textlines::forLayout(text()), font());
    const qreal natural = textlines::layOut(layout, 0, m_lines, m_lineSpacing).width();
    const QMargins m = contentsMargins();
    // Rounded up, since a fraction lost here could push the last word onto another line. Beyond 80
    // average characters the text wraps: at 10 pixels each, a natural width of 1200 becomes 800
    // plus the insets.
    const int width = qMin(int(std::ceil(natural)), fontMetrics().averageCharWidth() * 80) +
                      m.left() + m.right() + 2 * margin();
    return QSize(width, heightForWidth(width));
}

QSize PlainLabel::minimumSizeHint() const {
    if (!wordWrap() || text().isEmpty()) {
        return QLabel::minimumSizeHint();
    }
    // Any width: the text breaks inside words when it has to.
    const QMargins m = contentsMargins();
    return QSize(m.left() + m.right() + 2 * margin() + fontMetrics().maxWidth(),
                 m.top() + m.bottom() + 2 * margin() + fontMetrics().lineSpacing());
}

bool PlainLabel::showsWholeText() const {
    const QString whole = text();
    if (whole.isEmpty()) {
        return true;
    }
    const QRect area = textArea();
    const QFontMetricsF metrics(font());
    // The empty band under a line's glyphs (line spacing against the em) may be cut off.
    const qreal slack = qMax<qreal>(0, metrics.lineSpacing() - 1.2 * font().pixelSize());
    if (wordWrap()) {
        QTextLayout layout(textlines::forLayout(whole), font());
        const QSizeF size = textlines::layOut(layout, area.width(), m_lines, m_lineSpacing);
        // For a 20 pixel font with a line spacing of 29 the slack is 29 - 24 = 5, so a text 58
        // high still passes in an area of 53. The half pixel absorbs rounding.
        return size.height() - slack <= area.height() + 0.5;
    }
    if (m_elidesTail) {  // its lines, each cut with "…"
        // Judges the shortened lines that are painted, so a text ending in "…" still passes if
        // those lines fit.
        const QStringList lines = shownText().split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            if (metrics.horizontalAdvance(line) > area.width() + 0.5) {
                return false;
            }
        }
        return lines.size() * metrics.lineSpacing() - slack <= area.height() + 0.5;
    }
    const QStringList lines = whole.split(QLatin1Char('\n'));
    if (lines.size() * metrics.lineSpacing() - slack > area.height() + 0.5) {
        return false;
    }
    for (const QString& line : lines) {
        if (metrics.horizontalAdvance(line) > area.width() + 0.5) {
            return false;
        }
    }
    return true;
}

void PlainLabel::setElidesTail(bool elides) {
    m_elidesTail = elides;
    update();
}

// The one rectangle for both measuring and painting; QLabel's indent() has no part in it.
QRect PlainLabel::textArea() const {
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

QString PlainLabel::shownText() const {
    const QString whole = text();
    if (!m_elidesTail || wordWrap()) {
        return whole;
    }
    const QRect area = textArea();
    const QStringList lines = whole.split(QLatin1Char('\n'));
    // Three lines of 20 pixels need 60: an area 59 high fails, and the whole text is then squeezed
    // into one line.
    if (lines.size() > 1 &&
        lines.size() * QFontMetricsF(font()).lineSpacing() <= area.height() + 0.5) {
        // Room for each of its lines: each is cut on its own.
        QStringList shown;
        for (const QString& line : lines) {
            shown << textlines::oneLine(line, font(), area.width());
        }
        return shown.join(QLatin1Char('\n'));
    }
    // One line: line breaks in the value show as spaces.
    return textlines::oneLine(whole, font(), area.width());
}

void PlainLabel::setFontNamed(const QString& name, qreal size) {
    setFont(fontNamed(name, size));
}

void PlainLabel::setTextColor(const QColor& color) {
    QPalette p = palette();
    // The role forcePlainText() makes the label paint with. No colour group is given, so a
    // disabled label takes this colour too.
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

void PlainLabel::setTextColor(quint32 rgbHex) {
    setTextColor(colorFromHex(rgbHex));
}

QFont PlainLabel::fontNamed(const QString& name, qreal size) {
    // Splits at the first dash. A style not listed below, such as "BoldItalic", keeps the normal
    // weight.
    const qsizetype dash = name.indexOf(QLatin1Char('-'));
    QString family = dash < 0 ? name : name.left(dash);
    static QHash<QString, bool> installed;
    auto known = installed.constFind(family);
    if (known == installed.constEnd()) {
        // A missing family is remembered too, so a font installed after the first request for it
        // stays unseen.
        known = installed.insert(family, QFontDatabase::hasFamily(family));
    }
    if (!known.value()) {
        family = fontFamily();
    }
    const QString style = dash < 0 ? QString() : name.mid(dash + 1).toLower();
    QFont font(family);
    // QFont refuses pixel sizes of zero or less, hence the floor of 1.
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
    // Starting from the application font keeps its weight and slant.
    QFont font = QGuiApplication::font();
    font.setFamily(fontFamily());
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}

QString PlainLabel::fontFamily() {
    // Settled at the first call, which must therefore come after the application object exists and
    // its fonts are loaded.
    static const QString family = [] {
        const QString cjk = QStringLiteral("Noto Sans CJK SC");
        return QFontDatabase::hasFamily(cjk) ? cjk : QGuiApplication::font().family();
    }();
    return family;
}

}  // namespace platform
