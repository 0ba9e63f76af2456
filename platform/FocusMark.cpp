/*
 * Draws one ring around the control the keyboard is on, for the whole application. An event filter
 * on the application watches keys, clicks and touches to keep m_keyboard, which tells whether the
 * person is moving about by keyboard. Changes of that flag, focus changes and moves of the marked
 * widget lead to place(), which works out the target afresh from the focus widget, then hides the
 * ring or puts it in the target's parent and shows it. Before install() has run, refresh() does
 * nothing and markedWidget() returns null.
 */
#include "platform/FocusMark.h"
#include "platform/AccessibleRole.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QWidget>
#include <algorithm>

#include "platform/AccessibleRole.h"
#include "platform/Color.h"
#include "platform/Editing.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

namespace platform {

namespace {

// The application owns the mark; this pointer turns null when the mark is destroyed, so the static
// calls then find none.
QPointer<FocusMark> g_mark;

constexpr int kRingWidth = 2;
constexpr qreal kRadius = 5;

// The corners the control is drawn with: its own radius property, or else a "border-radius"
// in its own style sheet, so a rounded button styled in place needs no second record of it.
qreal cornerRadius(const QWidget* target) {
    const QVariant corner = target->property(FocusMark::kCornerRadius);
    if (corner.isValid()) {
        return corner.toReal();
    }
    const QString sheet = target->styleSheet();
    if (!sheet.contains(QLatin1String("border-radius"))) {
        return 0;
    }
    // Reads whole pixel values, and the first match counts: "border-radius: 12px" gives 12, while
    // a value in another unit gives 0.
    static const QRegularExpression radius(QStringLiteral(R"(border-radius\s*:\s*(\d+)px)"));
    const QRegularExpressionMatch match = radius.match(sheet);
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

// The ring: drawn over the control, takes no click and no focus.
class FocusRing : public QWidget {
public:
    explicit FocusRing(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("focusMark"));
        accessible::setDecorative(this);  // the focus it marks is told by the control itself
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    void setRadius(qreal radius) {
        if (m_radius != radius) {
            m_radius = radius;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen is centred on its path. In a widget 100 by 40, outer is inset by 1, so its line
        // covers 0 to 2 from the edge; inner lies 2.5 in and its line covers 2 to 3, right against
        // it. The radius stops at half the shorter side: 28 becomes 19 here.
        const QRectF outer = QRectF(rect()).adjusted(kRingWidth / 2.0, kRingWidth / 2.0,
                                                     -kRingWidth / 2.0, -kRingWidth / 2.0);
        const qreal radius = qMin(m_radius, qMin(outer.width(), outer.height()) / 2);
        painter.setPen(QPen(colorFromHex(kFocusMarkColor), kRingWidth));
        painter.drawRoundedRect(outer, radius, radius);
        painter.setPen(QPen(Qt::white, 1));
        const QRectF inner = outer.adjusted(1.5, 1.5, -1.5, -1.5);
        painter.drawRoundedRect(inner, qMax(0.0, radius - 1.5), qMax(0.0, radius - 1.5));
    }

private:
    qreal m_radius = kRadius;
};

// A key that moves the focus or acts on a control, as opposed to typing.
bool isNavigationKey(const QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            // In a field they move the caret or type.
            return !isEditor(QApplication::focusWidget());
        default:
            return false;
    }
}

// A control a person can reach with Tab; not a screen, a page, a pop-up's backdrop or a window.
bool isMarkable(const QWidget* widget) {
    return widget && !widget->isWindow() && widget->parentWidget() &&
           (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() &&
           !qobject_cast<const ViewController*>(widget) && !Window::isOverlay(widget) &&
           !FocusMark::isPage(widget);
}

}  // namespace

FocusMark::FocusMark(QObject* parent) : QObject(parent) {
    connect(qApp, &QApplication::focusChanged, this, [this] { place(); });
}

void FocusMark::install() {
    if (!g_mark && qApp) {
        g_mark = new FocusMark(qApp);
        qApp->installEventFilter(g_mark);
    }
}

bool FocusMark::isPage(const QWidget* widget) {
    const auto* area = qobject_cast<const QScrollArea*>(widget);
    if (!area || !area->widget()) {
        return false;
    }
    // Counts by isVisibleTo(), which also holds while the area itself is not shown yet, so a page
    // is known as one before it comes on screen.
    const QList<QWidget*> inside = area->widget()->findChildren<QWidget*>();
    return std::any_of(inside.cbegin(), inside.cend(), [area](const QWidget* w) {
        return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(area);
    });
}

QWidget* FocusMark::markedWidget() {
    return g_mark && g_mark->m_ring && g_mark->m_ring->isVisible() ? g_mark->m_target.data()
                                                                   : nullptr;
}

void FocusMark::refresh() {
    if (g_mark) {
        g_mark->place();
    }
}

void FocusMark::setKeyboardInUse(bool inUse) {
    if (m_keyboard != inUse) {
        m_keyboard = inUse;
        place();
    }
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            if (isNavigationKey(static_cast<QKeyEvent*>(event))) {
                setKeyboardInUse(true);
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
            setKeyboardInUse(false);
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
        case QEvent::ZOrderChange:
            // The ring is never the target, so the moves and raises that place() makes on it do
            // not lead back here.
            if (watched == m_target) {
                place();
            }
            break;
        default:
            break;
    }
    return false;
}

void FocusMark::place() {
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = m_keyboard && isMarkable(focus) ? focus : nullptr;
    // A list keeps the focus itself while the keyboard walks its rows, so the row's cell becomes
    // the target. Without such a cell the ring goes around the list.
    if (auto* list = qobject_cast<TableView*>(target); list && list->keyboardRowCell()) {
        target = list->keyboardRowCell();
    }
    m_target = target;
    if (!target) {
        if (m_ring) {
            m_ring->hide();
        }
        return;
    }
    QWidget* parent = target->parentWidget();
    QRect area = target->geometry();
    if (const auto* view = qobject_cast<QAbstractItemView*>(target);
        view && view->property(kMarksCurrentItem).toBool()) {
        // visualRect() is in viewport coordinates, so the viewport becomes the ring's parent. The
        // part in sight is kept: an item 40 high at y -10 gets a ring 30 high. With nothing in
        // sight the ring goes around the whole view.
        const QRect item =
            view->visualRect(view->currentIndex()).intersected(view->viewport()->rect());
        if (!item.isEmpty()) {
            parent = view->viewport();
            area = item;
        }
    }
    // The ring is destroyed along with the parent it stands in; the QPointer is then null and a
    // new ring is made.
    if (!m_ring) {
        m_ring = new FocusRing(parent);
    } else if (m_ring->parentWidget() != parent) {
        // setParent() hides the ring, so the show() further down is needed to bring it back.
        m_ring->setParent(parent);
    }
    // A label at x 2 and 60 wide asks for a ring from -2 to 66; the parent's left edge cuts that
    // to 0 to 66.
    const int out = qobject_cast<QLabel*>(target) ? kLabelRingOutset : 0;
    // Around a label as far as its parent reaches: a side cut off would show no line at all.
    m_ring->setGeometry(area.adjusted(-out, -out, out, out).intersected(parent->rect()));
    // kRadius is the least a ring gets: a corner of 2 gives 5, while one of 28 stays 28 until
    // paintEvent() limits it to the ring's size.
    static_cast<FocusRing*>(m_ring.data())
        ->setRadius(out ? kRadius : qMax(kRadius, cornerRadius(target)));
    m_ring->raise();
    m_ring->show();
    m_ring->update();
}

}  // namespace platform
