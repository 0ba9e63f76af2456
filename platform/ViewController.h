#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace platform {

class NavigationController;
class NavigationItem;
class TabBarController;
class TabBarItem;
class Window;

// A screen. Subclasses set objectName() to their class name, build their views in
// viewDidLoad() (called once, before the first appearance) and react to the appearance hooks,
// which containers and presentation call each time the screen comes and goes.
class ViewController : public QWidget {
    Q_OBJECT
public:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    explicit ViewController(QWidget* parent = nullptr);
    ~ViewController() override;

    QString title() const { return m_title; }
    // Also the navigation item's title.
    void setTitle(const QString& title);

    NavigationItem* navigationItem();
    TabBarItem* tabBarItem();

    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBarWhenPushed = hides; }

    bool isViewLoaded() const { return m_viewLoaded; }
    void loadViewIfNeeded();
    Appearance appearance() const { return m_appearance; }
    // Appeared or on its way in: what a container's children appear with.
    bool isOnScreen() const {
        return m_appearance == Appearance::Appeared || m_appearance == Appearance::Appearing;
    }

    // Containment.
    ViewController* parentViewController() const { return m_parentController; }
    QList<ViewController*> childViewControllers() const;
    void addChildViewController(ViewController* child);
    void removeFromParentViewController();
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;

    // Modal presentation over the whole window (tab bar included), below the overlay layer.
    // The controller at the top of this one's containment presents; it refuses (returns false)
    // while it already presents another. Takes ownership of controller.
    bool presentViewController(ViewController* controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this controller's containment presents, or else the presented flow this
    // controller belongs to. The dismissed controller is deleted afterwards.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const;
    ViewController* presentingViewController() const;

    // Appearance transitions, driven by containers and presentation. Forwarded to the children
    // visibleChildViewControllers() names; repeated calls in the same direction do nothing.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    // A container that passes its appearance on to a child now (a stack's top, the selected
    // tab); the appearance of a child of any other says nothing of whether it is seen.
    bool passesAppearanceOn() const { return !visibleChildViewControllers().isEmpty(); }

Q_SIGNALS:
    void titleChanged(const QString& title);
    // After viewDidAppear: for views inside the screen that act when it comes into sight.
    void didAppear();

protected:
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated); }
    // Children that appear and disappear with this controller (a container's shown child).
    virtual QList<ViewController*> visibleChildViewControllers() const { return {}; }
    // Hands a container's appearance from the child it showed to the one it shows now: both
    // begin, `between` shows and hides their views, the new one ends before the old one. Off
    // screen only `between` runs; the shown child appears with the container.
    void passChildAppearance(ViewController* from, ViewController* to,
                             const std::function<void()>& between = {});

    void showEvent(QShowEvent* event) override;

private:
    ViewController* containmentRoot() const;
    Window* hostWindow() const;
    void finishDismissal(ViewController* presented, ViewController* presenter, bool animated,
                         bool presenterReappears, std::function<void()> completion);

    QString m_title;
    NavigationItem* m_navigationItem = nullptr;
    TabBarItem* m_tabBarItem = nullptr;
    bool m_hidesBottomBarWhenPushed = false;
    bool m_viewLoaded = false;
    bool m_loading = false;
    Appearance m_appearance = Appearance::Disappeared;
    bool m_transitionAnimated = false;
    QPointer<ViewController> m_parentController;
    QList<QPointer<ViewController>> m_children;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
};

}  // namespace platform
