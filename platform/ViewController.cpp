/*
 * Runs the life of a screen: building its views late, linking parents and children, presenting
 * over the window and stepping through the four appearance states. Presentation is recorded on the
 * roots of containment trees, whose m_presented and m_presenting point at each other. Presenting
 * and dismissing begin the transitions, slide the upper screen with Animation::run() and end the
 * transitions in its finish callback. Begin and end calls travel down to the visible children, and
 * a begin needs a later end to settle the state.
 */
#include "platform/ViewController.h"

#include "platform/Animation.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/PageAccessible.h"
#include "platform/TabBarController.h"
#include "platform/TabBarItem.h"
#include "platform/Window.h"

namespace platform {

ViewController::ViewController(QWidget* parent) : QWidget(parent) {
    installPageAccessibility();
    // A child widget does not paint a background of its own by default, so without the fill a
    // screen sliding over another would let it show through.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

ViewController::~ViewController() {
    // The window's focus handling leaves a screen that is going alone.
    setProperty("platformClosing", true);
    // A flow presented by this controller cannot outlive it on screen.
    if (m_presented) {
        ViewController* presented = m_presented;
        // The back link is cut first, because the presented screen is deleted later from the event
        // loop and its destructor would otherwise look for its presenter.
        presented->m_presenting = nullptr;
        if (Window* window = qobject_cast<Window*>(presented->parentWidget())) {
            window->removePresented(presented);
        }
        presented->deleteLater();
    }
    // Reached when a screen is deleted without being dismissed. The presenter must be released,
    // since presentViewController() refuses as long as m_presented is set.
    if (m_presenting && m_presenting->m_presented == this) {
        m_presenting->m_presented = nullptr;
        setCoveredForReader(m_presenting, false);
    }
}

void ViewController::setTitle(const QString& title) {
    m_title = title;
    // navigationItem() creates the item if there is none yet, so setting a title is enough to
    // bring it into being.
    navigationItem()->setTitle(title);
    Q_EMIT titleChanged(title);
}

NavigationItem* ViewController::navigationItem() {
    if (!m_navigationItem) {
        m_navigationItem = new NavigationItem(this);
        m_navigationItem->setTitle(m_title);
    }
    return m_navigationItem;
}

TabBarItem* ViewController::tabBarItem() {
    if (!m_tabBarItem) {
        // Takes the title held at the first request; setTitle() itself does not update this item
        // later.
        m_tabBarItem = new TabBarItem(m_title, QIcon(), 0, this);
    }
    return m_tabBarItem;
}

void ViewController::loadViewIfNeeded() {
    // m_loading stops a second run when viewDidLoad() does something that leads back here.
    // isViewLoaded() stays false until viewDidLoad() has returned.
    if (m_viewLoaded || m_loading) {
        return;
    }
    m_loading = true;
    viewDidLoad();
    m_loading = false;
    m_viewLoaded = true;
}

void ViewController::showEvent(QShowEvent* event) {
    if (!m_viewLoaded) {
        loadViewIfNeeded();
        // Qt shows a widget's children before its show event, so views built here would stay
        // hidden; show those that nobody hid on purpose.
        for (QWidget* child : findChildren<QWidget*>()) {
            // Qt sets ExplicitShowHide on a widget when show() or hide() is called on it, so a
            // view hidden in viewDidLoad() stays hidden. Child windows such as dialogs are left
            // out, or they would pop up with the screen.
            if (!child->isWindow() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
                child->show();
            }
        }
    }
    QWidget::showEvent(event);
}

QList<ViewController*> ViewController::childViewControllers() const {
    QList<ViewController*> result;
    for (const auto& child : m_children) {
        // A deleted child leaves a null QPointer in the list, which is skipped here rather than
        // removed.
        if (child) {
            result.append(child);
        }
    }
    return result;
}

void ViewController::addChildViewController(ViewController* child) {
    if (!child || child == this || child->m_parentController == this) {
        return;
    }
    // Leaving the former parent first keeps a child in one list at a time. Only the containment
    // links change here, not the QWidget parent.
    child->removeFromParentViewController();
    child->m_parentController = this;
    m_children.append(child);
}

void ViewController::removeFromParentViewController() {
    if (m_parentController) {
        m_parentController->m_children.removeAll(this);
        m_parentController = nullptr;
    }
}

NavigationController* ViewController::navigationController() const {
    // The search starts at the parent, so a navigation controller does not find itself, and the
    // nearest one wins when they are nested.
    for (ViewController* up = m_parentController; up; up = up->m_parentController) {
        if (auto* nav = qobject_cast<NavigationController*>(up)) {
            return nav;
        }
    }
    return nullptr;
}

TabBarController* ViewController::tabBarController() const {
    for (ViewController* up = m_parentController; up; up = up->m_parentController) {
        if (auto* tabs = qobject_cast<TabBarController*>(up)) {
            return tabs;
        }
    }
    return nullptr;
}

ViewController* ViewController::containmentRoot() const {
    // The walk may end at this very object, and presentation has to change the root it gets, hence
    // the cast.
    auto* root = const_cast<ViewController*>(this);
    while (root->m_parentController) {
        root = root->m_parentController;
    }
    return root;
}

Window* ViewController::hostWindow() const {
    // Only the root of the containment is looked up in a window; a root that is not directly in
    // one falls back to the key window.
    if (auto* window = qobject_cast<Window*>(containmentRoot()->parentWidget())) {
        return window;
    }
    return Window::keyWindow();
}

ViewController* ViewController::presentedViewController() const {
    return containmentRoot()->m_presented;
}

ViewController* ViewController::presentingViewController() const {
    return containmentRoot()->m_presenting;
}

bool ViewController::presentViewController(ViewController* controller, bool animated,
                                           std::function<void()> completion) {
    ViewController* presenter = containmentRoot();
    // Each root can present one screen and be presented by one. A controller inside a container is
    // refused too, since presentation links belong to roots.
    if (!controller || presenter->m_presented || controller->m_presenting ||
        controller->m_parentController || controller == presenter) {
        return false;
    }
    Window* window = hostWindow();
    presenter->m_presented = controller;
    controller->m_presenting = presenter;
    // Noted before any transition changes the state, so that the finish callback ends the
    // presenter's transition only if one was begun here.
    const bool presenterShown = presenter->m_appearance == Appearance::Appeared ||
                                presenter->m_appearance == Appearance::Appearing;

    controller->loadViewIfNeeded();
    window->addPresented(controller);
    // Nothing on the presenting screens keeps the focus, and none travels into the new one.
    Window::moveFocusFrom(presenter, controller);
    controller->move(0, window->height());  // rises from the bottom edge
    if (presenterShown) {
        presenter->beginAppearanceTransition(false, animated);
    }
    controller->beginAppearanceTransition(true, animated);
    const int height = window->height();
    // Either screen may be deleted while the slide runs; the callbacks then find a null pointer
    // instead of a dangling one.
    QPointer<ViewController> presented(controller);
    QPointer<ViewController> presenting(presenter);
    Animation::run(
        animated ? Animation::kDefaultDurationMs : 0, controller,
        [presented, height](qreal progress) {
            if (presented) {
                // With a height of 800 the top edge goes from 800 at progress 0 through 600 at
                // 0.25 to 0 at 1.
                presented->move(0, int(height * (1.0 - progress)));
            }
        },
        [presented, presenting, presenterShown, completion]() {
            if (presenterShown && presenting) {
                presenting->endAppearanceTransition();
            }
            // Out of sight under the presented screen, the presenting one is out of a
            // reader's sight too, until its dismissal begins.
            if (presenting && presented && presenting->m_presented == presented &&
                presenting->m_appearance == Appearance::Disappeared) {
                setCoveredForReader(presenting, true);
            }
            if (presented) {
                presented->endAppearanceTransition();
            }
            if (completion) {
                completion();
            }
        });
    return true;
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    ViewController* root = containmentRoot();
    ViewController* presenter = nullptr;
    ViewController* presented = nullptr;
    // What the root presents comes before what presents it. If A presents B and B presents C, a
    // call on B or C closes C, while a call on A closes B and takes C along.
    if (root->m_presented) {
        presenter = root;
        presented = root->m_presented;
    } else if (root->m_presenting) {
        presenter = root->m_presenting;
        presented = root;
    } else {
        return;
    }
    // Whatever the dismissed controller presents itself goes at once, top first.
    QList<ViewController*> above;
    for (ViewController* p = presented->m_presented; p; p = p->m_presented) {
        // Prepending puts the topmost screen first: with C and then D above the dismissed screen,
        // the list is D, C.
        above.prepend(p);
    }
    for (ViewController* p : above) {
        // Begin and end follow each other directly, so a screen still showing gets both
        // disappearance hooks without a slide; one already out of sight gets neither.
        p->beginAppearanceTransition(false, false);
        p->endAppearanceTransition();
        if (p->m_presenting) {
            p->m_presenting->m_presented = nullptr;
            setCoveredForReader(p->m_presenting, false);
        }
        p->m_presenting = nullptr;
        if (auto* window = qobject_cast<Window*>(p->parentWidget())) {
            window->removePresented(p);
        }
        p->deleteLater();
    }
    const bool presenterReappears = presenter->m_appearance == Appearance::Disappeared &&
                                    (qobject_cast<Window*>(presenter->parentWidget()) != nullptr);
    // The links are cut before the slide starts, so the presenter can present another screen while
    // this one is still moving out.
    presenter->m_presented = nullptr;
    presented->m_presenting = nullptr;
    setCoveredForReader(presenter, false);  // on its way back into sight
    finishDismissal(presented, presenter, animated, presenterReappears, std::move(completion));
}

void ViewController::finishDismissal(ViewController* presented, ViewController* presenter,
                                     bool animated, bool presenterReappears,
                                     std::function<void()> completion) {
    Window::moveFocusFrom(presented, presenter);
    presented->beginAppearanceTransition(false, animated);
    if (presenterReappears) {
        presenter->beginAppearanceTransition(true, animated);
    }
    QPointer<ViewController> leaving(presented);
    QPointer<ViewController> returning(presenter);
    // Taken before the slide, which runs the opposite way to presenting: with 800, progress 0.25
    // puts the top edge at 200.
    const int height = presented->height();
    Animation::run(
        animated ? Animation::kDefaultDurationMs : 0, presented,
        [leaving, height](qreal progress) {
            if (leaving) {
                leaving->move(0, int(height * progress));
            }
        },
        [leaving, returning, presenterReappears, completion]() {
            if (leaving) {
                leaving->endAppearanceTransition();
                if (auto* window = qobject_cast<Window*>(leaving->parentWidget())) {
                    window->removePresented(leaving);
                }
                // Deletion comes after viewDidDisappear() and removal from the window, and is
                // deferred to the event loop, so the screen outlives this callback.
                leaving->deleteLater();
            }
            if (presenterReappears && returning) {
                returning->endAppearanceTransition();
            }
            if (completion) {
                completion();
            }
        });
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing) {
        // Only the same direction is ignored. A screen still Appearing may be turned round, and
        // then gets viewWillDisappear() without having had viewDidAppear().
        if (m_appearance == Appearance::Appeared || m_appearance == Appearance::Appearing) {
            return;
        }
        // The views must exist before viewWillAppear(), which may fill them.
        loadViewIfNeeded();
        m_appearance = Appearance::Appearing;
        m_transitionAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (m_appearance == Appearance::Disappeared || m_appearance == Appearance::Disappearing) {
            return;
        }
        m_appearance = Appearance::Disappearing;
        // Kept for endAppearanceTransition(), which takes no argument but hands the same flag to
        // the closing hook.
        m_transitionAnimated = animated;
        viewWillDisappear(animated);
    }
    // Asked for after this screen's own hook has run, so a child that the hook brought in is
    // included.
    for (ViewController* child : visibleChildViewControllers()) {
        child->beginAppearanceTransition(appearing, animated);
    }
}

void ViewController::endAppearanceTransition() {
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_transitionAnimated);
        Q_EMIT didAppear();
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_transitionAnimated);
    } else {
        // An end without a begin stops here and does not reach the children either.
        return;
    }
    for (ViewController* child : visibleChildViewControllers()) {
        child->endAppearanceTransition();
    }
}

void ViewController::passChildAppearance(ViewController* from, ViewController* to,
                                         const std::function<void()>& between) {
    // Read once, so that every begin below gets its end even if `between` changes this container's
    // own state.
    const bool onScreen = isOnScreen();
    if (onScreen) {
        if (from) {
            from->beginAppearanceTransition(false, false);
        }
        if (to) {
            to->beginAppearanceTransition(true, false);
        }
    }
    if (between) {
        between();
    }
    if (onScreen) {
        if (to) {
            to->endAppearanceTransition();
        }
        if (from) {
            from->endAppearanceTransition();
        }
    }
}

}  // namespace platform
