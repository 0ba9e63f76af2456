#include "support/LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>
#include <cstdlib>

#include "platform/AttributedLabel.h"
#include "platform/PlainLabel.h"

namespace testsupport::layoutcheck {

namespace {

constexpr int kShownTextChars = 24;

QString describe(const QWidget* widget, const QString& text) {
    QString shown = text.left(kShownTextChars);
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (text.size() > kShownTextChars) {
        shown += QStringLiteral("…");
    }
    return QStringLiteral("%1#%2 \"%3\"")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(), shown);
}

// The text a person reads on the widget, empty for none.
QString shownText(const QWidget* widget) {
    if (const auto* attributed = qobject_cast<const platform::AttributedLabel*>(widget)) {
        return attributed->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->pixmap().isNull() ? label->text() : QString();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    return {};
}

// The text's fit, or an empty string when it fits (or is cut with "…" on purpose).
QString fitFault(const QWidget* widget, const QString& text) {
    if (const auto* plain = qobject_cast<const platform::PlainLabel*>(widget)) {
        return plain->showsWholeText() ? QString() : QStringLiteral("text cut");
    }
    if (const auto* attributed = qobject_cast<const platform::AttributedLabel*>(widget)) {
        // One line is cut with "…" by the label itself.
        if (attributed->numberOfLines() == 1) {
            return {};
        }
        return attributed->heightForWidth(attributed->width()) > attributed->height() + 1
                   ? QStringLiteral("text cut")
                   : QString();
    }
    const QFontMetricsF metrics(widget->font());
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        const QRect area = label->contentsRect();
        if (label->wordWrap()) {
            return label->heightForWidth(label->width()) > label->height() + 1
                       ? QStringLiteral("text cut")
                       : QString();
        }
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (metrics.horizontalAdvance(line) > area.width() + 0.5) {
                return QStringLiteral("text cut");
            }
        }
        return {};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        const qreal icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        return metrics.horizontalAdvance(text) + icon > button->width() + 0.5
                   ? QStringLiteral("title cut")
                   : QString();
    }
    return {};
}

QString placeholderFault(const QLineEdit* field) {
    if (!field->text().isEmpty() || field->placeholderText().isEmpty()) {
        return {};
    }
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                       &option, field)
                                         : 0;
    QRect area = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    area = area.marginsRemoved(field->textMargins());
    constexpr int kLineEditMargin = 2;  // QLineEdit's own horizontal margin
    const qreal room = area.width() - 2 * kLineEditMargin;
    const qreal needed = QFontMetricsF(field->font()).horizontalAdvance(field->placeholderText());
    return needed > room + 0.5 ? QStringLiteral("placeholder cut") : QString();
}

// The widget as the window draws it, cut from one picture of the window.
QImage crop(const QImage& picture, const QWidget* window, const QWidget* widget) {
    const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return picture.copy(area.intersected(picture.rect()));
}

int distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

// Whether anything is drawn on the area's background (its most common colour).
bool hasInk(const QImage& image) {
    if (image.isNull()) {
        return false;
    }
    QHash<QRgb, int> counts;
    QRgb back = 0;
    int most = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int count = ++counts[image.pixel(x, y)];
            if (count > most) {
                most = count;
                back = image.pixel(x, y);
            }
        }
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (distance(image.pixel(x, y), back) > 60) {
                return true;
            }
        }
    }
    return false;
}

// The nearest ancestor the widget is laid out in: a scroll area's content, a panel, the
// window. A widget partly outside it is partly cut off.
QString outsideFault(const QWidget* widget, const QWidget* window) {
    const QWidget* parent = widget->parentWidget();
    if (!parent) {
        return {};
    }
    const QRect inParent = widget->geometry();
    if (!parent->rect().intersects(inParent) || parent->rect().contains(inParent)) {
        return {};  // wholly in, or wholly out on purpose (slid away, scrolled off)
    }
    const bool scrolled = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) ||
                          (parent->parentWidget() && qobject_cast<const QAbstractScrollArea*>(
                                                         parent->parentWidget()->parentWidget()));
    const QRect inWindow(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return QStringLiteral("outside its %1 (%2,%3 %4x%5 in %6x%7)")
        .arg(parent == window ? QStringLiteral("window")
             : scrolled       ? QStringLiteral("scroll area's content")
                              : QStringLiteral("parent"))
        .arg(inWindow.x())
        .arg(inWindow.y())
        .arg(inParent.width())
        .arg(inParent.height())
        .arg(parent->width())
        .arg(parent->height());
}

}  // namespace

QStringList findings(QWidget* root) {
    QStringList found;
    if (!root || !root->isVisible()) {
        return found;
    }
    QWidget* window = root->window();
    const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->visibleRegion().isEmpty() || widget->width() <= 0 ||
            widget->height() <= 0) {
            continue;
        }
        if (const auto* field = qobject_cast<const QLineEdit*>(widget)) {
            const QString fault = placeholderFault(field);
            if (!fault.isEmpty()) {
                found << fault + QStringLiteral(": ") + describe(field, field->placeholderText());
            }
            continue;
        }
        const QString text = shownText(widget);
        if (text.trimmed().isEmpty()) {
            continue;
        }
        const QString fit = fitFault(widget, text);
        if (!fit.isEmpty()) {
            found << fit + QStringLiteral(": ") + describe(widget, text);
        }
        const QString outside = outsideFault(widget, window);
        if (!outside.isEmpty()) {
            found << QStringLiteral("text ") + outside + QStringLiteral(": ") +
                         describe(widget, text);
        }
        // Drawn text must show on its background (a label; a button may be an image).
        if (!qobject_cast<const QAbstractButton*>(widget) &&
            !hasInk(crop(picture, window, widget))) {
            found << QStringLiteral("text not visible on its background: ") +
                         describe(widget, text);
        }
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(widget);
        if (!reader || reader->text(QAccessible::Name).trimmed().isEmpty()) {
            found << QStringLiteral("text without an accessible name: ") + describe(widget, text);
        }
    }
    return found;
}

}  // namespace testsupport::layoutcheck
