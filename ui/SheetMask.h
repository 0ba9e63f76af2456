#pragma once

#include <QWidget>
#include <functional>

namespace ui {

// The dimmed screen under a bottom sheet (a picker, the share sheet): black at half opacity
// over the whole window, faded through setAlpha(); a tap on it runs tapped (the sheet closes).
// Its owner puts it on the window as an overlay of kind Mask, so sign-out clears it.
class SheetMask : public QWidget {
    Q_OBJECT
public:
    // accessibleName says what a tap does ("关闭选择", "关闭分享").
    SheetMask(const QString& accessibleName, std::function<void()> tapped);

    // From 0 (clear) to 1 (the full dimming).
    void setAlpha(qreal alpha);
    qreal alpha() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_tapped;
};

}  // namespace ui
