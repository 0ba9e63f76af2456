#pragma once

#include <QList>
#include <QPointer>

#include "platform/ViewController.h"

namespace platform {

class InputShield;
class NavigationBar;

// A stack of screens under a navigation bar. Pushed screens are owned by the controller;
// popped ones disappear and are deleted afterwards. While an animated push or pop runs, another
// push or pop is ignored (a double tap must not push a screen twice); an ignored screen is
// deleted, as the stack would have owned it. Clicks meanwhile reach no screen: the one leaving
// slides under the pointer, so a second click meant for it would land on whatever moved there.
class NavigationController : public ViewController {
    Q_OBJECT
public:
    explicit NavigationController(ViewController* root = nullptr, QWidget* parent = nullptr);

    void pushViewController(ViewController* controller, bool animated);
    // Each returns the popped controllers (deleted later), top last; nothing at the root.
    ViewController* popViewController(bool animated);
    QList<ViewController*> popToRootViewController(bool animated);
    QList<ViewController*> popToViewController(ViewController* controller, bool animated);
    QList<ViewController*> popToViewController(int index, bool animated);
    // Replaces the stack without animation; controllers left out are deleted.
    void setViewControllers(const QList<ViewController*>& controllers);

    // An animated push or pop (or a transition of the caller's own, holdTransition) runs.
    bool isTransitioning() const { return m_transitioning; }
    // For a screen's own transition animation after a push or pop without animation: the stack
    // counts as moving for durationMs (virtual time), so pushes and pops meanwhile are ignored.
    void holdTransition(int durationMs);

    QList<ViewController*> viewControllers() const;
    ViewController* topViewController() const;

    NavigationBar* navigationBar() const { return m_bar; }
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

Q_SIGNALS:
    // The stack changed (push, pop or replace); the tab bar follows it.
    void stackChanged();

protected:
    QList<ViewController*> visibleChildViewControllers() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect contentRect() const;
    void layoutChildren();
    void updateBar();
    void adoptChild(ViewController* controller);
    void discard(const QList<QPointer<ViewController>>& controllers);
    // Marks the start of a transition; returns the serial its end must name.
    quint64 beginTransition();
    void endTransition(quint64 serial);

    NavigationBar* m_bar = nullptr;
    QWidget* m_content = nullptr;
    InputShield* m_shield = nullptr;  // over everything while a transition runs
    QList<QPointer<ViewController>> m_stack;
    bool m_barHidden = false;
    bool m_transitioning = false;
    quint64 m_transitionSerial = 0;
};

}  // namespace platform
