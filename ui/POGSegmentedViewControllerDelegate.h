#pragma once

namespace platform {
class ViewController;
}

namespace ui {

class POGSegmentedViewController;

// Told before the segmented container switches its child; both are optional.
class POGSegmentedViewControllerDelegate {
public:
    virtual ~POGSegmentedViewControllerDelegate() = default;
    virtual void willHideViewController(POGSegmentedViewController* segmented,
                                        platform::ViewController* child) {
        (void)segmented;
        (void)child;
    }
    virtual void willShowViewController(POGSegmentedViewController* segmented,
                                        platform::ViewController* child) {
        (void)segmented;
        (void)child;
    }
};

}  // namespace ui
