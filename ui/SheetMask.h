#pragma once

#include <QWidget>
#include <functional>

namespace ui {

// The screen under a bottom sheet (a picker, the share sheet, the hot-line sheet): over the whole
// window, so nothing behind the sheet takes a click; a tap on it runs tapped (the sheet closes),
// and so does Escape. Dimmed, it is black at half opacity faded through setAlpha(); clear, it
// draws nothing (a sheet whose look has no dimming). Its owner puts it on the window as an
// overlay of kind Mask, so sign-out clears it.
class SheetMask : public QWidget {
    Q_OBJECT
public:
    enum class Shade { Dimmed, Clear };

    // accessibleName says what a tap does ("关闭选择", "关闭分享").
    SheetMask(const QString& accessibleName, std::function<void()> tapped,
              Shade shade = Shade::Dimmed);

    // From 0 (clear) to 1 (the full dimming).
    void setAlpha(qreal alpha);
    qreal alpha() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_tapped;
};

}  // namespace ui
