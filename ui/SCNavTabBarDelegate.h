#pragma once

namespace ui {

// Told of the tab strip's title taps and arrow presses. Both operations are optional: a strip
// without the arrow never asks for the drop-down list. A delegate that is a QObject is not
// called once it is destroyed.
class SCNavTabBarDelegate {
public:
    virtual ~SCNavTabBarDelegate() = default;
    virtual void itemDidSelectedWithIndex(int index) { Q_UNUSED(index); }
    virtual void shouldPopNavgationItemMenu(bool pop, int height) {
        Q_UNUSED(pop);
        Q_UNUSED(height);
    }
};

}  // namespace ui
