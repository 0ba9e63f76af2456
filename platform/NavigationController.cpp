/*
 * Keeps a stack of child screens in guarded pointers and shows the last live one below the bar. A
 * push or pop changes the stack, the bar and the appearance state at once and emits
 * stackChanged(); only the slide and the clean-up after it run later, in the callbacks given to
 * Animation::run(). Between the two, m_transitioning refuses further pushes and pops and the
 * shield covers the controller, until endTransition() is called with the latest serial.
 * setViewControllers() does the same work in one go, without a slide. Screens that left the stack
 * end in discard().
 */
#include "platform/NavigationController.h"

#include <QResizeEvent>

#include "platform/Animation.h"
#include "platform/InputShield.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationItem.h"
#include "platform/Window.h"

namespace platform {

// The creation order sets the stacking of the siblings: content lowest, the bar above it, the
// shield last.
NavigationController::NavigationController(ViewController* root, QWidget* parent)
    : ViewController(parent) {
    setObjectName(QStringLiteral("NavigationController"));
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("navigationContent"));
    m_bar = new NavigationBar(this);
    m_shield = new InputShield(this);
    connect(m_bar, &NavigationBar::backRequested, this, [this]() { popViewController(true); });
    if (root) {
        adoptChild(root);
        m_stack.append(root);
        root->show();
    }
    layoutChildren();
    updateBar();
}

// The controller parent is this object but the widget parent is m_content, so screens are clipped
// to the area below the bar. QWidget::setParent() leaves the widget hidden, so callers must show
// it.
void NavigationController::adoptChild(ViewController* controller) {
    addChildViewController(controller);
    controller->setParent(m_content);
    controller->setGeometry(m_content->rect());
}

// An entry turns null when its screen is destroyed elsewhere, so positions in this list match
// m_stack only once the nulls are removed there.
QList<ViewController*> NavigationController::viewControllers() const {
    QList<ViewController*> result;
    for (const auto& controller : m_stack) {
        if (controller) {
            result.append(controller);
        }
    }
    return result;
}

ViewController* NavigationController::topViewController() const {
    const QList<ViewController*> stack = viewControllers();
    return stack.isEmpty() ? nullptr : stack.last();
}

QList<ViewController*> NavigationController::visibleChildViewControllers() const {
    ViewController* top = topViewController();
    return top ? QList<ViewController*>{top} : QList<ViewController*>{};
}

quint64 NavigationController::beginTransition() {
    m_transitioning = true;
    m_shield->cover();
    // The serial tells overlapping transitions apart: if holdTransition() starts number 6 while
    // the slide of number 5 still runs, the end of 5 is ignored and the stack stays locked until 6
    // ends.
    return ++m_transitionSerial;
}

void NavigationController::endTransition(quint64 serial) {
    if (serial == m_transitionSerial) {
        m_transitioning = false;
        m_shield->uncover();
    }
}

void NavigationController::holdTransition(int durationMs) {
    const quint64 serial = beginTransition();
    QPointer<NavigationController> self(this);
    // There is nothing to move, so the step callback is empty and only the end matters. The
    // guarded pointer covers a controller destroyed before then.
    Animation::run(durationMs, this, {}, [self, serial]() {
        if (self) {
            self->endTransition(serial);
        }
    });
}

void NavigationController::pushViewController(ViewController* controller, bool animated) {
    // A screen that already belongs to a stack or another parent is refused and left untouched;
    // only the refusal below, during a transition, deletes one.
    if (!controller || controller == this || viewControllers().contains(controller) ||
        controller->parentViewController()) {
        return;
    }
    if (m_transitioning) {
        // The stack would have owned it; nobody else holds it now.
        if (!controller->parentWidget()) {
            controller->deleteLater();
        }
        return;
    }
    // Read before the append, after which topViewController() would return the new screen.
    QPointer<ViewController> old = topViewController();
    // The control that pushed keeps no focus, and none travels into the new screen's fields.
    Window::moveFocusFrom(old, this);
    adoptChild(controller);
    m_stack.append(controller);
    controller->loadViewIfNeeded();
    controller->show();
    controller->raise();
    // Remembered for the end callback, so that each begin call gets its matching end even if the
    // controller goes on or off screen during the slide.
    const bool onScreen = isOnScreen();
    if (onScreen) {
        if (old) {
            old->beginAppearanceTransition(false, animated);
        }
        controller->beginAppearanceTransition(true, animated);
    }
    updateBar();
    Q_EMIT stackChanged();

    QPointer<ViewController> pushed(controller);
    QPointer<NavigationController> self(this);
    const quint64 serial = beginTransition();
    const int width = m_content->width();
    Animation::run(
        animated ? Animation::kDefaultDurationMs : 0, this,
        [pushed, width](qreal progress) {
            if (pushed) {
                // Slides in from the right edge: with a width of 400, progress 0.25 puts the
                // screen at x = 300 and progress 1 at 0.
                pushed->move(int(width * (1.0 - progress)), 0);
            }
        },
        [self, serial, old, pushed, onScreen]() {
            // Unlocks before the appearance calls below, so a push or pop made from them is not
            // refused on account of this transition.
            if (self) {
                self->endTransition(serial);
            }
            // If the pushed screen died during the slide, the old one stays visible, as nothing
            // covers it.
            if (old && pushed) {
                old->hide();
            }
            if (onScreen) {
                if (old) {
                    old->endAppearanceTransition();
                }
                if (pushed) {
                    pushed->endAppearanceTransition();
                }
            }
        });
}

ViewController* NavigationController::popViewController(bool animated) {
    // The index names the screen to keep on top: with three live screens it is 1 and one screen
    // leaves; with only the root it is -1 and nothing happens.
    const QList<ViewController*> popped = popToViewController(int(m_stack.size()) - 2, animated);
    return popped.isEmpty() ? nullptr : popped.last();
}

QList<ViewController*> NavigationController::popToRootViewController(bool animated) {
    return popToViewController(0, animated);
}

QList<ViewController*> NavigationController::popToViewController(ViewController* controller,
                                                                 bool animated) {
    // A controller that is not in the stack gives index -1, which the overload refuses.
    return popToViewController(int(viewControllers().indexOf(controller)), animated);
}

QList<ViewController*> NavigationController::popToViewController(int index, bool animated) {
    // Nulls go first, so that the index counts live screens and the entries used below can be
    // dereferenced.
    m_stack.removeAll(nullptr);
    if (index < 0 || index >= m_stack.size() - 1 || m_transitioning) {
        return {};
    }
    // With the stack A, B, C, D and index 1, C and D are removed and A, B remain; B is the new top
    // and D slides away. C gets no appearance calls, as it was not the top.
    QList<QPointer<ViewController>> removed = m_stack.mid(index + 1);
    m_stack.resize(index + 1);
    QPointer<ViewController> newTop = m_stack.last();
    QPointer<ViewController> oldTop = removed.last();
    for (const auto& leaving : removed) {
        Window::moveFocusFrom(leaving, newTop);
    }
    newTop->setGeometry(m_content->rect());
    newTop->show();
    // The new top must lie beneath the leaving screen, which uncovers it while sliding off to the
    // right.
    newTop->stackUnder(oldTop);
    const bool onScreen = isOnScreen();
    if (onScreen) {
        oldTop->beginAppearanceTransition(false, animated);
        newTop->beginAppearanceTransition(true, animated);
    }
    updateBar();
    Q_EMIT stackChanged();

    // Raw pointers for the caller, bottom to top. They stay usable only until the end callback has
    // discarded the screens.
    QList<ViewController*> result;
    for (const auto& controller : removed) {
        result.append(controller);
    }
    const int width = m_content->width();
    QPointer<NavigationController> self(this);
    const quint64 serial = beginTransition();
    Animation::run(
        animated ? Animation::kDefaultDurationMs : 0, this,
        [oldTop, width](qreal progress) {
            if (oldTop) {
                oldTop->move(int(width * progress), 0);
            }
        },
        [self, serial, removed, newTop, oldTop, onScreen]() {
            if (self) {
                self->endTransition(serial);
            }
            if (onScreen) {
                if (oldTop) {
                    oldTop->endAppearanceTransition();
                }
                if (newTop) {
                    newTop->endAppearanceTransition();
                }
            }
            // Comes last, since the appearance calls above still need the old top.
            if (self) {
                self->discard(removed);
            }
        });
    return result;
}

void NavigationController::discard(const QList<QPointer<ViewController>>& controllers) {
    for (const auto& controller : controllers) {
        // setViewControllers() passes its whole former stack, so screens that were kept must be
        // skipped: going from A, B to A, C deletes only B.
        if (!controller || viewControllers().contains(controller)) {
            continue;
        }
        controller->hide();
        controller->removeFromParentViewController();
        controller->setParent(nullptr);
        // Deferred deletion lets a screen's own code, which may have started the pop, return
        // first.
        controller->deleteLater();
    }
}

void NavigationController::setViewControllers(const QList<ViewController*>& controllers) {
    QList<QPointer<ViewController>> old = m_stack;
    QPointer<ViewController> oldTop = topViewController();
    m_stack.clear();
    for (ViewController* controller : controllers) {
        // m_stack was emptied above and is being refilled, so this drops nulls and repeats within
        // the new list, not screens kept from the old one.
        if (!controller || viewControllers().contains(controller)) {
            continue;
        }
        if (controller->parentViewController() != this) {
            adoptChild(controller);
        }
        m_stack.append(controller);
    }
    ViewController* newTop = topViewController();
    // If the same screen stays on top, it neither leaves nor appears, so it gets no appearance
    // calls.
    const bool onScreen = isOnScreen() && newTop != oldTop;
    if (onScreen) {
        if (oldTop) {
            oldTop->beginAppearanceTransition(false, false);
        }
        if (newTop) {
            newTop->beginAppearanceTransition(true, false);
        }
    }
    for (ViewController* controller : viewControllers()) {
        controller->setVisible(controller == newTop);
    }
    layoutChildren();
    updateBar();
    Q_EMIT stackChanged();
    if (onScreen) {
        if (oldTop) {
            oldTop->endAppearanceTransition();
        }
        if (newTop) {
            newTop->endAppearanceTransition();
        }
    }
    // The old top must outlive its endAppearanceTransition() call, so deletion waits until here.
    discard(old);
}

void NavigationController::updateBar() {
    const QList<ViewController*> stack = viewControllers();
    ViewController* top = stack.isEmpty() ? nullptr : stack.last();
    // The back button takes its text from the screen directly under the top; with fewer than two
    // screens there is none.
    ViewController* back = stack.size() > 1 ? stack[stack.size() - 2] : nullptr;
    m_bar->setItems(top ? top->navigationItem() : nullptr, back ? back->navigationItem() : nullptr);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    if (hidden == m_barHidden) {
        return;
    }
    m_barHidden = hidden;
    if (!hidden) {
        m_bar->show();
        m_bar->raise();
    }
    // The content takes its final size at once; only the bar itself is animated.
    layoutChildren();
    QPointer<NavigationBar> bar(m_bar);
    Animation::run(
        animated ? Animation::kDefaultDurationMs / 2 : 0, this,
        [bar, hidden](qreal progress) {
            if (bar) {
                // The visible share of the bar: when hiding, progress 0.25 gives 0.75, so a
                // quarter of its height is above the edge.
                const qreal shown = hidden ? 1.0 - progress : progress;
                bar->move(0, int(-NavigationBar::kHeight * (1.0 - shown)));
            }
        },
        [self = QPointer<NavigationController>(this)]() {
            if (self) {
                // Reads the current flag, not the captured one, so if the bar was toggled again
                // during the slide, the latest request wins.
                self->m_bar->setVisible(!self->m_barHidden);
                self->m_bar->move(0, 0);
            }
        });
}

QRect NavigationController::contentRect() const {
    const int top = m_barHidden ? 0 : NavigationBar::kHeight;
    // A controller lower than the bar gets an empty content area instead of a negative height.
    return QRect(0, top, width(), qMax(0, height() - top));
}

void NavigationController::layoutChildren() {
    m_bar->resize(width(), NavigationBar::kHeight);
    m_content->setGeometry(contentRect());
    // Covered screens are resized too, so they already fit when a pop reveals them.
    for (ViewController* controller : viewControllers()) {
        controller->setGeometry(m_content->rect());
    }
}

void NavigationController::resizeEvent(QResizeEvent* event) {
    ViewController::resizeEvent(event);
    layoutChildren();
}

}  // namespace platform
