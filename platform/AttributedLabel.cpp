/*
 * Lays out and paints text made of runs, each with its own font and colour, on one line, a limited
 * number of lines or as many as needed. Size hints and painting go through the same layout routine
 * and build a fresh QTextLayout each time, so no cached layout can go stale; setters that affect
 * size also call updateGeometry. When the text does not fit, painting builds a second, shortened
 * list of runs ending in "…" and lays that out as a single line.
 */
#include "platform/AttributedLabel.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

#include "platform/Color.h"
#include "platform/TextLines.h"

namespace platform {

AttributedLabel::AttributedLabel(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void AttributedLabel::setRuns(const QList<Run>& runs) {
    // A screen reader reads what a person reads, unless the screen named the label itself.
    const bool named = !accessibleName().isEmpty() && accessibleName() != text();
    m_runs = runs;
    if (!named) {
        setAccessibleName(text());
    }
    updateGeometry();
    update();
}

QString AttributedLabel::text() const {
    QString joined;
    for (const Run& r : m_runs) {
        joined += r.text;
    }
    return joined;
}

void AttributedLabel::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

void AttributedLabel::setNumberOfLines(int lines) {
    // 0 means no limit on the lines, and negative values become 0.
    m_lines = qMax(0, lines);
    updateGeometry();
    update();
}

void AttributedLabel::setLineSpacing(qreal spacing) {
    m_lineSpacing = qMax<qreal>(0, spacing);
    updateGeometry();
    update();
}

AttributedLabel::Run AttributedLabel::run(const QString& text, const QFont& font, quint32 rgbHex) {
    return Run{text, font, colorFromHex(rgbHex)};
}

QSizeF AttributedLabel::layOut(QTextLayout& layout, qreal width) const {
    return layOutRuns(layout, m_runs, m_lines, width, palette().color(foregroundRole()),
                      m_lineSpacing);
}

QSizeF AttributedLabel::layOutRuns(QTextLayout& layout, const QList<Run>& runs, int lines,
                                   qreal width, const QColor& fallback, qreal spacing) {
    QString joined;
    QList<QTextLayout::FormatRange> formats;
    for (const Run& r : runs) {
        QTextLayout::FormatRange range;
        range.start = int(joined.size());
        range.length = int(r.text.size());
        range.format.setFont(r.font);
        range.format.setForeground(r.color.isValid() ? r.color : fallback);
        formats.append(range);
        joined += r.text;
    }
    // Line breaks in a value would make one line two; on one line they are spaces.
    if (lines == 1) {
        // One character replaces one character, so the format ranges computed above still match
        // the text.
        joined.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    layout.setText(joined);
    if (!runs.isEmpty()) {
        layout.setFont(runs.first().font);
    }
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(lines == 1 ? QTextOption::NoWrap : textlines::kWrapMode);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    qreal widest = 0;
    for (int count = 0;; ++count) {
        // Only limits of 2 or more stop here. With 0 the loop runs until the text is used up.
        if (lines > 1 && count == lines) {
            break;
        }
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        if (width > 0 && lines != 1) {
            line.setLineWidth(width);
        } else {
            // A width of 0, as sizeHint passes, means unbounded: the line may take as many columns
            // as the text has characters, which gives its natural width.
            line.setNumColumns(int(joined.size()));
        }
        if (count > 0) {
            height += spacing;
        }
        line.setPosition(QPointF(0, height));
        height += line.height();
        widest = qMax(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return QSizeF(widest, height);
}

QSize AttributedLabel::sizeHint() const {
    QTextLayout layout;
    const QSizeF size = layOut(layout, 0);
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

QSize AttributedLabel::minimumSizeHint() const {
    // A single line may shrink to no width because painting shortens it, but it keeps its full
    // height.
    return m_lines == 1 ? QSize(0, sizeHint().height()) : QSize(0, 0);
}

int AttributedLabel::heightForWidth(int width) const {
    QTextLayout layout;
    return int(std::ceil(layOut(layout, width).height()));
}

// Returns the text from offset from in the joined runs, as much as fits in width, with "…" added.
QList<AttributedLabel::Run> AttributedLabel::cutRuns(const QList<Run>& runs, qsizetype from,
                                                     qreal width) {
    const QFont last = runs.isEmpty() ? QFont() : runs.last().font;
    // The ellipsis is paid for first: with width 100 and an ellipsis 10 wide, 90 is left, so
    // eleven characters 8 wide fit. If room is negative, only the ellipsis remains.
    const qreal room = width - QFontMetricsF(last).horizontalAdvance(QChar(0x2026));
    QList<Run> cut;
    qreal used = 0;
    qsizetype at = 0;
    for (const Run& r : runs) {
        // Turns the joined offset into one inside this run. For runs of 5 and 4 characters and
        // from 7, the first is skipped whole and the second starts at its third character.
        const qsizetype skip = qBound<qsizetype>(0, from - at, r.text.size());
        at += r.text.size();
        if (skip == r.text.size()) {
            continue;
        }
        const QFontMetricsF metrics(r.font);
        QString kept;
        bool full = false;
        for (QChar c : r.text.mid(skip)) {
            c = c == QLatin1Char('\n') ? QLatin1Char(' ') : c;
            const qreal advance = metrics.horizontalAdvance(c);
            if (used + advance > room) {
                full = true;
                break;
            }
            used += advance;
            kept += c;
        }
        // Appended even when kept is empty, so the ellipsis takes the look of the run where the
        // cut fell.
        cut.append(Run{kept, r.font, r.color});
        if (full) {
            break;
        }
    }
    // last() below needs an element. The invalid colour makes layOutRuns use its fallback.
    if (cut.isEmpty()) {
        cut.append(Run{QString(), last, QColor()});
    }
    cut.last().text += QChar(0x2026);
    return cut;
}

void AttributedLabel::paintEvent(QPaintEvent*) {
    QTextLayout layout;
    const QSizeF size = layOut(layout, width());
    QPainter painter(this);
    const QColor fallback = palette().color(foregroundRole());
    qreal y = 0;
    if (m_alignment & Qt::AlignVCenter) {
        y = (height() - size.height()) / 2;
    } else if (m_alignment & Qt::AlignBottom) {
        y = height() - size.height();
    }
    if (m_lines == 1 && size.width() > width()) {
        // Too long for one line: cut at the end, each run keeping its look up to the cut.
        QTextLayout cut;
        layOutRuns(cut, cutRuns(m_runs, 0, width()), 1, 0, fallback);
        cut.draw(&painter, QPointF(0, y));
        return;
    }
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        const qreal w = line.naturalTextWidth();
        qreal x = 0;
        if (m_alignment & Qt::AlignRight) {
            x = width() - w;
        } else if (m_alignment & Qt::AlignHCenter) {
            x = (width() - w) / 2;
        }
        // Layout puts each line at x 0; alignment moves it sideways here and keeps its height.
        line.setPosition(QPointF(x, line.position().y()));
    }
    const int count = layout.lineCount();
    if (m_lines <= 1 || count == 0 || !textlines::isCut(layout)) {
        layout.draw(&painter, QPointF(0, y));
        return;
    }
    // More text than lines: the lines above the last as laid out, the last holding the rest
    // of the text, cut with "…" at its end.
    const QTextLine lastLine = layout.lineAt(count - 1);
    painter.save();
    // The clip ends at the top of the last line, so that line's original text stays hidden and the
    // shortened one can be drawn in its place.
    painter.setClipRect(QRectF(0, 0, width(), y + lastLine.y()));
    layout.draw(&painter, QPointF(0, y));
    painter.restore();
    QTextLayout tail;
    const qreal w =
        layOutRuns(tail, cutRuns(m_runs, lastLine.textStart(), width()), 1, 0, fallback).width();
    qreal x = 0;
    if (m_alignment & Qt::AlignRight) {
        x = width() - w;
    } else if (m_alignment & Qt::AlignHCenter) {
        x = (width() - w) / 2;
    }
    tail.draw(&painter, QPointF(x, y + lastLine.y()));
}

}  // namespace platform
