/*
 * Keeps the tabs' screens as children and shows the selected one, with the tab bar and an optional
 * centre button above it. A tap goes through tapTab, which asks for permission, to select; a
 * selection in code goes there directly. select ends editing in the old tab, swaps the views
 * between the two halves of the appearance transitions and updates the bar, which also lays out
 * the children. The hook, the end of an edit and the appearance calls can all lead back in here,
 * so screens are held by weak pointers and the state is checked again afterwards.
 */
#include "platform/TabBarController.h"

#include <QResizeEvent>
#include <QToolButton>

#include "platform/Editing.h"
#include "platform/FloatingOptionsButton.h"
#include "platform/NavigationController.h"
#include "platform/TabBar.h"
#include "platform/TabBarItem.h"

namespace platform {

TabBarController::TabBarController(QWidget* parent) : ViewController(parent) {
    setObjectName(QStringLiteral("TabBarController"));
    m_tabBar = new TabBar(this);
    connect(m_tabBar, &TabBar::tapped, this, &TabBarController::tapTab);
}

void TabBarController::setViewControllers(const QList<ViewController*>& controllers) {
    ViewController* oldSelected = selectedViewController();
    const bool onScreen = isOnScreen();
    for (const auto& old : m_controllers) {
        if (old && !controllers.contains(old)) {
            // A dropped screen that is on show gets its full disappearance before it leaves the
            // hierarchy; hidden tabs have none to run.
            if (onScreen && old == oldSelected) {
                old->beginAppearanceTransition(false, false);
                old->endAppearanceTransition();
            }
            old->removeFromParentViewController();
            // Deleted only from the event loop, in case this call comes from the old screen's own
            // code.
            old->deleteLater();
        }
    }
    m_controllers.clear();
    QList<TabBarItem*> items;
    for (ViewController* controller : controllers) {
        // Null entries are left out of both lists, so an index in the bar and one in m_controllers
        // mean the same tab.
        if (!controller) {
            continue;
        }
        addChildViewController(controller);
        controller->setParent(this);
        controller->hide();
        m_controllers.append(controller);
        items.append(controller->tabBarItem());
        if (auto* nav = qobject_cast<NavigationController*>(controller)) {
            // A controller kept from the previous set is already connected; the unique connection
            // stops a second one.
            connect(nav, &NavigationController::stackChanged, this,
                    &TabBarController::updateTabBarVisibility, Qt::UniqueConnection);
        }
    }
    m_tabBar->setItems(items);
    // With the old index kept, select(0) could take the first tab for the selected one and never
    // show it.
    m_selected = -1;
    if (!m_controllers.isEmpty()) {
        select(0);
    }
    layoutChildren();
}

QList<ViewController*> TabBarController::viewControllers() const {
    QList<ViewController*> result;
    for (const auto& controller : m_controllers) {
        if (controller) {
            result.append(controller);
        }
    }
    return result;
}

ViewController* TabBarController::selectedViewController() const {
    return m_selected >= 0 && m_selected < m_controllers.size() ? m_controllers[m_selected].data()
                                                                : nullptr;
}

void TabBarController::setSelectedIndex(int index) {
    select(index);
}

void TabBarController::setSelectedViewController(ViewController* controller) {
    // A controller that is not among the tabs gives -1, which select ignores.
    select(int(viewControllers().indexOf(controller)));
}

QList<ViewController*> TabBarController::visibleChildViewControllers() const {
    ViewController* selected = selectedViewController();
    return selected ? QList<ViewController*>{selected} : QList<ViewController*>{};
}

bool TabBarController::shouldSelectViewController(ViewController* controller) {
    return m_shouldSelect ? m_shouldSelect(controller) : true;
}

void TabBarController::tapTab(int index) {
    if (index < 0 || index >= m_controllers.size() || !m_controllers[index]) {
        return;
    }
    // A tap on the current tab asks no question and emits nothing; it only restores the button's
    // checked state.
    if (index == m_selected) {
        m_tabBar->setSelectedIndex(m_selected);
        return;
    }
    // The hook may run any code, even delete this controller or the screen asked about, so both
    // are tested after it returns.
    QPointer<TabBarController> self(this);
    QPointer<ViewController> asked = m_controllers[index];
    const bool allowed = shouldSelectViewController(asked);
    if (!self) {
        return;
    }
    if (!allowed || !asked) {
        m_tabBar->setSelectedIndex(m_selected);
        return;
    }
    select(index);
    // Emitted here and not in select, so a selection made in code stays silent.
    Q_EMIT didSelectViewController(asked);
}

void TabBarController::select(int index) {
    if (index < 0 || index >= m_controllers.size() || !m_controllers[index]) {
        return;
    }
    if (index == m_selected) {
        m_tabBar->setSelectedIndex(index);
        return;
    }
    QPointer<ViewController> old = selectedViewController();
    QPointer<ViewController> next = m_controllers[index];
    // A tab chosen from outside (a quick action) ends an edit on the tab it hides, as a press does.
    endEditingWithin(old);
    // Ending the edit can run code that replaces the tabs; the index may then stand for another
    // screen, and the selection is dropped.
    if (!next || m_controllers.value(index) != next) {
        return;
    }
    // Read once, so that each begin below is matched by its end even if the appearance calls
    // change what is on screen.
    const bool onScreen = isOnScreen();
    // Set before the appearance calls, so code they run sees the new tab and a selection made
    // inside them can be noticed below.
    m_selected = index;
    m_tabBar->setSelectedIndex(index);
    next->loadViewIfNeeded();
    if (onScreen) {
        if (old) {
            old->beginAppearanceTransition(false, false);
        }
        next->beginAppearanceTransition(true, false);
        // Say tab 0 is selected and select(1) makes its screen call select(2): back here
        // m_selected is 2, so tab 0 is hidden and its transition ended. Had the screen called
        // select(0), tab 0 would be on show again and is left alone.
        if (m_selected != index) {
            // The appearing screen chose another tab as it appeared; that selection showed its
            // tab and took next away. Only the tab this call began hiding is left to finish.
            if (old && old != selectedViewController()) {
                old->hide();
                old->endAppearanceTransition();
            }
            return;
        }
    }
    if (old) {
        old->hide();
    }
    next->show();
    updateTabBarVisibility();
    if (onScreen) {
        if (old) {
            old->endAppearanceTransition();
        }
        if (next) {
            next->endAppearanceTransition();
        }
    }
}

bool TabBarController::isTabBarHidden() const {
    return m_tabBar->isHidden();
}

void TabBarController::updateTabBarVisibility() {
    bool hide = false;
    if (auto* nav = qobject_cast<NavigationController*>(selectedViewController())) {
        const QList<ViewController*> stack = nav->viewControllers();
        // Starts at 1 because the root was not pushed. One such screen anywhere in the stack is
        // enough: the bar stays hidden when another is pushed on top of it.
        for (int i = 1; i < stack.size(); ++i) {
            hide = hide || stack[i]->hidesBottomBarWhenPushed();
        }
    }
    m_tabBar->setHidden(hide);
    if (m_centerButton) {
        m_centerButton->setHidden(hide);
    }
    layoutChildren();
}

FloatingOptionsButton* TabBarController::addCenterButton(int index) {
    // A later call moves the same button to the new index.
    if (!m_centerButton) {
        m_centerButton = new FloatingOptionsButton(this);
    }
    m_centerIndex = index;
    m_centerButton->setHidden(m_tabBar->isHidden());
    layoutChildren();
    return m_centerButton;
}

void TabBarController::layoutChildren() {
    // isHidden reads the bar's own flag, so the layout is right even before the window is shown.
    // At a height of 667 the screens get 618 with the bar and 667 without.
    const int barHeight = m_tabBar->isHidden() ? 0 : TabBar::kHeight;
    m_tabBar->setGeometry(0, height() - TabBar::kHeight, width(), TabBar::kHeight);
    m_tabBar->layoutButtons();
    m_tabBar->raise();
    for (ViewController* controller : viewControllers()) {
        controller->setGeometry(0, 0, width(), height() - barHeight);
    }
    if (m_centerButton) {
        m_centerButton->placeOver(m_tabBar, m_centerIndex);
        // Raised after the bar, which was itself just raised and would otherwise cover the button.
        m_centerButton->raise();
        // The keyboard meets the centre button in its slot's place; the tab it covers is no
        // second stop (a click beside the button still reaches it).
        if (QToolButton* covered = m_tabBar->buttonAt(m_centerIndex)) {
            QWidget::setTabOrder(covered, m_centerButton);  // Qt orders only focusable ones
            m_tabBar->setCoveredIndex(m_centerIndex);
        }
    }
}

void TabBarController::resizeEvent(QResizeEvent* event) {
    ViewController::resizeEvent(event);
    layoutChildren();
}

}  // namespace platform
