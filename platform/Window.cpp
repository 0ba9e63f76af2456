#include "platform/Window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSet>
#include <algorithm>

#include "platform/Device.h"
#include "platform/Editing.h"
#include "platform/FocusMark.h"
#include "platform/InputGuard.h"
#include "platform/NativeWindowKeeper.h"
#include "platform/PagingScrollView.h"
#include "platform/PhoneStyle.h"
#include "platform/RetireWidget.h"
#include "platform/TableView.h"
#include "platform/ViewController.h"

namespace platform {

namespace {
const char kKindProperty[] = "platformOverlayKind";
const char kFillProperty[] = "platformOverlayFills";
QPointer<Window> g_key;

// Where the focus was when a pop-up went up, kept on the pop-up itself.
class FocusMemo : public QObject {
public:
    explicit FocusMemo(QObject* overlay) : QObject(overlay) { setObjectName(kName); }
    QPointer<QWidget> before;
    static inline const QString kName = QStringLiteral("platformFocusMemo");
};

// Where the focus of the control it is kept on goes when the control is disabled.
class FocusHeir : public QObject {
public:
    explicit FocusHeir(QObject* control) : QObject(control) { setObjectName(kName); }
    QPointer<QWidget> heir;
    static inline const QString kName = QStringLiteral("platformFocusHeir");
};

// What Escape does on the pop-up it is kept on.
class EscapeAction : public QObject {
public:
    EscapeAction(QObject* overlay, std::function<void()> action)
        : QObject(overlay), run(std::move(action)) {
        setObjectName(kName);
    }
    std::function<void()> run;
    static inline const QString kName = QStringLiteral("platformEscapeAction");
};

FocusMemo* memoOf(const QWidget* overlay) {
    return overlay ? dynamic_cast<FocusMemo*>(
                         overlay->findChild<QObject*>(FocusMemo::kName, Qt::FindDirectChildrenOnly))
                   : nullptr;
}

bool within(const QWidget* widget, const QWidget* area) {
    return widget && area && (widget == area || area->isAncestorOf(widget));
}

// A window or a screen being destroyed: no focus work runs on it.
bool closing(const QObject* object) {
    return object && object->property("platformClosing").toBool();
}

// A child screen on the page its container's paging view is turned to. Such a container may
// not pass its appearance on to its pages: the page shown is on the screen with it.
bool onTurnedPage(const ViewController* screen) {
    const ViewController* parent = screen->parentViewController();
    for (const QWidget* w = screen; parent && w && w != parent; w = w->parentWidget()) {
        if (PagingScrollView::holderOf(w)) {
            return !PagingScrollView::isPageAside(w);
        }
    }
    return false;
}

// Every screen widget lies on is shown or coming (not covered, not leaving), and every page it
// lies on is the one its paging view shows.
bool onShownScreen(const QWidget* widget) {
    const auto away = [](const ViewController* screen) {
        const ViewController::Appearance a = screen->appearance();
        return a == ViewController::Appearance::Disappearing ||
               a == ViewController::Appearance::Disappeared;
    };
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (closing(w) || PagingScrollView::isPageAside(w)) {
            return false;
        }
        if (const auto* screen = qobject_cast<const ViewController*>(w)) {
            // A child screen set into a container that passes no appearance on (a page holding
            // a tab strip, a list screen holding one) is as shown as the container, which the
            // next steps judge.
            const ViewController* parent = screen->parentViewController();
            if (away(screen) && !onTurnedPage(screen) &&
                (!parent || parent->passesAppearanceOn())) {
                return false;
            }
        }
    }
    return true;
}

bool usable(const QWidget* widget, const Window* window) {
    return widget && widget->window() == window && widget->isEnabled() &&
           widget->isVisibleTo(window);
}

// Scrolls each scroll view holding widget so that it is in sight, the innermost first: Tab may
// come into a page from outside it, and a ring on a control scrolled away shows nothing. A list
// counts: a row its edge cuts hands its controls to Tab.
void showInScrollViews(QWidget* widget) {
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(w);
        if (area && area->widget() && area->widget()->isAncestorOf(widget)) {
            area->ensureWidgetVisible(widget);
        } else if (auto* list = qobject_cast<TableView*>(w)) {
            list->scrollToShow(widget);
        }
    }
}

bool fillsWindow(const QWidget* overlay, const Window* window) {
    return overlay->geometry().contains(window->rect());
}

// The overlay of the window that widget lies in.
QWidget* overlayAncestor(QWidget* widget, const Window* window) {
    for (QWidget* w = widget; w && w != window; w = w->parentWidget()) {
        if (w->parentWidget() == window && Window::isOverlay(w)) {
            return w;
        }
    }
    return nullptr;
}

}  // namespace

Window::Window(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Window"));
    setAccessibleName(QStringLiteral("手机屏幕"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    applyScreenSize();
    new NativeWindowKeeper(this);
    if (!g_key) {
        g_key = this;
    }
    InputGuard::install();
    PhoneStyle::install();
    FocusMark::install();
}

Window::~Window() {
    setProperty("platformClosing", true);
    // Children go before QWidget's destructor so their own teardown still sees a Window.
    if (m_root) {
        delete m_root.data();
    }
    qDeleteAll(overlays());
}

Window* Window::keyWindow() {
    if (!g_key) {
        // A window nobody owns lives as long as the process; the static pointer keeps it
        // reachable.
        static Window* fallback = nullptr;
        fallback = new Window();
        g_key = fallback;
    }
    return g_key;
}

void Window::makeKeyAndVisible() {
    g_key = this;
    show();
    // The key window takes the keyboard: without a window manager to activate it, keys typed
    // into the new window would otherwise reach no control until a click.
    activateWindow();
}

void Window::applyScreenSize() {
    const QSize size = Device::screenSize().isValid() ? Device::screenSize() : QSize(375, 667);
    setFixedSize(size);
    layoutContents();
}

void Window::setRootViewController(ViewController* controller) {
    if (controller == m_root) {
        return;
    }
    QPointer<ViewController> old = m_root;
    m_root = controller;
    if (old) {
        old->beginAppearanceTransition(false, false);
    }
    if (controller) {
        controller->setParent(this);
        controller->setGeometry(rect());
        controller->loadViewIfNeeded();
        controller->show();
        moveFocusFrom(old, controller);
        controller->beginAppearanceTransition(true, false);
    }
    restack();
    if (old) {
        old->endAppearanceTransition();
        old->hide();
        old->deleteLater();
    }
    if (controller) {
        controller->endAppearanceTransition();
    }
}

void Window::addOverlay(QWidget* overlay, OverlayKind kind) {
    if (!overlay) {
        return;
    }
    const bool fills = !overlay->testAttribute(Qt::WA_Resized) || overlay->size() == size();
    overlay->setParent(this);
    overlay->setProperty(kKindProperty, int(kind));
    // A mouse event an overlay leaves unhandled stops there: nothing under it sees it.
    overlay->setAttribute(Qt::WA_NoMousePropagation);
    overlay->setProperty(kFillProperty, fills);
    if (fills) {
        overlay->setGeometry(rect());
    }
    overlay->show();
    overlay->raise();
    if (popupLayer().contains(overlay)) {
        // A menu left open would keep the keys meant for the pop-up.
        closeMenus();
        // The pop-up takes the focus once the focus change under way (a field ending, whose end
        // put it up) is over, so that change is whole: a field being entered begins its editing.
        // Meanwhile keys for what lies behind go nowhere anyway.
        QPointer<Window> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self) {
                    self->focusPopup();
                }
            },
            Qt::QueuedConnection);
    }
}

void Window::removeOverlay(QWidget* overlay) {
    if (!overlay || overlay->parentWidget() != this || !isOverlay(overlay)) {
        return;
    }
    const OverlayKind kind = overlayKind(overlay);
    // Hiding a pop-up that holds the focus hands it back (focusNextPrevChild); one that does not
    // passes on where the focus was to those above it.
    overlay->hide();
    restoreFocusAfter(overlay);
    retireWidget(overlay);
    Q_EMIT overlayRemoved(overlay, kind);
}

int Window::removeOverlays(OverlayKinds kinds) {
    const QList<QWidget*> doomed = overlays(kinds);
    for (QWidget* overlay : doomed) {
        removeOverlay(overlay);
    }
    return int(doomed.size());
}

QList<QWidget*> Window::overlays(OverlayKinds kinds) const {
    QList<QWidget*> result;
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && isOverlay(widget) && kinds.testFlag(overlayKind(widget))) {
            result.append(widget);
        }
    }
    return result;
}

bool Window::isOverlay(const QWidget* widget) {
    return widget && widget->property(kKindProperty).isValid();
}

OverlayKind Window::overlayKind(const QWidget* overlay) {
    return overlay ? OverlayKind(overlay->property(kKindProperty).toInt()) : OverlayKind::Other;
}

QList<ViewController*> Window::presentedControllers() const {
    QList<ViewController*> result;
    for (const auto& controller : m_presented) {
        if (controller) {
            result.append(controller);
        }
    }
    return result;
}

void Window::addPresented(ViewController* controller) {
    controller->setParent(this);
    controller->setGeometry(rect());
    m_presented.append(controller);
    controller->show();
    restack();
}

void Window::removePresented(ViewController* controller) {
    m_presented.removeAll(controller);
    if (controller && controller->parentWidget() == this) {
        controller->hide();
        controller->setParent(nullptr);
    }
}

void Window::restack() {
    if (m_root) {
        m_root->lower();
    }
    for (const auto& controller : m_presented) {
        if (controller) {
            controller->raise();
        }
    }
    for (QWidget* overlay : overlays()) {
        overlay->raise();
    }
}

QList<QWidget*> Window::popupLayer() const {
    QList<QWidget*> layer;
    for (QWidget* overlay : overlays()) {
        // A notice or a text HUD lets touches through: it is not a pop-up.
        if (!overlay->isVisibleTo(this) ||
            overlay->testAttribute(Qt::WA_TransparentForMouseEvents) ||
            overlayKind(overlay) == OverlayKind::Notice) {
            continue;
        }
        if (fillsWindow(overlay, this)) {
            layer.clear();  // everything below lies behind it
        }
        layer.append(overlay);
    }
    return layer;
}

bool Window::acceptsInput(const QWidget* widget) const {
    const QList<QWidget*> layer = popupLayer();
    if (layer.isEmpty()) {
        return true;
    }
    // A pop-up holds the whole window, also one that covers only part of it (a sheet without a
    // mask, one still sliding in): what lies beside it is behind it all the same.
    for (const QWidget* overlay : layer) {
        if (within(widget, overlay)) {
            return true;
        }
    }
    return false;
}

ViewController* Window::topScreen() const {
    ViewController* top = nullptr;
    const QList<ViewController*> presented = presentedControllers();
    for (auto it = presented.crbegin(); it != presented.crend() && !top; ++it) {
        if ((*it)->isVisibleTo(this) && onShownScreen(*it)) {
            top = *it;
        }
    }
    if (!top) {
        top = m_root;
    }
    if (closing(this) || closing(top)) {
        return nullptr;
    }
    while (top) {
        ViewController* shown = nullptr;
        for (ViewController* child : top->childViewControllers()) {
            if (onShownScreen(child) && child->isVisibleTo(this)) {
                shown = child;  // the last one: pushed over the others
            }
        }
        if (!shown) {
            break;
        }
        top = shown;
    }
    return top;
}

void Window::moveFocusFrom(QWidget* leaving, QWidget* arriving) {
    if (!leaving || !arriving) {
        return;
    }
    QWidget* window = leaving->window();
    const QPointer<QWidget> focus = window->focusWidget();
    const bool fromLeaving = within(focus, leaving);
    // The screen going out of sight keeps no field in an edit, also when the push or pop came
    // from outside (a quick action, a push's 查看) into an inactive window.
    endEditingWithin(leaving);
    if (fromLeaving && (!within(focus, arriving) || !window->focusWidget())) {
        arriving->setFocus(Qt::OtherFocusReason);
    }
}

void Window::setEscapeAction(QWidget* overlay, std::function<void()> action) {
    if (overlay) {
        delete overlay->findChild<QObject*>(EscapeAction::kName, Qt::FindDirectChildrenOnly);
        new EscapeAction(overlay, std::move(action));
    }
}

// Runs the Escape action kept on overlay; false when it has none.
static bool runEscapeAction(QWidget* overlay) {
    auto* escape = dynamic_cast<EscapeAction*>(
        overlay->findChild<QObject*>(EscapeAction::kName, Qt::FindDirectChildrenOnly));
    if (!escape || !escape->run) {
        return false;
    }
    const std::function<void()> action = escape->run;  // it may delete the overlay
    action();
    return true;
}

bool Window::escapePopup() {
    const QList<QWidget*> layer = popupLayer();
    for (auto it = layer.crbegin(); it != layer.crend(); ++it) {
        if (runEscapeAction(*it)) {
            return true;
        }
    }
    return false;
}

void Window::cancelOverScreens() {
    closeMenus();
    QSet<QWidget*> tried;
    for (int i = 0; i < 100; ++i) {
        const QList<QWidget*> all = overlays();
        QWidget* next = nullptr;
        for (auto it = all.crbegin(); it != all.crend() && !next; ++it) {
            // An alert is a question a person answers: it stays, as a second push's own does.
            if (!tried.contains(*it) && (*it)->isVisibleTo(this) &&
                !(*it)->testAttribute(Qt::WA_TransparentForMouseEvents) &&
                overlayKind(*it) != OverlayKind::Notice && overlayKind(*it) != OverlayKind::Alert) {
                next = *it;
            }
        }
        if (!next) {
            break;
        }
        tried.insert(next);
        if (!runEscapeAction(next)) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(next, &press);
        }
    }
    // The bottom flow still presented goes, and with it any it presents.
    for (ViewController* controller : presentedControllers()) {
        if (controller->presentingViewController()) {
            controller->dismissViewController(true);
            break;
        }
    }
}

void Window::closeMenus() {
    for (int i = 0; i < 100; ++i) {
        QPointer<QWidget> menu = QApplication::activePopupWidget();
        if (!menu) {
            break;
        }
        menu->close();
        if (menu && QApplication::activePopupWidget() == menu) {
            break;  // it refused to close
        }
    }
}

void Window::focusPopup() {
    if (closing(this)) {
        return;
    }
    const QList<QWidget*> layer = popupLayer();
    QWidget* focus = focusWidget();
    if (layer.isEmpty() || acceptsInput(focus)) {
        return;
    }
    QWidget* top = layer.last();
    auto* memo = memoOf(top);
    if (!memo) {
        memo = new FocusMemo(top);
    }
    if (!memo->before) {
        memo->before = focus;
    }
    // A borrowed focus: the field behind neither ends nor begins its editing.
    top->setFocus(Qt::PopupFocusReason);
}

void Window::restoreFocusAfter(QWidget* overlay) {
    if (closing(this)) {
        return;
    }
    FocusMemo* memo = memoOf(overlay);
    QPointer<QWidget> before = memo ? memo->before : nullptr;
    // The pop-ups still up remember where the focus was before this one (a mask under its
    // sheet), unless they know better.
    if (before) {
        for (QWidget* other : popupLayer()) {
            FocusMemo* theirs = memoOf(other);
            if (other == overlay) {
                continue;
            }
            if (!theirs) {
                theirs = new FocusMemo(other);
            }
            if (!theirs->before || within(theirs->before, overlay)) {
                theirs->before = before;
            }
        }
    }
    QWidget* focus = focusWidget();
    if (focus && focus != this && !within(focus, overlay) && focus->isVisibleTo(this)) {
        return;  // the focus is elsewhere already
    }
    if (memo) {
        memo->before = nullptr;
    }
    const QList<QWidget*> layer = popupLayer();
    bool allowed = usable(before, this) && !within(before, overlay);
    if (allowed && !layer.isEmpty()) {
        allowed = acceptsInput(before);
    } else if (allowed) {
        allowed = onShownScreen(before);
    }
    if (allowed) {
        before->setFocus(Qt::PopupFocusReason);
        return;
    }
    // A control disabled meanwhile (a code button its countdown holds) hands the focus on as a
    // focused control being disabled does.
    const bool disabled = before && layer.isEmpty() && !within(before, overlay) &&
                          before->window() == this && !before->isEnabled() &&
                          before->isVisibleTo(this) && onShownScreen(before);
    if (disabled) {
        if (QWidget* next = focusHeirOf(before)) {
            next->setFocus(Qt::TabFocusReason);
            showInScrollViews(next);
            return;
        }
    }
    if (within(focus, overlay) || (focus && !focus->isVisibleTo(this))) {
        settleFocus();
    }
}

void Window::settleFocus() {
    const QList<QWidget*> layer = popupLayer();
    if (!layer.isEmpty()) {
        layer.last()->setFocus(Qt::PopupFocusReason);
    } else if (ViewController* screen = topScreen()) {
        screen->setFocus(Qt::OtherFocusReason);
    } else {
        setFocus(Qt::OtherFocusReason);
    }
}

QList<QWidget*> Window::tabScope(bool* popup) const {
    QList<QWidget*> scope = popupLayer();
    *popup = !scope.isEmpty();
    if (!*popup) {
        const QList<ViewController*> presented = presentedControllers();
        QWidget* top = presented.isEmpty() ? static_cast<QWidget*>(m_root) : presented.last();
        if (top) {
            scope.append(top);
        }
    }
    return scope;
}

bool Window::isTabStop(const QWidget* widget, const QList<QWidget*>& scope, bool popup) const {
    if (!widget || widget == this || !(widget->focusPolicy() & Qt::TabFocus) ||
        !usable(widget, this) || FocusMark::isPage(widget) || (!popup && !onShownScreen(widget))) {
        return false;
    }
    if (const auto* list = qobject_cast<const TableView*>(widget); list && !list->takesTabStop()) {
        return false;
    }
    return std::any_of(scope.cbegin(), scope.cend(),
                       [widget](const QWidget* area) { return within(widget, area); });
}

bool Window::isTabStop(const QWidget* widget) const {
    bool popup = false;
    const QList<QWidget*> scope = tabScope(&popup);
    return isTabStop(widget, scope, popup);
}

bool Window::focusNextPrevChild(bool next) {
    if (closing(this)) {
        return true;
    }
    QWidget* focus = focusWidget();
    if (focus && focus != this && !focus->isVisibleTo(this)) {
        // The focused control is going away: never on to the next field by chance.
        if (QWidget* overlay = overlayAncestor(focus, this)) {
            restoreFocusAfter(overlay);
        } else {
            settleFocus();
        }
        return true;
    }
    if (focus && focus != this && next && !focus->isEnabled()) {
        // Qt asks this of a focused control being disabled.
        if (QWidget* heir = focusHeirOf(focus)) {
            heir->setFocus(Qt::TabFocusReason);
            showInScrollViews(heir);
            return true;
        }
    }
    if (QWidget* w = nextTabStop(focus ? focus : this, next)) {
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        showInScrollViews(w);
        return true;
    }
    if (!popupLayer().isEmpty()) {
        focusPopup();
    }
    return true;
}

void Window::setFocusHeir(QWidget* control, QWidget* heir) {
    if (!control) {
        return;
    }
    auto* holder = control->findChild<FocusHeir*>(FocusHeir::kName, Qt::FindDirectChildrenOnly);
    if (!holder) {
        holder = new FocusHeir(control);
    }
    holder->heir = heir;
}

QWidget* Window::focusHeirOf(QWidget* control) const {
    const auto* holder =
        control->findChild<FocusHeir*>(FocusHeir::kName, Qt::FindDirectChildrenOnly);
    if (holder && holder->heir && isTabStop(holder->heir)) {
        return holder->heir;
    }
    return nextTabStop(control, true);
}

QWidget* Window::nextTabStop(QWidget* start, bool next) const {
    bool popup = false;
    const QList<QWidget*> scope = tabScope(&popup);
    QWidget* w = start;
    for (int i = 0; i < 100000; ++i) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start) {
            break;
        }
        if (isTabStop(w, scope, popup)) {
            return w;
        }
    }
    return nullptr;
}

bool Window::event(QEvent* event) {
    // Qt hands the focus of a window that has none to the first field of its chain when it is
    // activated; here it stays on the window until a person chooses a field. A focus that went
    // away while the window was inactive (a click there pushed a screen) goes to the screen a
    // person sees, not on to a field by chance.
    if (event->type() == QEvent::WindowActivate) {
        QWidget* focus = focusWidget();
        if (!focus) {
            setFocus(Qt::ActiveWindowFocusReason);
        } else if (focus != this && !focus->isVisibleTo(this)) {
            settleFocus();
        }
    }
    return QWidget::event(event);
}

void Window::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutContents();
}

// Also called directly: a hidden widget gets its resize event only when shown.
void Window::layoutContents() {
    if (m_root) {
        m_root->setGeometry(rect());
    }
    for (const auto& controller : m_presented) {
        if (controller) {
            controller->setGeometry(rect());
        }
    }
    for (QWidget* overlay : overlays()) {
        if (overlay->property(kFillProperty).toBool()) {
            overlay->setGeometry(rect());
        }
    }
}

}  // namespace platform
