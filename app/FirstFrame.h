#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace app {

// Tells once that a window has shown its first frame: its first paint (of the window or of a
// widget in it) has been drawn and handed to the screen. shown() is emitted on the event
// loop's next turn after that paint, so whatever runs from it comes after the frame.
class FirstFrame : public QObject {
    Q_OBJECT
public:
    explicit FirstFrame(QWidget* window, QObject* parent = nullptr);
    ~FirstFrame() override;

    bool isShown() const { return m_shown; }

Q_SIGNALS:
    void shown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    bool m_painted = false;
    bool m_shown = false;
};

}  // namespace app
