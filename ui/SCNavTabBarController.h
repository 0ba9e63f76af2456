#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

#include "platform/ViewController.h"
#include "ui/SCNavTabBarDelegate.h"

namespace platform {
class PagingScrollView;
}

namespace ui {

class SCNavTabBar;

// Child screens side by side under a strip of their titles. A title tap posts
// "CANCELEDITACTION" (so editing on the pages ends) and moves to that page; a swipe moves the
// strip along without posting. The index follows every movement of the pages (the whole pages
// scrolled past), not only a settled page. The configuration is read once, when
// addParentController() loads the view.
class SCNavTabBarController : public platform::ViewController, public SCNavTabBarDelegate {
    Q_OBJECT
public:
    static inline const QString kCancelEditNotification = QStringLiteral("CANCELEDITACTION");

    explicit SCNavTabBarController(QWidget* parent = nullptr);
    explicit SCNavTabBarController(bool showArrowButton);
    explicit SCNavTabBarController(const QList<platform::ViewController*>& subViewControllers);
    // Also adds itself to parent (addParentController).
    SCNavTabBarController(const QList<platform::ViewController*>& subViewControllers,
                          platform::ViewController* parentViewController, bool showArrowButton);

    // Takes ownership of the page controllers.
    void setSubViewControllers(const QList<platform::ViewController*>& controllers);
    QList<platform::ViewController*> subViewControllers() const;
    void setShowArrowButton(bool show) { m_showArrowButton = show; }
    void setIsShadow(bool shadow) { m_isShadow = shadow; }
    void setNavTabBarColor(const QColor& color) { m_navTabBarColor = color; }
    void setNavTabBarLineColor(const QColor& color) { m_navTabBarLineColor = color; }
    void setNavTabBarArrowImage(const QPixmap& image) { m_navTabBarArrowImage = image; }
    void setScrollAnimation(bool animate) { m_scrollAnimation = animate; }
    void setMainViewBounces(bool bounces) { m_mainViewBounces = bounces; }

    // Becomes parent's child and fills parent's view, which builds the strip and the pages.
    void addParentController(platform::ViewController* parent);

    platform::PagingScrollView* mainView() const { return m_mainView; }
    SCNavTabBar* navTabBar() const { return m_navTabBar; }
    QStringList titles() const { return m_titles; }
    int currentController() const { return m_currentController; }
    void setCurrentController(int index) { m_currentController = index; }
    int currentIndex() const { return m_currentIndex; }

    void itemDidSelectedWithIndex(int index) override;
    void shouldPopNavgationItemMenu(bool pop, int height) override;

protected:
    void viewDidLoad() override;
    QList<platform::ViewController*> visibleChildViewControllers() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void pageScrolled(int offset);
    void layoutPages();

    QList<QPointer<platform::ViewController>> m_subViewControllers;
    bool m_showArrowButton = false;
    bool m_isShadow = false;
    QColor m_navTabBarColor = QColor(0, 0, 0, 0);
    QColor m_navTabBarLineColor;
    QPixmap m_navTabBarArrowImage;
    bool m_scrollAnimation = false;
    bool m_mainViewBounces = false;
    platform::PagingScrollView* m_mainView = nullptr;
    SCNavTabBar* m_navTabBar = nullptr;
    QStringList m_titles;
    int m_currentController = 0;
    int m_currentIndex = 1;
};

}  // namespace ui
