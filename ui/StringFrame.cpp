/*
 * Measures a label's text by laying it out line by line with the shared wrap mode, adding up line
 * heights until the given height is used up.
 */
#include "ui/StringFrame.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTextLayout>
#include <QtMath>

#include "platform/TextLines.h"

namespace ui::StringFrame {

QSize boundingRectWithSize(const QLabel* label, QSize size) {
    if (!label || label->text().isEmpty() || size.width() <= 0 || size.height() <= 0) {
        return {0, 0};
    }
    const QFontMetricsF metrics(label->font());
    const qreal lineHeight = metrics.height() + metrics.leading();
    QTextLayout layout(label->text(), label->font());
    QTextOption option;
    option.setWrapMode(platform::textlines::kWrapMode);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal width = 0;
    qreal height = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(size.width());
        if (height + lineHeight > size.height() && height > 0) {
            break;  // the last visible line is truncated: nothing below it counts
        }
        width = qMax(width, line.naturalTextWidth());
        height += lineHeight;
        if (height >= size.height()) {
            break;
        }
    }
    layout.endLayout();
    return {qMin(size.width(), qCeil(width)), qMin(size.height(), qCeil(height))};
}

}  // namespace ui::StringFrame
