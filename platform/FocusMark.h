#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace platform {

// The mark of the keyboard focus, the one way any control shows it: a ring in the
// application's focus colour (kFocusMarkColor, with a white line inside it so it shows on any
// background) around the focused control. It shows while a person moves about with the
// keyboard (Tab, the arrows, Return, Space, Escape...) and goes at the next click or touch, so a
// click leaves no mark behind. Only controls that take the focus by Tab are marked; a screen, a
// pop-up's backdrop or the window holding the focus shows nothing.
class FocusMark : public QObject {
    Q_OBJECT
public:
    // A label's letters reach its edges, so its ring lies this far around it (as far as its
    // parent reaches) instead of over it; any other control's ring lies inside its bounds.
    static constexpr int kLabelRingOutset = 4;
    // A control drawn with rounded corners holds their radius (px) in this property, so the
    // ring follows its outline instead of cutting across a pill's ends. A "border-radius" in
    // the control's own style sheet serves where the property is not set.
    static constexpr const char* kCornerRadius = "radius";
    // An item view (QAbstractItemView) holding this property true is one stop whose items the
    // arrows walk: the ring stands around its current item while that is in sight, as around a
    // list's keyboard row. The view calls refresh() when its current item moves or scrolls.
    static constexpr const char* kMarksCurrentItem = "marksCurrentItem";

    // Installs the one mark on the application, once.
    static void install();

    // A scroll view whose content holds a control Tab can reach: Tab goes through its controls
    // and never stops on the view itself, which shows no ring. One without (a long message) is
    // a stop of its own, so its text can be scrolled from the keyboard.
    static bool isPage(const QWidget* widget);
    // The control the ring is drawn around now; null when none shows. For a list, the row the
    // keyboard is on, while it is in sight (an item view's own widget: its item has none).
    static QWidget* markedWidget();
    // Puts the ring again after what it stands around changed without a focus change (the
    // keyboard's row of a list).
    static void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusMark(QObject* parent);
    void setKeyboardInUse(bool inUse);
    // Puts the ring around the focused control, or hides it.
    void place();

    bool m_keyboard = false;
    QPointer<QWidget> m_target;
    QPointer<QWidget> m_ring;
};

}  // namespace platform
