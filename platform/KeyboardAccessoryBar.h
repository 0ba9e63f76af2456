#pragma once

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "platform/Color.h"

class QToolButton;

namespace platform {

class PlaceWatch;

// The forms' bar over the keyboard: as wide as the screen, 45 points high, a one-point line
// ("qx_app_line_down") along its bottom and a done item "完成" that ends editing. While an
// attached field edits it shows at the bottom of that field's window, where the phone's keyboard
// would begin, and it never covers the field: a field down there gets the bar right above it,
// also when the form moves while editing. It hides when editing ends.
class KeyboardAccessoryBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int Height = 45;
    static constexpr quint32 DoneColor = kTintColor;
    static constexpr const char* LineImage = "qx_app_line_down";

    explicit KeyboardAccessoryBar(QWidget* parent = nullptr);

    // Any focusable widget may use the bar (text fields, text views).
    void attach(QWidget* field);
    void detach(QWidget* field);
    QWidget* currentField() const { return m_current; }

    QToolButton* doneButton() const { return m_done; }

    // Ends editing: the field being edited loses the focus.
    void resignKeyboard();

    QSize sizeHint() const override;

Q_SIGNALS:
    void donePressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showFor(QWidget* field);
    void hideFrom(QWidget* field);
    void place();

    QToolButton* m_done;
    QPixmap m_line;
    QList<QPointer<QWidget>> m_fields;
    QPointer<QWidget> m_current;
    PlaceWatch* m_placeWatch;  // the editing field and its parents up to the window
    QPointer<QWidget> m_home;  // the parent it was given; it returns there when hidden
};

}  // namespace platform
