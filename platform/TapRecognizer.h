#pragma once

#include <QObject>

class QWidget;

namespace platform {

// A single-tap recogniser for a view that is not a button (a form row, an image, a mask): a
// press and a release inside the view, on the view itself or on a child that lets the press
// through (labels do), emit tapped(). Owned by the view.
class TapRecognizer : public QObject {
    Q_OBJECT
public:
    static TapRecognizer* attach(QWidget* view);
    // A view that stands for a control (a form row that opens a picker): Tab reaches it and
    // Space, Return or Enter taps it, as they press a button; a plain view is a button to a
    // screen reader, named by the labels it holds unless it has a name.
    static TapRecognizer* attachControl(QWidget* view);

Q_SIGNALS:
    void tapped(QWidget* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TapRecognizer(QWidget* view);

    QWidget* m_view;
    bool m_pressed = false;
    bool m_keyPressed = false;
};

}  // namespace platform
