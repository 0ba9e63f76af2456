/*
 * Gives the kit's labels, buttons and input bar their look, painted with QPainter rather than by
 * the desktop style. Setters such as setFill and setGlyph only store a value and ask for a
 * repaint; the paint handlers read the stored values later. The input bar also watches its send
 * button: the press notes whether the field had the focus, and the click uses that note to give
 * the focus back.
 */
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
    // A reused row mostly asks for the colour it already has, and returning here spares it a
    // palette change. Only WindowText is compared; Text is set together with it below.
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
    // Names and messages are shown literally, so "<b>" in one is not taken for markup.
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
    // The fill starts transparent, so a label draws no background until setFill is called.
    if (m_fill.alpha() == 0) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    // A label 40 high with a negative radius gets corners of 20: a circle if it is also 40 wide,
    // else a pill.
    const qreal radius = m_radius < 0 ? height() / 2.0 : m_radius;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

void RCRoundedLabel::paintEvent(QPaintEvent* event) {
    // The fill goes first, because the text is drawn over it.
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

void RCFlatButton::setGlyph(Glyph glyph) {
    m_glyph = glyph;
    update();
}

namespace {

// The item's picture inside its tile, in lines as the "+" of the bar is drawn.
void drawGlyph(QPainter& painter, RCFlatButton::Glyph glyph, const QRectF& box) {
    // Lengths are mostly fractions of the box's width, so a glyph scales with its tile. The box is
    // square, as paintEvent insets a square tile equally on each side.
    const qreal w = box.width();
    const QPointF c = box.center();
    switch (glyph) {
        case RCFlatButton::Glyph::None:
            return;
        case RCFlatButton::Glyph::Album: {
            const QRectF frame = box.adjusted(0, w * 0.1, 0, -w * 0.1);
            painter.drawRoundedRect(frame, 3, 3);
            painter.drawEllipse(QPointF(frame.left() + w * 0.28, frame.top() + w * 0.25), w * 0.08,
                                w * 0.08);
            const QPointF hills[] = {{frame.left(), frame.bottom() - w * 0.1},
                                     {frame.left() + w * 0.35, frame.top() + w * 0.42},
                                     {frame.left() + w * 0.6, frame.bottom() - w * 0.22},
                                     {frame.left() + w * 0.75, frame.top() + w * 0.5},
                                     {frame.right(), frame.bottom() - w * 0.12}};
            painter.drawPolyline(hills, 5);
            return;
        }
        case RCFlatButton::Glyph::Camera: {
            const QRectF body = box.adjusted(0, w * 0.2, 0, -w * 0.05);
            painter.drawRoundedRect(body, 4, 4);
            painter.drawRect(QRectF(c.x() - w * 0.15, box.top() + w * 0.08, w * 0.3, w * 0.12));
            painter.drawEllipse(QPointF(c.x(), body.center().y()), w * 0.2, w * 0.2);
            return;
        }
        case RCFlatButton::Glyph::Location: {
            const QPointF tip(c.x(), box.bottom());
            const qreal r = w * 0.3;
            const QPointF head(c.x(), box.top() + r + 1);
            QPainterPath pin;
            pin.moveTo(tip);
            // Angles run counterclockwise in degrees from three o'clock. The arc starts at the
            // lower right (-60), sweeps 300 over the top and ends at the lower left (240). arcTo
            // first draws a line from the tip to the arc's start, and closeSubpath draws the one
            // back to the tip.
            pin.arcTo(QRectF(head.x() - r, head.y() - r, 2 * r, 2 * r), -60, 300);
            pin.closeSubpath();
            painter.drawPath(pin);
            painter.drawEllipse(head, r * 0.35, r * 0.35);
            return;
        }
        case RCFlatButton::Glyph::Call: {
            // A handset: two ear pieces joined by a curved grip.
            QPainterPath grip;
            grip.moveTo(box.left() + w * 0.15, box.top() + w * 0.3);
            // Both control points lie on the box's bottom, yet the curve only goes three quarters
            // of the way towards them: from ends at 0.3 of the width below the top, its lowest
            // point is at 0.25 * 0.3 + 0.75 * 1 = 0.825.
            grip.cubicTo(QPointF(box.left() + w * 0.2, box.bottom()),
                         QPointF(box.right() - w * 0.2, box.bottom()),
                         QPointF(box.right() - w * 0.15, box.top() + w * 0.3));
            painter.drawPath(grip);
            painter.drawEllipse(QPointF(box.left() + w * 0.15, box.top() + w * 0.25), w * 0.1,
                                w * 0.1);
            painter.drawEllipse(QPointF(box.right() - w * 0.15, box.top() + w * 0.25), w * 0.1,
                                w * 0.1);
            return;
        }
    }
}

}  // namespace

// QPushButton's own painting is not called, so whatever the button shows, its pressed and disabled
// states included, has to be drawn here.
void RCFlatButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Used as the alpha of the colours: a pressed button's title or glyph is drawn at half
    // strength.
    const qreal dim = isDown() ? 0.5 : 1.0;
    const QColor tint =
        isEnabled() ? style::color(platform::kTintColor, dim) : style::color(style::kStatusText);
    // Half a pixel in on each side, so that thin antialiased lines along the edge are not cut off
    // by the widget's border.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    switch (m_look) {
        case Look::Title:
            painter.setPen(tint);
            painter.setFont(font());
            painter.drawText(rect(), Qt::AlignCenter, text());
            break;
        case Look::PlusCircle: {
            // A 40x40 button has an area of 39x39, so the circle is 33 across, from 3.5 to 36.5,
            // and each arm of the plus is 9.24 long.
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
            // The 18 taken from the height hold the title: a gap of 2 and a line of 16. A 64x82
            // button gets a tile of 63 from 0.5 to 63.5 and its title from 65.5 to 81.5, the
            // area's bottom.
            const qreal side = qMin(area.width(), area.height() - 18);
            const QRectF tile(area.center().x() - side / 2, area.top(), side, side);
            painter.setPen(QPen(style::color(style::kHairline), 1));
            painter.setBrush(isDown() ? style::color(style::kPhotoPlaceholder) : QColor(Qt::white));
            painter.drawRoundedRect(tile, 8, 8);
            painter.setPen(QPen(style::color(style::kControlGlyph, dim), 1.5));
            // Without this reset the tile's brush would fill the glyph's shapes, which are meant
            // as outlines.
            painter.setBrush(Qt::NoBrush);
            drawGlyph(painter, m_glyph,
                      tile.adjusted(side * 0.27, side * 0.27, -side * 0.27, -side * 0.27));
            painter.setPen(style::color(style::kNameText));
            painter.setFont(font());
            painter.drawText(QRectF(area.left(), tile.bottom() + 2, area.width(), 16),
                             Qt::AlignHCenter | Qt::AlignTop, text());
            break;
        }
    }
}

RCInputBar::RCInputBar(QWidget* parent) : QWidget(parent) {}

// The bar keeps only a guarded pointer and does not reparent the field. paintEvent uses the
// field's geometry as it is, so the field must be a direct child of the bar for the white box to
// surround it.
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
    // Slots run in the order they were connected. The check for a pop-up below can only see one
    // raised by a send slot that was connected before this one.
    connect(button, &QAbstractButton::clicked, this, [this] {
        // Reading the note clears it, so one press restores the focus at most once.
        const bool typing = std::exchange(m_typingAtPress, false);
        // In a top-level window of another class the cast gives null, and the focus returns
        // without the pop-up check.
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
        // The box reaches 5.5 beyond the field on the left and right, which keeps the text off its
        // border: a field 200 wide gets a box of 211. The field, a child widget, is painted after
        // the bar and so lies on top.
        painter.drawRoundedRect(QRectF(m_field->geometry()).adjusted(-5.5, 0.5, 5.5, -0.5), 6, 6);
    }
}

}  // namespace kits::im
