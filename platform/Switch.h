#pragma once

#include <QAbstractButton>
#include <QColor>

namespace platform {

// The phone's on/off switch: a rounded track with a white knob, the track filled with the tint
// colour when on, white with a grey rim when off. A click or Space flips it (toggled); it has
// no desktop check box look and, like every control, no mark of a click.
class Switch : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kWidth = 51;
    static constexpr int kHeight = 31;

    explicit Switch(QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on) { setChecked(on); }
    void setOnTintColor(const QColor& colour);
    QColor onTintColor() const { return m_onTint; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QColor m_onTint;
};

}  // namespace platform
