#pragma once

class QWidget;

namespace platform {

// Throws a widget away while the event loop may still be inside one of its events or signals:
// a bar button whose own click pushed a screen and so rebuilt the bar, an alert button whose tap
// closes its alert. Qt writes into some widgets after their handlers return
// (QToolButton::mouseReleaseEvent clears a field of the button), so deleting one there corrupts
// the heap. The widget is hidden (it gives up the focus and is out of the accessibility tree),
// taken from its parent (a lookup by name finds only the live one, and a parent deleted now
// cannot take it along) and deleted on the next turn of the event loop.
void retireWidget(QWidget* widget);

}  // namespace platform
