#pragma once

#include <QList>
#include <QPointer>

#include "kits/DelegateRef.h"
#include "platform/ViewController.h"
#include "ui/POGSegmentedViewControllerDelegate.h"

namespace platform {
class SegmentedControl;
}

namespace ui {

// A container that shows one of its children at a time, chosen by a segmented control of their
// titles in the navigation item's title view. The first child shows when the view loads; a
// change of segment tells the delegate (willHide the current, willShow the next) and swaps the
// children without animation.
class POGSegmentedViewController : public platform::ViewController {
    Q_OBJECT
public:
    explicit POGSegmentedViewController(QWidget* parent = nullptr);

    // Takes ownership; read when the view loads.
    void setViewControllers(const QList<platform::ViewController*>& controllers);
    QList<platform::ViewController*> viewControllers() const;
    void setDelegate(POGSegmentedViewControllerDelegate* delegate) { m_delegate = delegate; }
    POGSegmentedViewControllerDelegate* delegate() const { return m_delegate.get(); }

    platform::SegmentedControl* segmentedControl() const { return m_segmentedControl; }
    platform::ViewController* selectedViewController() const { return m_selected; }

    // Selects the segment and switches to its child, as a tap does.
    void selectSegmentAtIndex(int index);
    void segmentedControlChanged(int index);
    void transitionFromViewController(platform::ViewController* from, platform::ViewController* to);

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;
    QList<platform::ViewController*> visibleChildViewControllers() const override;

private:
    QList<QPointer<platform::ViewController>> m_controllers;
    kits::DelegateRef<POGSegmentedViewControllerDelegate> m_delegate;
    platform::SegmentedControl* m_segmentedControl = nullptr;
    QPointer<platform::ViewController> m_selected;
};

}  // namespace ui
