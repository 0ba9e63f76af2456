#include "platform/FieldHint.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QHideEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QStyle>
#include <QTextEdit>
#include <QtMath>
#include <algorithm>
#include <utility>

#include "platform/AttributedLabel.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/PlaceWatch.h"
#include "platform/PlainLabel.h"
#include "platform/TextLines.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

namespace platform {

namespace {

constexpr int kPadX = 10;
constexpr int kPadY = 6;
constexpr int kClearance = 2;  // points kept between the box and what it must not cover

// The field's layer: its ancestor standing on the window (a screen's root, a pop-up).
QWidget* layerOf(QWidget* field, const QWidget* window) {
    QWidget* level = field;
    while (level->parentWidget() && level->parentWidget() != window) {
        level = level->parentWidget();
    }
    return level;
}

// A pop-up: an overlay of the window smaller than the window.
bool isPopUpBox(const QWidget* layer, const QWidget* window) {
    return Window::isOverlay(layer) && layer->geometry() != window->rect();
}

bool inOverlay(const QWidget* widget, const QWidget* window) {
    for (const QWidget* level = widget; level && level != window; level = level->parentWidget()) {
        if (Window::isOverlay(level)) {
            return true;
        }
    }
    return false;
}

// The text's head that fills room (a long text is measured only that far: a spoilt answer's
// 100,000 characters would take a tenth of a second at every refused key), or the whole text.
QString lineHead(const QFontMetricsF& metrics, const QString& text, int room) {
    // Nearly every character draws at least a point wide: this many fill the room.
    qsizetype head = qMax<qsizetype>(64, room);
    if (head >= text.size()) {
        return text;
    }
    if (text.at(head - 1).isHighSurrogate()) {
        --head;
    }
    const QString start = text.left(head);
    return metrics.horizontalAdvance(start) >= room ? start : text;
}

// Where a label draws its one line across it; the whole label for more lines.
QRect textArea(const QLabel* label) {
    const QString text = label->text();
    if (label->wordWrap() || text.contains(QLatin1Char('\n')) ||
        label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        return label->rect();
    }
    const auto* plain = qobject_cast<const PlainLabel*>(label);
    const int m = label->margin();
    QRect area = label->contentsRect().adjusted(m, m, -m, -m);
    const QFontMetricsF metrics(label->font());
    QString line = lineHead(metrics, text, area.width());
    if (plain && plain->elidesTail()) {
        // Drawn on one line cut with "…" to fit (shownText()): the cut of the head is the cut
        // of the whole.
        line = textlines::oneLine(line, label->font(), area.width());
    }
    const int width = qMin(area.width(), qCeil(metrics.horizontalAdvance(line)) + 1);
    const Qt::Alignment h = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    if (h & Qt::AlignRight) {
        area.setLeft(area.right() + 1 - width);
    } else if (h & Qt::AlignHCenter) {
        area.setLeft(area.left() + (area.width() - width) / 2);
    }
    area.setWidth(width);
    return area;
}

// What a person reads or uses on the widget, in its own coordinates; empty for a container, a
// picture or a button that is only a tap area over a row (what it holds is judged itself).
QRect readOrUsed(const QWidget* widget) {
    if (qobject_cast<const QAbstractButton*>(widget)) {
        const auto* push = qobject_cast<const QPushButton*>(widget);
        const bool tapArea =
            push && push->isFlat() && push->text().isEmpty() && push->icon().isNull();
        return tapArea ? QRect() : widget->rect();
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text().trimmed().isEmpty() ? QRect() : textArea(label);
    }
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
        qobject_cast<const QPlainTextEdit*>(widget) ||
        qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget) ||
        qobject_cast<const AttributedLabel*>(widget) ||
        qobject_cast<const KeyboardAccessoryBar*>(widget)) {
        return widget->rect();
    }
    return {};
}

// area of widget, in the window's coordinates, cut by its parents' edges (a scroll area's view).
QRect seenPart(const QWidget* widget, QRect area, const QWidget* window) {
    for (const QWidget* level = widget; level != window && level->parentWidget();
         level = level->parentWidget()) {
        area.translate(level->pos());
        area = area.intersected(level->parentWidget()->rect());
    }
    return area;
}

// Where the field's text begins (at) on the window: a form field's icon margin left out.
int textStart(const QWidget* field, const QRect& at) {
    const auto* line = qobject_cast<const QLineEdit*>(field);
    return line && !(line->alignment() & (Qt::AlignRight | Qt::AlignHCenter))
               ? at.left() + line->textMargins().left()
               : at.left();
}

// A scroll area's content, which grows with what moves down in it.
bool isScrollContent(const QWidget* widget) {
    const QWidget* viewport = widget->parentWidget();
    const auto* area =
        qobject_cast<const QScrollArea*>(viewport ? viewport->parentWidget() : nullptr);
    return area && area->widget() == widget;
}

// A list's view, whose rows the list places itself.
bool isListViewport(const QWidget* widget) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
    return area && area->viewport() == widget && !qobject_cast<const QScrollArea*>(area);
}

}  // namespace

FieldHint::FieldHint(QWidget* field)
    : m_field(field),
      m_label(new PlainLabel(this)),
      m_placeWatch(new PlaceWatch(
          [this] {
              if (isVisible()) {
                  place(false);
              }
          },
          this)) {
    setObjectName(QStringLiteral("fieldHint"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    m_label->setObjectName(QStringLiteral("fieldHintText"));
    m_label->setFont(PlainLabel::fontNamed(QStringLiteral("Helvetica-light"), 13));
    m_label->setTextColor(Qt::white);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

FieldHint::~FieldHint() {
    if (m_shown && m_field) {
        m_field->setAccessibleDescription(m_fieldDescription);
    }
}

QString FieldHint::text() const {
    return m_label->text();
}

void FieldHint::showText(const QString& text) {
    if (!m_field) {
        return;
    }
    const bool changed = !m_shown || text != m_label->text();
    QWidget* window = m_field->window();
    if (!changed && isVisible() && parentWidget() == window && m_placeWatch->widget() == m_field) {
        // The same refusal again (the keys of a burst, an input method's characters one by
        // one): it already says so where it stands, and the watch moves it with the field. A
        // key costs what a key costs: no walk over the window, no text measured again.
        if (m_field->accessibleDescription() != text) {
            m_field->setAccessibleDescription(text);
        }
        raise();
        return;
    }
    m_label->setText(text);
    setAccessibleName(text);
    if (!m_shown) {
        m_fieldDescription = m_field->accessibleDescription();
    }
    m_field->setAccessibleDescription(text);
    m_shown = true;
    if (parentWidget() != window) {
        closeRoom();
        if (auto* platformWindow = qobject_cast<Window*>(window)) {
            resize(1, 1);  // an overlay with a size of its own keeps it
            platformWindow->addOverlay(this, OverlayKind::Notice);
        } else {
            setParent(window);
        }
    }
    m_placeWatch->watch(m_field);
    place(changed || isHidden());
    show();
    raise();
    if (changed) {
        QAccessibleEvent alert(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

void FieldHint::setFieldDescription(const QString& description) {
    if (m_shown) {
        m_fieldDescription = description;
    } else if (m_field) {
        m_field->setAccessibleDescription(description);
    }
}

void FieldHint::dismiss() {
    if (!m_shown) {
        return;
    }
    m_shown = false;
    m_placeWatch->watch(nullptr);
    hide();
    closeRoom();
    if (m_field) {
        m_field->setAccessibleDescription(m_fieldDescription);
    }
}

// Taken off the window by someone else (an overlay sweep): what it moved goes back. A hint
// hidden with its window (minimised) keeps its room for when the window comes back.
void FieldHint::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (isHidden()) {
        m_placeWatch->watch(nullptr);
        closeRoom();
    }
}

// The box for its text, as wide as the text needs and never wider than bounds.
QSize FieldHint::layOutText(const QRect& bounds) {
    const int maxWidth = qMax(40, bounds.width() - 2 * kGap);
    m_label->setMaximumWidth(maxWidth - 2 * kPadX);
    m_label->setWordWrap(false);
    QSize text = m_label->sizeHint();
    if (text.width() > maxWidth - 2 * kPadX) {
        m_label->setWordWrap(true);
        text = QSize(maxWidth - 2 * kPadX, m_label->heightForWidth(maxWidth - 2 * kPadX));
    }
    m_label->resize(text);
    return {text.width() + 2 * kPadX, text.height() + 2 * kPadY};
}

FieldHint::Surroundings FieldHint::surroundings(QWidget* layer) const {
    QWidget* window = parentWidget();
    Surroundings around;
    around.bounds =
        layer != m_field && isPopUpBox(layer, window) ? layer->geometry() : window->rect();
    around.keyboardTop = window->height() - KeyboardAccessoryBar::Height;
    QWidget* container = layer == m_field ? window : layer;
    QList<QWidget*> widgets = container->findChildren<QWidget*>();
    if (container != window) {
        // The keyboard bar stands on the window while a field edits.
        for (QObject* child : window->children()) {
            if (auto* bar = qobject_cast<KeyboardAccessoryBar*>(child)) {
                widgets.append(bar);
            }
        }
    }
    for (QWidget* widget : std::as_const(widgets)) {
        if (!widget->isVisible() || widget->isWindow() || widget == m_field ||
            widget->isAncestorOf(m_field) || m_field->isAncestorOf(widget) ||
            (container == window && inOverlay(widget, window))) {
            continue;
        }
        const QRect area = readOrUsed(widget);
        if (!area.isEmpty()) {
            const QRect seen = seenPart(widget, area, window);
            if (!seen.isEmpty()) {
                around.taken.append(seen);
            }
        }
    }
    return around;
}

// The first place next to the field that covers nothing: under it (in line with its text, then
// at its right end), above it, beside it. A null rectangle when there is none.
QRect FieldHint::freeSpot(const QSize& box, const Surroundings& around) const {
    QWidget* window = parentWidget();
    const QRect field(m_field->mapTo(window, QPoint(0, 0)), m_field->size());
    const int textLeft = textStart(m_field, field);
    const auto* line = qobject_cast<const QLineEdit*>(m_field.data());
    const bool rightAligned = line && line->alignment() & Qt::AlignRight;
    const int rightEnd = field.right() + 1 - box.width();
    const int under = field.bottom() + 1 + kGap;
    const int above = field.top() - kGap - box.height();
    const int middle = field.center().y() - box.height() / 2;
    const int first = rightAligned ? rightEnd : textLeft;
    const int second = rightAligned ? textLeft : rightEnd;
    const QRect inside = around.bounds.adjusted(kGap, 0, -kGap, 0);
    const auto lined = [&](int x, int y) {
        const int right = qMax(inside.left(), inside.right() + 1 - box.width());
        return QRect(qBound(inside.left(), x, right), y, box.width(), box.height());
    };
    const QList<QRect> spots{lined(first, under),
                             lined(second, under),
                             lined(first, above),
                             lined(second, above),
                             QRect(QPoint(field.right() + 1 + kGap, middle), box),
                             QRect(QPoint(field.left() - kGap - box.width(), middle), box)};
    const bool keyboardBelow = field.bottom() < around.keyboardTop;
    for (const QRect& spot : spots) {
        if (!inside.contains(spot) || spot.intersects(field) ||
            (keyboardBelow && spot.bottom() >= around.keyboardTop)) {
            continue;
        }
        const QRect clear = spot.adjusted(-kClearance, -kClearance, kClearance, kClearance);
        const bool covers = std::any_of(around.taken.cbegin(), around.taken.cend(),
                                        [&clear](const QRect& t) { return t.intersects(clear); });
        if (!covers) {
            return spot;
        }
    }
    return {};
}

// Room under the field for the box: what lies below the field moves down, and each block that
// holds the field grows as far as what it holds now reaches lower, so nothing is cut by a block
// that kept its height: its own parent then moves what lies below the block, up to the field's
// screen or pop-up. A pop-up and a scroll area's content grow; a screen keeps its size. A block
// placed by a layout keeps the size the layout gives it. False when no room can be had that way
// (the box would reach the keyboard).
bool FieldHint::openRoom(const QSize& box, const Surroundings& around, QWidget* layer) {
    QWidget* window = parentWidget();
    const QRect field(m_field->mapTo(window, QPoint(0, 0)), m_field->size());
    const int need = kGap + box.height() + kGap;
    int next = around.bounds.bottom() + 1;  // where what lies below the field begins
    for (const QRect& taken : around.taken) {
        if (taken.top() > field.bottom()) {
            next = qMin(next, taken.top());
        }
    }
    const int height = need - (next - field.bottom() - 1);
    // A field at the window's foot (a chat's) has no room under it for the whole box.
    if (height <= 0 || layer == m_field || field.bottom() + need > window->height() ||
        (field.bottom() < around.keyboardTop && field.bottom() + need >= around.keyboardTop)) {
        return false;
    }
    m_roomHeight = height;
    int shift = height;  // how far the level's lower edge went down: the room, or its growth
    int levelGrowth = 0;
    for (QWidget* level = m_field; shift > 0 && level != layer && level->parentWidget();) {
        QWidget* parent = level->parentWidget();
        if (isListViewport(parent)) {
            break;
        }
        RoomLevel room;
        room.parent = parent;
        room.parentClass = parent->metaObject();
        room.shift = shift;
        // Where the level ended before; how low what the parent shows reaches, before and once
        // the room is open.
        const int levelEnd = level->geometry().bottom() + 1 - levelGrowth;
        int reached = levelEnd;
        int reaches = reached + shift;
        QList<std::pair<QWidget*, QPoint>> below;
        for (QObject* child : parent->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (!widget || widget == level || widget->isWindow() ||
                qobject_cast<KeyboardAccessoryBar*>(widget)) {
                continue;
            }
            const bool moves = !(parent->layout() && parent->layout()->indexOf(widget) >= 0) &&
                               widget->y() >= levelEnd;
            if (moves) {
                below.append({widget, widget->pos()});
            }
            if (!widget->isHidden()) {
                const int bottom = widget->geometry().bottom() + 1;
                reached = qMax(reached, bottom);
                reaches = qMax(reaches, bottom + (moves ? shift : 0));
            }
        }
        const bool laidOut =
            parent->layout() || (parent->parentWidget() && parent->parentWidget()->layout() &&
                                 parent->parentWidget()->layout()->indexOf(parent) >= 0);
        const bool last =
            parent == layer || qobject_cast<ViewController*>(parent) || isScrollContent(parent);
        const bool grows = parent == layer ? isPopUpBox(layer, window)
                                           : !laidOut && !qobject_cast<ViewController*>(parent);
        if (grows) {
            room.grownBy = qMax(0, reaches - reached);
            parent->resize(parent->width(), parent->height() + room.grownBy);
        }
        for (const auto& [widget, was] : below) {
            // One its parent placed anew for the grown size stays where that put it.
            if (widget->pos() == was) {
                widget->move(was + QPoint(0, shift));
                room.moved.append({widget, widget->pos()});
            }
        }
        m_room.append(room);
        if (last) {
            break;
        }
        // What lies below this block moves as far as the block grew (a block placed by a layout
        // keeps its size: what lies below it moves by the whole room).
        if (grows) {
            shift = room.grownBy;
        }
        levelGrowth = room.grownBy;
        level = parent;
    }
    return true;
}

// Everything the room moved goes back where it was, unless it has been placed anew since. A
// parent being destroyed (its class is no longer its own) is left alone with its children.
void FieldHint::closeRoom() {
    m_roomHeight = 0;
    const QList<RoomLevel> levels = std::exchange(m_room, {});
    for (auto level = levels.crbegin(); level != levels.crend(); ++level) {
        QWidget* parent = level->parent;
        if (!parent || parent->metaObject() != level->parentClass) {
            continue;
        }
        for (const auto& [widget, put] : level->moved) {
            if (widget && widget->pos() == put) {
                widget->move(put - QPoint(0, level->shift));
            }
        }
        if (level->grownBy > 0) {
            parent->resize(parent->width(), parent->height() - level->grownBy);
        }
    }
}

void FieldHint::place(bool fresh) {
    QWidget* window = parentWidget();
    if (m_placing || !m_field || !window) {
        return;
    }
    const QScopedValueRollback<bool> placing(m_placing, true);
    if (fresh) {
        closeRoom();
    }
    QWidget* layer = layerOf(m_field, window);
    const Surroundings around = surroundings(layer);
    const QSize box = layOutText(around.bounds);
    const QRect field(m_field->mapTo(window, QPoint(0, 0)), m_field->size());
    QRect spot;
    if (m_roomHeight == 0) {
        spot = freeSpot(box, around);
    }
    if (spot.isNull() && (m_roomHeight > 0 || openRoom(box, around, layer))) {
        const QRect inside = around.bounds.adjusted(kGap, 0, -kGap, 0);
        const int x = qBound(inside.left(), textStart(m_field, field),
                             qMax(inside.left(), inside.right() + 1 - box.width()));
        spot = QRect(QPoint(x, field.bottom() + 1 + kGap), box);
    }
    if (spot.isNull()) {
        // Nowhere free: under the field, or above it (and above the keyboard bar standing right
        // over it) when the keyboard is there, so the box shows whole.
        const int x = qBound(kGap, field.left(), qMax(kGap, window->width() - box.width() - kGap));
        int y = field.bottom() + 1 + kGap;
        if (y + box.height() > around.keyboardTop) {
            int above = field.top();
            for (QObject* child : window->children()) {
                const auto* bar = qobject_cast<KeyboardAccessoryBar*>(child);
                if (bar && bar->isVisible() && bar->geometry().bottom() < field.top() &&
                    bar->geometry().bottom() >= field.top() - KeyboardAccessoryBar::Height) {
                    above = qMin(above, bar->y());
                }
            }
            y = qMax(0, above - kGap - box.height());
        }
        spot = QRect(QPoint(x, y), box);
    }
    setGeometry(spot);
    m_label->move(kPadX, kPadY);
}

void FieldHint::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 191));  // a text HUD's box: black at 75 %
    painter.drawRoundedRect(rect(), 6, 6);
}

}  // namespace platform
