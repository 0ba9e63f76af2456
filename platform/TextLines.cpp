#include "platform/TextLines.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <cmath>

namespace platform::textlines {

namespace {
// Wide enough for any text on one line.
constexpr qreal kUnbounded = 1e7;
}  // namespace

QString forLayout(const QString& text) {
    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return laid;
}

QSizeF layOut(QTextLayout& layout, qreal width, int maxLines, qreal spacing) {
    QTextOption option = layout.textOption();
    option.setWrapMode(kWrapMode);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    qreal widest = 0;
    for (int count = 0; maxLines <= 0 || count < maxLines; ++count) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLeadingIncluded(true);
        line.setLineWidth(width > 0 ? width : kUnbounded);
        if (count > 0) {
            height += spacing;
        }
        line.setPosition(QPointF(0, height));
        // Whole pixels a line, so a height is a whole number of drawn lines.
        height += std::ceil(line.height());
        widest = qMax(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return QSizeF(widest, height);
}

bool isCut(const QTextLayout& layout) {
    const int lines = layout.lineCount();
    if (lines == 0) {
        return !layout.text().isEmpty();
    }
    const QTextLine last = layout.lineAt(lines - 1);
    return last.textStart() + last.textLength() < layout.text().size();
}

int height(const QString& text, const QFont& font, int width, int maxLines, qreal spacing) {
    if (text.isEmpty()) {
        return 0;
    }
    QTextLayout layout(forLayout(text), font);
    return int(std::ceil(layOut(layout, width, maxLines, spacing).height()));
}

QString oneLine(const QString& text, const QFont& font, int width) {
    // Every break of a line reads as a space: the cut must measure the one line that is drawn.
    QString line = text;
    for (QChar& c : line) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') ||
            c == QLatin1Char('\v') || c == QLatin1Char('\f') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            c = QLatin1Char(' ');
        }
    }
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(line) <= width) {
        return line;
    }
    // The cut is chosen on rounded advances: a character less while it still overshoots.
    QString cut = metrics.elidedText(line, Qt::ElideRight, width);
    for (qreal room = width - 1; room > 0 && metrics.horizontalAdvance(cut) > width; room -= 1) {
        cut = metrics.elidedText(line, Qt::ElideRight, room);
    }
    return cut;
}

}  // namespace platform::textlines
