/*
 * Switches between child controllers that it owns from the start but attaches as child view
 * controllers only while selected. A segment change runs through segmentedControlChanged, which
 * tells the delegate and then calls transitionFromViewController. m_selected is what resizing and
 * appearance handling go by, so it changes together with the visible child.
 */
#include "ui/POGSegmentedViewController.h"

#include "platform/NavigationItem.h"
#include "platform/SegmentedControl.h"

namespace ui {

POGSegmentedViewController::POGSegmentedViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("POGSegmentedViewController"));
}

void POGSegmentedViewController::setViewControllers(
    const QList<platform::ViewController*>& controllers) {
    for (platform::ViewController* controller : controllers) {
        if (controller) {
            controller->setParent(this);
            // Qt shows a child widget along with its parent unless it was hidden explicitly, so
            // each controller stays hidden until selected.
            controller->hide();
            m_controllers.append(controller);
        }
    }
}

QList<platform::ViewController*> POGSegmentedViewController::viewControllers() const {
    QList<platform::ViewController*> result;
    for (const auto& controller : m_controllers) {
        // A controller destroyed elsewhere leaves a null QPointer, which is skipped so that
        // callers get live ones.
        if (controller) {
            result.append(controller);
        }
    }
    return result;
}

void POGSegmentedViewController::viewDidLoad() {
    QStringList titles;
    for (platform::ViewController* controller : viewControllers()) {
        titles.append(controller->title());
    }
    m_segmentedControl = new platform::SegmentedControl(titles);
    m_segmentedControl->setObjectName(QStringLiteral("segmentedControl"));
    // Selected before the signal is connected, so the initial choice does not run the switching
    // code; the first child is attached directly below.
    m_segmentedControl->setSelectedSegmentIndex(0);
    connect(m_segmentedControl, &platform::SegmentedControl::valueChanged, this,
            &POGSegmentedViewController::segmentedControlChanged);
    navigationItem()->setTitleView(m_segmentedControl);

    if (platform::ViewController* first = viewControllers().value(0)) {
        m_selected = first;
        addChildViewController(first);
        first->setGeometry(rect());
        first->show();
    }
}

void POGSegmentedViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // Only the selected child is resized; the others get the current bounds when they are switched
    // to.
    if (m_selected) {
        m_selected->setGeometry(rect());
    }
}

QList<platform::ViewController*> POGSegmentedViewController::visibleChildViewControllers() const {
    return m_selected ? QList<platform::ViewController*>{m_selected.data()}
                      : QList<platform::ViewController*>{};
}

void POGSegmentedViewController::selectSegmentAtIndex(int index) {
    if (!m_segmentedControl) {
        return;
    }
    m_segmentedControl->setSelectedSegmentIndex(index);
    // The index is read back from the control, so the child follows what the control actually
    // selected.
    segmentedControlChanged(m_segmentedControl->selectedSegmentIndex());
}

void POGSegmentedViewController::segmentedControlChanged(int index) {
    // An index outside the list yields null, and neither the delegate nor the children are
    // touched.
    platform::ViewController* next = viewControllers().value(index);
    if (!next) {
        return;
    }
    if (POGSegmentedViewControllerDelegate* delegate = m_delegate.get()) {
        delegate->willHideViewController(this, m_selected);
    }
    // The delegate is fetched again because the willHide call may have cleared or replaced it.
    if (POGSegmentedViewControllerDelegate* delegate = m_delegate.get()) {
        delegate->willShowViewController(this, next);
    }
    transitionFromViewController(m_selected, next);
}

void POGSegmentedViewController::transitionFromViewController(platform::ViewController* from,
                                                              platform::ViewController* to) {
    if (!to || from == to) {
        return;
    }
    // Sized before it is shown, so it appears at the container's bounds straight away.
    to->setGeometry(rect());
    addChildViewController(to);
    passChildAppearance(from, to, [this, from, to] {
        to->show();
        if (from) {
            from->hide();
        }
        m_selected = to;
    });
    if (from) {
        // The old child is detached only after the swap. Its entry in m_controllers remains, so
        // its segment can bring it back.
        from->removeFromParentViewController();
    }
}

}  // namespace ui
