#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "platform/OverlayKind.h"
#include "platform/ViewController.h"

namespace platform {

// The phone screen: a top-level widget the size of Device::screenSize() holding, bottom to top,
// the root view controller, presented controllers and the overlay layer (alerts, sheets,
// loading views, masks, HUDs). The application has one; keyWindow() reaches it.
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

Q_SIGNALS:
    void overlayRemoved(QWidget* overlay, platform::OverlayKind kind);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ViewController;
    void addPresented(ViewController* controller);
    void removePresented(ViewController* controller);
    void restack();
    void layoutContents();

    QPointer<ViewController> m_root;
    QList<QPointer<ViewController>> m_presented;
};

}  // namespace platform
