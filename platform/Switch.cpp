#include "platform/Switch.h"

#include <QPainter>

#include "platform/Color.h"

namespace platform {

namespace {
const QColor kOffRim(0xE5, 0xE5, 0xE5);
const QColor kKnobShade(0, 0, 0, 40);
}  // namespace

Switch::Switch(QWidget* parent) : QAbstractButton(parent), m_onTint(colorFromHex(kTintColor)) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Its state is what a screen reader says; the name comes from the row it stands in.
    connect(this, &QAbstractButton::toggled, this, [this] { update(); });
}

void Switch::setOnTintColor(const QColor& colour) {
    m_onTint = colour;
    update();
}

QSize Switch::sizeHint() const {
    return {kWidth, kHeight};
}

// The whole area flips it, not only the track: a finger is not that precise.
bool Switch::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

void Switch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The track stands in the middle of whatever room the switch is given.
    QRectF track(0, 0, kWidth, kHeight);
    track.moveCenter(QRectF(rect()).center());
    const qreal radius = track.height() / 2;
    const bool on = isChecked();
    if (!isEnabled()) {
        painter.setOpacity(0.5);
    }
    painter.setPen(on ? QPen(Qt::NoPen) : QPen(kOffRim, 1.5));
    painter.setBrush(on ? m_onTint : QColor(Qt::white));
    painter.drawRoundedRect(track.adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
    const qreal knob = track.height() - 4;
    const QRectF knobRect(on ? track.right() - 2 - knob : track.left() + 2, track.top() + 2, knob,
                          knob);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kKnobShade);
    painter.drawEllipse(knobRect.translated(0, 1));
    painter.setBrush(Qt::white);
    painter.setPen(on ? QPen(Qt::NoPen) : QPen(kOffRim, 1));
    painter.drawEllipse(knobRect);
}

}  // namespace platform
