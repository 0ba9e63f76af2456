#include "platform/FieldHint.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPainter>

#include "platform/KeyboardAccessoryBar.h"
#include "platform/PlaceWatch.h"
#include "platform/PlainLabel.h"
#include "platform/Window.h"

namespace platform {

namespace {
constexpr int kPadX = 10;
constexpr int kPadY = 6;
}  // namespace

FieldHint::FieldHint(QWidget* field)
    : m_field(field),
      m_label(new PlainLabel(this)),
      m_placeWatch(new PlaceWatch([this] { place(); }, this)) {
    setObjectName(QStringLiteral("fieldHint"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    m_label->setObjectName(QStringLiteral("fieldHintText"));
    m_label->setFont(PlainLabel::fontNamed(QStringLiteral("Helvetica-light"), 13));
    m_label->setTextColor(Qt::white);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

FieldHint::~FieldHint() {
    if (m_shown && m_field) {
        m_field->setAccessibleDescription(m_fieldDescription);
    }
}

QString FieldHint::text() const {
    return m_label->text();
}

void FieldHint::showText(const QString& text) {
    if (!m_field) {
        return;
    }
    const bool changed = !m_shown || text != m_label->text();
    m_label->setText(text);
    setAccessibleName(text);
    if (!m_shown) {
        m_fieldDescription = m_field->accessibleDescription();
    }
    m_field->setAccessibleDescription(text);
    m_shown = true;
    QWidget* window = m_field->window();
    if (parentWidget() != window) {
        if (auto* platformWindow = qobject_cast<Window*>(window)) {
            resize(1, 1);  // an overlay with a size of its own keeps it
            platformWindow->addOverlay(this, OverlayKind::Notice);
        } else {
            setParent(window);
        }
    }
    m_placeWatch->watch(m_field);
    place();
    show();
    raise();
    if (changed) {
        QAccessibleEvent alert(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

void FieldHint::dismiss() {
    if (!m_shown) {
        return;
    }
    m_shown = false;
    m_placeWatch->watch(nullptr);
    hide();
    if (m_field) {
        m_field->setAccessibleDescription(m_fieldDescription);
    }
}

// Under the field, in line with its text, as wide as the text needs (never wider than the
// window); above it when the box would reach where the keyboard begins.
void FieldHint::place() {
    QWidget* window = parentWidget();
    if (!m_field || !window) {
        return;
    }
    const int maxWidth = qMax(40, window->width() - 2 * kGap);
    m_label->setMaximumWidth(maxWidth - 2 * kPadX);
    m_label->setWordWrap(false);
    QSize text = m_label->sizeHint();
    if (text.width() > maxWidth - 2 * kPadX) {
        m_label->setWordWrap(true);
        text = QSize(maxWidth - 2 * kPadX, m_label->heightForWidth(maxWidth - 2 * kPadX));
    }
    const QSize box(text.width() + 2 * kPadX, text.height() + 2 * kPadY);
    const QRect field(m_field->mapTo(window, QPoint(0, 0)), m_field->size());
    // In line with where the field's text begins (a form field's icon margin left out).
    int left = field.left();
    const auto* line = qobject_cast<const QLineEdit*>(m_field.data());
    if (line && !(line->alignment() & (Qt::AlignRight | Qt::AlignHCenter))) {
        left += line->textMargins().left();
    }
    const int x = qBound(kGap, left, qMax(kGap, window->width() - box.width() - kGap));
    const int keyboardTop = window->height() - KeyboardAccessoryBar::Height;
    int y = field.bottom() + 1 + kGap;
    if (y + box.height() > keyboardTop) {
        // A field down there has the keyboard bar right above it: the box goes over the bar.
        const int above = field.bottom() >= keyboardTop ? field.top() - KeyboardAccessoryBar::Height
                                                        : field.top();
        y = qMax(0, above - kGap - box.height());
    }
    setGeometry(QRect(QPoint(x, y), box));
    m_label->setGeometry(kPadX, kPadY, text.width(), text.height());
}

void FieldHint::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 191));  // a text HUD's box: black at 75 %
    painter.drawRoundedRect(rect(), 6, 6);
}

}  // namespace platform
