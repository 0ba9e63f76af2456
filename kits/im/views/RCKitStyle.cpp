#include "kits/im/views/RCKitStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <utility>

#include "platform/Color.h"
#include "platform/PlainLabel.h"
#include "platform/Window.h"

namespace kits::im::style {

QColor color(quint32 rgb, qreal alpha) {
    return platform::colorFromHex(rgb, alpha);
}

QFont font(int pixelSize) {
    return platform::PlainLabel::systemFontOfSize(pixelSize);
}

void setLabelStyle(QLabel* label, int pixelSize, quint32 textColor) {
    label->setFont(font(pixelSize));
    setTextColor(label, textColor);
}

void setTextColor(QWidget* widget, quint32 textColor) {
    const QColor wanted = color(textColor);
    if (widget->palette().color(QPalette::WindowText) == wanted) {
        return;
    }
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, wanted);
    palette.setColor(QPalette::Text, wanted);
    widget->setPalette(palette);
}

}  // namespace kits::im::style

namespace kits::im {

RCRoundedLabel::RCRoundedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

void RCRoundedLabel::setFill(const QColor& fill, qreal radius) {
    if (m_fill != fill || m_radius != radius) {
        m_fill = fill;
        m_radius = radius;
        update();
    }
}

void RCRoundedLabel::paintFill() {
    if (m_fill.alpha() == 0) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    const qreal radius = m_radius < 0 ? height() / 2.0 : m_radius;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

void RCRoundedLabel::paintEvent(QPaintEvent* event) {
    paintFill();
    QLabel::paintEvent(event);
}

RCFlatButton::RCFlatButton(const QString& title, Look look, QWidget* parent)
    : QPushButton(title, parent), m_look(look) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFont(style::font(look == Look::Tile ? style::kNoticeSize : style::kButtonSize));
    setFocusPolicy(Qt::TabFocus);  // Tab reaches it; a click leaves the typing in the field
}

void RCFlatButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal dim = isDown() ? 0.5 : 1.0;
    const QColor tint =
        isEnabled() ? style::color(platform::kTintColor, dim) : style::color(style::kStatusText);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    switch (m_look) {
        case Look::Title:
            painter.setPen(tint);
            painter.setFont(font());
            painter.drawText(rect(), Qt::AlignCenter, text());
            break;
        case Look::PlusCircle: {
            const qreal side = qMin(area.width(), area.height()) - 6;
            const QRectF circle(area.center().x() - side / 2, area.center().y() - side / 2, side,
                                side);
            QPen pen(style::color(style::kControlGlyph, dim), 1.5);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(circle);
            const qreal arm = side * 0.28;
            const QPointF c = circle.center();
            painter.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
            painter.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
            break;
        }
        case Look::Tile: {
            const qreal side = qMin(area.width(), area.height() - 18);
            const QRectF tile(area.center().x() - side / 2, area.top(), side, side);
            painter.setPen(QPen(style::color(style::kHairline), 1));
            painter.setBrush(isDown() ? style::color(style::kPhotoPlaceholder) : QColor(Qt::white));
            painter.drawRoundedRect(tile, 8, 8);
            painter.setPen(style::color(style::kNameText));
            painter.setFont(font());
            painter.drawText(QRectF(area.left(), tile.bottom() + 2, area.width(), 16),
                             Qt::AlignHCenter | Qt::AlignTop, text());
            break;
        }
    }
}

RCInputBar::RCInputBar(QWidget* parent) : QWidget(parent) {}

void RCInputBar::setField(QLineEdit* field) {
    m_field = field;
    if (field) {
        field->setFrame(false);
        // The bar's white box shows through.
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, Qt::white);
        field->setPalette(palette);
    }
    update();
}

void RCInputBar::setSendButton(QAbstractButton* button) {
    if (!button) {
        return;
    }
    // The press leaves the field its focus; the release ends its editing before the send.
    connect(button, &QAbstractButton::pressed, this,
            [this] { m_typingAtPress = m_field && m_field->window()->focusWidget() == m_field; });
    connect(button, &QAbstractButton::clicked, this, [this] {
        const bool typing = std::exchange(m_typingAtPress, false);
        auto* window = m_field ? qobject_cast<platform::Window*>(m_field->window()) : nullptr;
        // Not from under a pop-up the send raised.
        if (typing && m_field && m_field->isVisible() &&
            (!window || window->acceptsInput(m_field))) {
            m_field->setFocus(Qt::OtherFocusReason);
        }
    });
}

void RCInputBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), style::color(style::kInputBar));
    painter.fillRect(QRect(0, 0, width(), 1), style::color(style::kHairline));
    if (m_field) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(style::color(style::kHairline), 1));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(m_field->geometry()).adjusted(-5.5, 0.5, 5.5, -0.5), 6, 6);
    }
}

}  // namespace kits::im
