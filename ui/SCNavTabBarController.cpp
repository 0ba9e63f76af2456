/*
 * Couples a strip of titles to a paging view, with the paging view's offset as the source of the
 * current index. A title tap scrolls the pages; their movement comes back through pageScrolled(),
 * which sets the strip's highlight. Swipes take the same return path. addParentController() sizes
 * the screen and loads the view, so pages and settings have to be in place before it.
 */
#include "ui/SCNavTabBarController.h"

#include "platform/Animation.h"
#include "platform/Device.h"
#include "platform/NotificationCenter.h"
#include "platform/PagingScrollView.h"
#include "ui/SCNavTabBar.h"

namespace ui {

SCNavTabBarController::SCNavTabBarController(QWidget* parent) : platform::ViewController(parent) {
    setObjectName(QStringLiteral("SCNavTabBarController"));
}

SCNavTabBarController::SCNavTabBarController(bool showArrowButton) : SCNavTabBarController() {
    m_showArrowButton = showArrowButton;
}

SCNavTabBarController::SCNavTabBarController(
    const QList<platform::ViewController*>& subViewControllers)
    : SCNavTabBarController() {
    setSubViewControllers(subViewControllers);
}

SCNavTabBarController::SCNavTabBarController(
    const QList<platform::ViewController*>& subViewControllers,
    platform::ViewController* parentViewController, bool showArrowButton)
    : SCNavTabBarController() {
    setSubViewControllers(subViewControllers);
    // Has to precede addParentController(), since viewDidLoad() passes the flag to the strip's
    // constructor.
    m_showArrowButton = showArrowButton;
    addParentController(parentViewController);
}

void SCNavTabBarController::setSubViewControllers(
    const QList<platform::ViewController*>& controllers) {
    m_subViewControllers.clear();
    // Null entries are dropped, so later indexes count the remaining pages and may differ from
    // positions in the given list.
    for (platform::ViewController* controller : controllers) {
        if (controller) {
            controller->setParent(this);
            controller->hide();
            m_subViewControllers.append(controller);
        }
    }
}

// Pages are held by QPointer; one destroyed elsewhere is left out here.
QList<platform::ViewController*> SCNavTabBarController::subViewControllers() const {
    QList<platform::ViewController*> result;
    for (const auto& controller : m_subViewControllers) {
        if (controller) {
            result.append(controller);
        }
    }
    return result;
}

void SCNavTabBarController::addParentController(platform::ViewController* parent) {
    if (!parent) {
        return;
    }
    parent->addChildViewController(this);
    setParent(parent);
    // The size is set before loading because viewDidLoad() reads width() and height(). show()
    // comes last, as setParent() leaves a widget hidden.
    setGeometry(parent->rect());
    loadViewIfNeeded();
    show();
}

void SCNavTabBarController::viewDidLoad() {
    const QList<platform::ViewController*> pages = subViewControllers();
    for (platform::ViewController* page : pages) {
        m_titles.append(page->title());
    }

    m_navTabBar =
        new SCNavTabBar(QRect(0, 0, width(), SCNavTabBar::kHeight), m_showArrowButton, this);
    m_navTabBar->setIsShadow(m_isShadow);
    m_navTabBar->setDelegate(this);
    m_navTabBar->setBackgroundColor(m_navTabBarColor);
    m_navTabBar->setLineColor(m_navTabBarLineColor);
    // updateData() below builds the buttons from these titles, so they must be set first.
    m_navTabBar->setItemTitles(m_titles);
    m_navTabBar->setArrowImage(m_navTabBarArrowImage);
    m_currentController = 0;
    m_navTabBar->updateData();

    m_mainView = new platform::PagingScrollView(this);
    m_mainView->setObjectName(QStringLiteral("mainView"));
    m_mainView->setAccessibleName(tr("分类内容"));
    for (platform::ViewController* page : pages) {
        m_mainView->addPage(page);
        addChildViewController(page);
    }
    layoutPages();
    m_navTabBar->raise();
    // Connected after the pages are added and laid out, so offset changes during setup don't reach
    // pageScrolled().
    connect(m_mainView, &platform::PagingScrollView::contentOffsetChanged, this,
            &SCNavTabBarController::pageScrolled);
}

// The pages fill the view below the strip; the status and navigation bars are not part of a
// screen's view here, so nothing more is taken off.
void SCNavTabBarController::layoutPages() {
    // A resize can arrive before viewDidLoad() has created the paging view.
    if (!m_mainView) {
        return;
    }
    m_mainView->setGeometry(0, SCNavTabBar::kHeight, width(),
                            qMax(0, height() - SCNavTabBar::kHeight));
}

void SCNavTabBarController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    layoutPages();
}

// Counts each living page as visible, not just the one scrolled into view.
QList<platform::ViewController*> SCNavTabBarController::visibleChildViewControllers() const {
    return subViewControllers();
}

void SCNavTabBarController::itemDidSelectedWithIndex(int index) {
    // Posted before the scroll, so that editing ends while the old page is still in place.
    platform::NotificationCenter::defaultCenter().postNotification(kCancelEditNotification);
    if (m_mainView) {
        m_mainView->scrollToPage(index, m_scrollAnimation);
    }
}

void SCNavTabBarController::pageScrolled(int offset) {
    // Worked out on every movement: the whole pages scrolled past so far.
    const int pageWidth =
        m_mainView->width() > 0 ? m_mainView->width() : platform::Device::screenSize().width();
    // Rounds down: with pages 375 wide, offset 374 gives 0 and 375 gives 1. Swiping forward thus
    // switches the title when the next page has fully arrived, while swiping back switches it as
    // soon as the page starts to leave.
    m_currentIndex = pageWidth > 0 ? offset / pageWidth : 0;
    m_navTabBar->setCurrentItemIndex(m_currentIndex);
    m_currentController = m_navTabBar->currentItemIndex();
}

// Answers the strip's arrow. Opening with a list height of 559 grows the strip to 603; closing
// ignores height and returns to 44. It starts from the present height, so reversing midway doesn't
// jump.
void SCNavTabBarController::shouldPopNavgationItemMenu(bool pop, int height) {
    const int from = m_navTabBar->height();
    const int to = pop ? height + SCNavTabBar::kHeight : SCNavTabBar::kHeight;
    // The grown strip overlaps the pages and must lie above them.
    m_navTabBar->raise();
    platform::Animation::run(SCNavTabBar::kMenuMs, m_navTabBar, [this, from, to](qreal progress) {
        m_navTabBar->resize(m_navTabBar->width(), int(from + (to - from) * progress));
    });
    // Starts the arrow and list animation alongside the resize; both last kMenuMs, so the strip
    // has its new height by the time the list is placed.
    m_navTabBar->refresh();
}

}  // namespace ui
