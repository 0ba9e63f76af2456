#include "support/LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>
#include <QtMath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "platform/AccessibleRole.h"
#include "platform/AttributedLabel.h"
#include "platform/FieldHint.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/PlainLabel.h"
#include "platform/TapRecognizer.h"
#include "platform/Window.h"
#include "sandbox/lib/HostileTexts.h"
#include "sandbox/lib/JsonSpoiler.h"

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
        if (label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
            // Measured as drawn: the markup takes no room.
            QTextDocument document;
            document.setDefaultFont(label->font());
            document.setDocumentMargin(0);
            document.setHtml(text);
            return document.idealWidth() > area.width() + 0.5 ? QStringLiteral("text cut")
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
        const auto* tool = qobject_cast<const QToolButton*>(widget);
        const bool beside =
            !tool || tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon;  // else under
        const qreal icon = button->icon().isNull() || !beside ? 0 : button->iconSize().width() + 4;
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

// The part of the widget a person sees, in window coordinates: not clipped by its parents
// (a scroll area's viewport, the window) and not under anything drawn above it (a later
// sibling of it or of one of its parents: a bar, an overlay, a dimmed backdrop).
// throughText: texts drawn on a clear background (labels, frameless fields) hide nothing but
// their glyphs, which are judged apart.
// ignored: a widget drawn above it that is judged apart (a field's hint).
QRegion seenArea(const QWidget* widget, const QWidget* window, bool throughText = false,
                 const QWidget* ignored = nullptr) {
    QRegion seen = widget->visibleRegion().translated(widget->mapTo(window, QPoint(0, 0)));
    for (const QWidget* level = widget; level && level != window; level = level->parentWidget()) {
        const QWidget* parent = level->parentWidget();
        if (!parent) {
            break;
        }
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(level) + 1; i < siblings.size(); ++i) {
            const auto* above = qobject_cast<const QWidget*>(siblings.at(i));
            const bool clear =
                throughText && above &&
                ((qobject_cast<const QLabel*>(above) && !above->autoFillBackground()) ||
                 (qobject_cast<const QLineEdit*>(above) &&
                  !qobject_cast<const QLineEdit*>(above)->hasFrame()));
            if (above && above != ignored && above->isVisible() && !above->isWindow() && !clear) {
                seen -= QRect(above->mapTo(window, QPoint(0, 0)), above->size());
            }
        }
    }
    return seen;
}

int distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

// The rows of the image where anything is drawn on its background (its most common colour):
// first and last, or {-1, -1} for none. glyphsOnly: only pixels of the colour that stands out
// most (the text's), so a lighter frame or line in the area does not count; none on a
// background of many colours.
std::pair<int, int> inkRows(const QImage& image, bool glyphsOnly = false) {
    if (image.isNull()) {
        return {-1, -1};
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
    // On a picture or a gradient the glyphs cannot be told from what is under them.
    if (glyphsOnly && most * 10 < image.width() * image.height() * 3) {
        return {-1, -1};
    }
    QRgb ink = back;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (distance(it.key(), back) > distance(ink, back)) {
            ink = it.key();
        }
    }
    const auto counted = [&](QRgb pixel) {
        if (distance(pixel, back) <= 60) {
            return false;
        }
        return !glyphsOnly || 2 * distance(pixel, ink) < distance(ink, back);
    };
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (counted(image.pixel(x, y))) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

bool hasInk(const QImage& image) {
    return inkRows(image).first >= 0;
}

// One line of text seen whole, for lining up the texts of a row ("title   value").
struct LineText {
    const QWidget* widget;
    QString text;
    QRect area;  // in the window
    int pixelSize;
    qreal inkMiddle;
    int inkHeight;
    int inkBottom;
    // The text reaches its area's edges: cut, or cut with "…" (which ends at the edge too).
    bool fills;
};

// Where the widget's one line of text is drawn across it (in its own coordinates).
QRect textSpan(const QWidget* widget, const QString& text, QRect area, Qt::Alignment alignment) {
    const int width =
        qMin(area.width(), qCeil(QFontMetricsF(widget->font()).horizontalAdvance(text)) + 1);
    const Qt::Alignment h = QStyle::visualAlignment(widget->layoutDirection(), alignment);
    if (h & Qt::AlignRight) {
        area.setLeft(area.right() + 1 - width);
    } else if (h & Qt::AlignHCenter) {
        area.setLeft(area.left() + (area.width() - width) / 2);
    }
    area.setWidth(width);
    return QRect(area.left(), 0, area.width(), widget->height());
}

std::optional<LineText> lineText(const QWidget* widget, const QWidget* window,
                                 const QImage& picture) {
    QString text;
    QRect span;
    bool fills = false;
    if (const auto* field = qobject_cast<const QLineEdit*>(widget)) {
        text = field->text().isEmpty() ? field->placeholderText() : field->text();
        if (field->echoMode() != QLineEdit::Normal && !field->text().isEmpty()) {
            return std::nullopt;
        }
        QStyleOptionFrame option;
        option.initFrom(field);
        option.rect = field->rect();
        option.lineWidth = field->hasFrame() ? 1 : 0;
        const QRect contents = field->style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &option, field)
                                   .marginsRemoved(field->textMargins())
                                   .adjusted(2, 0, -2, 0);
        span = textSpan(field, text, contents, field->alignment());
        fills = QFontMetricsF(field->font()).horizontalAdvance(text) > contents.width();
    } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->wordWrap() || !label->pixmap().isNull() || label->textFormat() == Qt::RichText ||
            label->text().contains(QLatin1Char('\n')) ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
            return std::nullopt;
        }
        const auto* plain = qobject_cast<const platform::PlainLabel*>(label);
        text = plain ? plain->shownText() : label->text();
        const int m = label->margin();
        const QRect contents = label->contentsRect().adjusted(m, m, -m, -m);
        span = textSpan(label, text, contents, label->alignment());
        fills = text != label->text() ||
                QFontMetricsF(label->font()).horizontalAdvance(text) > contents.width();
    } else {
        return std::nullopt;
    }
    if (text.trimmed().isEmpty()) {
        return std::nullopt;
    }
    if (fills) {
        // A cut text may reach the edges of its label, whatever this one's cut left over.
        const QRect whole = qobject_cast<const QLineEdit*>(widget)
                                ? span
                                : qobject_cast<const QLabel*>(widget)->contentsRect();
        span.setLeft(whole.left());
        span.setRight(whole.right());
    }
    const QRect area = span.translated(widget->mapTo(window, QPoint(0, 0)));
    if (seenArea(widget, window, true).intersected(area) != QRegion(area)) {  // seen whole
        return std::nullopt;
    }
    const auto [first, last] = inkRows(picture.copy(area), true);
    if (first < 0) {
        return std::nullopt;
    }
    return LineText{widget,
                    text,
                    area,
                    QFontInfo(widget->font()).pixelSize(),
                    area.top() + (first + last) / 2.0,
                    last - first + 1,
                    area.top() + last,
                    fills};
}

// Judges every pair of texts once, the one farther left first: judge gives a finding or none.
template <typename Judge>
QStringList pairFaults(const QList<LineText>& texts, Judge judge) {
    QStringList found;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            const LineText& a = texts.at(i);
            const LineText& b = texts.at(j);
            const bool aFirst = a.area.left() < b.area.left() || (a.area.left() == b.area.left() &&
                                                                  a.area.right() <= b.area.right());
            const QString fault = aFirst ? judge(a, b) : judge(b, a);
            if (!fault.isEmpty()) {
                found << fault;
            }
        }
    }
    return found;
}

// Texts of one row in one font (side by side, their boxes centred on the same line) whose drawn
// glyphs do not stand on the same line.
QStringList rowFaults(const QList<LineText>& texts) {
    return pairFaults(texts, [](const LineText& left, const LineText& right) -> QString {
        if (left.pixelSize != right.pixelSize || left.area.right() > right.area.left() ||
            std::abs(left.area.center().y() - right.area.center().y()) > 4 ||
            std::abs(left.area.center().y() - right.area.center().y()) > left.area.height() / 4) {
            return {};
        }
        // Glyphs of one height line up by their middles; figures against Chinese text by their
        // feet, give or take the bit Chinese text reaches under the line.
        const bool sameHeight = std::abs(left.inkHeight - right.inkHeight) <= 3;
        const qreal off =
            sameHeight ? right.inkMiddle - left.inkMiddle : qreal(right.inkBottom - left.inkBottom);
        if (std::abs(off) <= (sameHeight ? 2.5 : 3.5)) {
            return {};
        }
        return QStringLiteral("text off its row's line (%1 px from %2): %3")
            .arg(qRound(off))
            .arg(describe(left.widget, left.text), describe(right.widget, right.text));
    });
}

// Texts of one line side by side that run into each other: glyphs over glyphs, or a text that
// reaches its edge (cut, or cut with "…", which ends there too) with no room before the next.
constexpr int kTextGap = 4;

QStringList crowdFaults(const QList<LineText>& texts) {
    return pairFaults(texts, [](const LineText& left, const LineText& right) -> QString {
        const int leftTop = left.inkBottom - left.inkHeight + 1;
        const int rightTop = right.inkBottom - right.inkHeight + 1;
        if (qMin(left.inkBottom, right.inkBottom) < qMax(leftTop, rightTop) ||
            left.widget->isAncestorOf(right.widget) || right.widget->isAncestorOf(left.widget)) {
            return {};  // not on one line
        }
        const int gap = right.area.left() - left.area.right() - 1;
        if (gap >= kTextGap || (gap >= 0 && !left.fills && !right.fills)) {
            return {};
        }
        return QStringLiteral("texts run into each other (%1 px apart): %2, %3")
            .arg(gap)
            .arg(describe(left.widget, left.text), describe(right.widget, right.text));
    });
}

// Where the widget draws its text, in its own coordinates: one line where it stands across the
// widget, more lines over the whole widget.
QRect drawnTextArea(const QWidget* widget, const QString& text) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (!label->wordWrap() && !text.contains(QLatin1Char('\n'))) {
            const auto* plain = qobject_cast<const platform::PlainLabel*>(label);
            const int m = label->margin();
            return textSpan(label, plain ? plain->shownText() : text,
                            label->contentsRect().adjusted(m, m, -m, -m), label->alignment());
        }
    }
    return widget->rect();
}

// Whether the content of this widget moves sideways (a horizontal list, the pages of a
// carousel): what its edges cut is scrolled away, not cut.
bool scrollsSideways(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    if (const auto* area = parent ? qobject_cast<const QAbstractScrollArea*>(parent) : nullptr) {
        return area->viewport() == widget && area->horizontalScrollBar()->maximum() > 0;
    }
    return widget->inherits("platform::PagingScrollView");
}

// A text cut by a container farther up than its parent (a panel or a content wider than the
// window): its glyphs cut off mid-way at that edge. A text its own parent cuts is an
// outsideFault.
QString edgeFault(const QWidget* widget, const QWidget* window, const QString& text) {
    const QWidget* parent = widget->parentWidget();
    if (!parent || parent == window) {
        return {};
    }
    const QRect drawn = drawnTextArea(widget, text).translated(widget->mapTo(window, QPoint(0, 0)));
    for (const QWidget* up = parent->parentWidget(); up; up = up->parentWidget()) {
        const QRect box(up->mapTo(window, QPoint(0, 0)), up->size());
        if (scrollsSideways(up) || !box.intersects(drawn)) {
            return {};  // scrolled sideways, or wholly out (slid away, scrolled off)
        }
        if (drawn.left() < box.left() || drawn.right() > box.right()) {
            return QStringLiteral("text cut at the edge of its %1 (%2 px outside)")
                .arg(up == window ? QStringLiteral("window")
                                  : QString::fromLatin1(up->metaObject()->className()) + u'#' +
                                        up->objectName())
                .arg(qMax(box.left() - drawn.left(), drawn.right() - box.right()));
        }
        if (up == window) {
            break;
        }
    }
    return {};
}

// Whether the button is drawn as the desktop's own push or tool button (the grey boxed frame
// of the style): a button of that style with the same title, drawn over the same place, looks
// the same.
bool drawsDesktopFrame(const QAbstractButton* button, const QImage& drawn) {
    std::unique_ptr<QAbstractButton> plain;
    if (const auto* tool = qobject_cast<const QToolButton*>(button)) {
        auto* reference = new QToolButton;
        reference->setToolButtonStyle(tool->toolButtonStyle());
        reference->setAutoRaise(tool->autoRaise());
        plain.reset(reference);
    } else if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        auto* reference = new QPushButton;
        reference->setFlat(push->isFlat());
        plain.reset(reference);
    } else {
        return false;
    }
    plain->setAttribute(Qt::WA_DontShowOnScreen);
    plain->setText(button->text());
    plain->setIcon(button->icon());
    plain->setIconSize(button->iconSize());
    plain->setFont(button->font());
    plain->setCheckable(button->isCheckable());
    plain->setChecked(button->isChecked());
    plain->setEnabled(button->isEnabled());
    plain->resize(button->size());
    // Where the desktop's button paints at all: drawn over a colour no screen uses.
    QImage painted(drawn.size(), QImage::Format_RGB32);
    painted.fill(QColor(255, 0, 255));
    QImage expected = drawn.copy();
    for (QImage* image : {&painted, &expected}) {
        QPainter painter(image);
        plain->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    qint64 paints = 0;
    qint64 differs = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (painted.pixel(x, y) == qRgb(255, 0, 255)) {
                continue;
            }
            ++paints;
            differs += distance(drawn.pixel(x, y), expected.pixel(x, y)) > 40 ? 1 : 0;
        }
    }
    // The same to the eye where the desktop's button paints.
    return paints > 0 && differs * 20 < paints;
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

// A field's hint lying over what a person reads or uses: a text where it is drawn, a button with
// a title, an icon or a look of its own (not a bare tap area over a row), a field. What lies
// under the hint is judged as if the hint were not there.
QStringList hintFaults(QWidget* root, const QWidget* window) {
    QStringList found;
    for (const platform::FieldHint* hint : window->findChildren<platform::FieldHint*>()) {
        if (!hint->isVisible()) {
            continue;
        }
        const QRect box(hint->mapTo(window, QPoint(0, 0)), hint->size());
        for (const QWidget* widget : root->findChildren<QWidget*>()) {
            if (!widget->isVisible() || widget == hint || hint->isAncestorOf(widget)) {
                continue;
            }
            const QString text = shownText(widget);
            QRect area;
            if (qobject_cast<const QLabel*>(widget) ||
                qobject_cast<const platform::AttributedLabel*>(widget)) {
                area = text.trimmed().isEmpty() ? QRect() : drawnTextArea(widget, text);
            } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
                const auto* push = qobject_cast<const QPushButton*>(button);
                const bool tapArea =
                    push && push->isFlat() && text.isEmpty() && button->icon().isNull();
                area = tapArea ? QRect() : widget->rect();
            } else if (qobject_cast<const QLineEdit*>(widget) ||
                       qobject_cast<const QTextEdit*>(widget) ||
                       qobject_cast<const QPlainTextEdit*>(widget)) {
                area = widget->rect();
            }
            if (area.isEmpty()) {
                continue;
            }
            const QRegion seen = seenArea(widget, window, false, hint) &
                                 area.translated(widget->mapTo(window, QPoint(0, 0)));
            if (seen.intersects(box)) {
                found << QStringLiteral("hint over a view: %1 over %2")
                             .arg(describe(hint, hint->text()), describe(widget, text));
            }
        }
    }
    return found;
}

bool insideAccessoryBar(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const platform::KeyboardAccessoryBar*>(w)) {
            return true;
        }
    }
    return false;
}

// A control whose middle lies under another that Tab reaches (the tab under the centre button)
// is reached through that one.
// Tab stops on widget: the platform window's own rule (the screen a person sees, the pop-ups
// that are up), else the focus policy alone.
bool tabReaches(const QWidget* widget, QWidget* window) {
    if (const auto* phone = qobject_cast<const platform::Window*>(window)) {
        return phone->isTabStop(widget);
    }
    return (widget->focusPolicy() & Qt::TabFocus) != 0;
}

bool coveredByReachable(const QWidget* widget, QWidget* window) {
    const QPoint middle = widget->mapTo(window, widget->rect().center());
    for (const QWidget* top = window->childAt(middle); top && top != window;
         top = top->parentWidget()) {
        if (top == widget || widget->isAncestorOf(top)) {
            return false;
        }
        if (tabReaches(top, window)) {
            return true;
        }
    }
    return false;
}

}  // namespace

QStringList keyboardFindings(QWidget* root) {
    QStringList found;
    if (!root || !root->isVisible()) {
        return found;
    }
    QWidget* window = root->window();
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // A field's own buttons, what takes no click, and the keyboard accessory bar (Return
        // and Tab end the editing its 完成 ends) are left out.
        if (!widget->isVisible() || !widget->isEnabled() || widget->width() <= 0 ||
            widget->height() <= 0 || qobject_cast<QLineEdit*>(widget->parentWidget()) ||
            widget->testAttribute(Qt::WA_TransparentForMouseEvents) || insideAccessoryBar(widget)) {
            continue;
        }
        const auto* field = qobject_cast<const QLineEdit*>(widget);
        const bool control =
            qobject_cast<const QAbstractButton*>(widget) || (field && !field->isReadOnly()) ||
            widget->findChild<platform::TapRecognizer*>(QString(), Qt::FindDirectChildrenOnly);
        if (!control || tabReaches(widget, window) || widget->focusProxy() ||
            seenArea(widget, window).isEmpty() || coveredByReachable(widget, window)) {
            continue;
        }
        QString text = shownText(widget);
        if (text.isEmpty()) {
            text = widget->accessibleName();
        }
        found << QStringLiteral("control Tab never reaches: ") + describe(widget, text);
    }
    return found;
}

QStringList findings(QWidget* root) {
    QStringList found;
    if (!root || !root->isVisible()) {
        return found;
    }
    QWidget* window = root->window();
    const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QList<LineText> lines;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->width() <= 0 || widget->height() <= 0) {
            continue;
        }
        // Scrolled away, or under a bar or an overlay: not what this picture shows.
        const QRegion seen = seenArea(widget, window);
        if (seen.isEmpty()) {
            continue;
        }
        const QRect whole(widget->mapTo(window, QPoint(0, 0)), widget->size());
        if (const auto line = lineText(widget, window, picture)) {
            lines.append(*line);
        }
        if (const auto* field = qobject_cast<const QLineEdit*>(widget)) {
            const QString fault = placeholderFault(field);
            if (!fault.isEmpty()) {
                found << fault + QStringLiteral(": ") + describe(field, field->placeholderText());
            }
            continue;
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            if (seen == QRegion(whole) && drawsDesktopFrame(button, picture.copy(whole))) {
                found << QStringLiteral("desktop button frame: ") +
                             describe(button, button->text());
            }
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
        } else if (const QString edge = edgeFault(widget, window, text); !edge.isEmpty()) {
            found << edge + QStringLiteral(": ") + describe(widget, text);
        }
        // Drawn text must show on its background (a label; a button may be an image). Only
        // a label seen whole is judged: a part may hold no glyph.
        if (!qobject_cast<const QAbstractButton*>(widget) && seen == QRegion(whole) &&
            !hasInk(picture.copy(whole))) {
            found << QStringLiteral("text not visible on its background: ") +
                         describe(widget, text);
        }
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(widget);
        // A view marked decorative (an avatar's letter beside the name it stands for) is meant
        // to be passed by.
        const bool decorative =
            reader && platform::accessible::hasRole(widget) && reader->state().invisible;
        if (!decorative && (!reader || reader->text(QAccessible::Name).trimmed().isEmpty())) {
            found << QStringLiteral("text without an accessible name: ") + describe(widget, text);
        }
    }
    found << rowFaults(lines);
    found << crowdFaults(lines);
    found << hintFaults(root, window);
    return found;
}

void addHostileTextRows() {
    QTest::addColumn<QString>("text");
    QTest::newRow("huge") << sandbox::JsonSpoiler::hugeText();
    QTest::newRow("unbroken") << QString(300, QLatin1Char('x'));
    QTest::newRow("control") << sandbox::JsonSpoiler::controlText();
    // The screen tour's hostile texts: words in two scripts, many scripts, marks of direction.
    for (const auto kind : {sandbox::HostileTexts::Kind::Long, sandbox::HostileTexts::Kind::Mixed,
                            sandbox::HostileTexts::Kind::RightToLeft}) {
        QTest::newRow(qPrintable(sandbox::HostileTexts::kindName(kind)))
            << sandbox::HostileTexts::text(kind);
    }
    QTest::newRow("empty") << QString();
}

}  // namespace testsupport::layoutcheck
