#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/OverlayKind.h"
#include "platform/ViewController.h"

namespace platform {

// The phone screen: a top-level widget the size of Device::screenSize() holding, bottom to top,
// the root view controller, presented controllers and the overlay layer (alerts, sheets,
// loading views, masks, HUDs). The application has one; keyWindow() reaches it.
//
// It is also a desktop window under a keyboard and a mouse. While a pop-up is up (any shown
// overlay that takes touches: alerts, sheets, pickers, masks, loading views, busy HUDs, guides),
// no key and no click reaches a control behind it: the focus moves into the pop-up, Tab goes
// round inside it, and the focus comes back where it was when it closes. Without a pop-up, Tab
// stays on the screen a person sees, and a focused control that goes away (a screen pushed over,
// a row hidden) hands the focus to that screen, never to the next field by chance.
class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    // The window made key last, or one created on first use when the application built none.
    static Window* keyWindow();
    void makeKeyAndVisible();

    // Takes ownership; the previous root disappears and is deleted.
    void setRootViewController(ViewController* controller);
    ViewController* rootViewController() const { return m_root; }

    // Re-reads Device::screenSize() (320x568, 375x667, 414x736...).
    void applyScreenSize();

    // Takes ownership and puts overlay on top of everything. An overlay never given a size fills
    // the screen and follows it.
    void addOverlay(QWidget* overlay, OverlayKind kind = OverlayKind::Other);
    // Hides the overlay, takes it off the window and deletes it later.
    void removeOverlay(QWidget* overlay);
    // Removes every overlay whose kind is in kinds; returns how many went.
    int removeOverlays(OverlayKinds kinds);
    // Overlays on this window, bottom to top.
    QList<QWidget*> overlays(OverlayKinds kinds = kAllOverlayKinds) const;
    static bool isOverlay(const QWidget* widget);
    static OverlayKind overlayKind(const QWidget* overlay);

    // Controllers presented on this window, bottom to top.
    QList<ViewController*> presentedControllers() const;

    // A focused control that is disabled (also while a pop-up has lent its focus) hands the
    // focus to the next Tab stop after it, or to heir when heir is a Tab stop (the code field
    // after a code button).
    static void setFocusHeir(QWidget* control, QWidget* heir);

    // The pop-ups that hold the keyboard and the mouse now, bottom to top: the highest shown
    // overlay that takes touches and covers the window, and those above it. Empty when none is up.
    QList<QWidget*> popupLayer() const;
    // A key or a click for widget may reach it: no pop-up is up, or widget is in one.
    bool acceptsInput(const QWidget* widget) const;
    // The top pop-up takes the focus unless one of the pop-ups has it, remembering where it was.
    void focusPopup();
    // What Escape does on a pop-up that does not answer it itself: overlay's action (a mask's:
    // the tap that closes its sheet). The highest pop-up given one runs it; false when none has.
    static void setEscapeAction(QWidget* overlay, std::function<void()> action);
    bool escapePopup();
    // Closes what is open over the screens as Escape or 取消 would, sending nothing: Qt's pop-up
    // menus, each pop-up but an alert once, the top one first, by its Escape action or else an
    // Escape of its own (one that stays, a loading view, is left), and the presented
    // controllers. For a screen opened from outside them, a push's 查看, so no pop-up is left
    // acting on the screen it hides.
    void cancelOverScreens();
    // Qt's pop-up menus close: a pop-up coming up takes the keyboard from them.
    static void closeMenus();
    // Tab (next) or Backtab: within the pop-ups, else within the screen a person sees.
    void moveFocus(bool next) { focusNextPrevChild(next); }
    // Tab or Backtab may stop on widget now: a control taking the focus by Tab, in the pop-ups
    // that are up, else on the screen a person sees.
    bool isTabStop(const QWidget* widget) const;
    // The screen a person sees: the top presented flow's, else the root's, down through the
    // containers to their shown child.
    ViewController* topScreen() const;
    // A focus inside leaving (a screen going away or being covered) moves to arriving, so it
    // neither stays on a screen that is not seen nor travels into a field of the next one.
    static void moveFocusFrom(QWidget* leaving, QWidget* arriving);

Q_SIGNALS:
    void overlayRemoved(QWidget* overlay, platform::OverlayKind kind);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class ViewController;
    void addPresented(ViewController* controller);
    // Where Tab may go now: the pop-ups that are up (popup set), else the top screen.
    QList<QWidget*> tabScope(bool* popup) const;
    bool isTabStop(const QWidget* widget, const QList<QWidget*>& scope, bool popup) const;
    // The first Tab stop after start (before it, next false) in the focus chain, if any.
    QWidget* nextTabStop(QWidget* start, bool next) const;
    // Where the focus of control, disabled, goes.
    QWidget* focusHeirOf(QWidget* control) const;
    void removePresented(ViewController* controller);
    void restack();
    void layoutContents();
    // overlay is going: the focus it holds goes back where it was before it.
    void restoreFocusAfter(QWidget* overlay);
    // The focus goes where a person expects it with nothing chosen: the top pop-up, else the
    // screen they see.
    void settleFocus();

    QPointer<ViewController> m_root;
    QList<QPointer<ViewController>> m_presented;
};

}  // namespace platform
