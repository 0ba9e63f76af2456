#include "platform/KeyboardAccessoryBar.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include "platform/Device.h"
#include "platform/Editing.h"
#include "platform/ImageNamed.h"
#include "platform/PlaceWatch.h"
#include "platform/PlainLabel.h"

namespace platform {

namespace {
QPixmap lineImage() {
    return imageNamed(QLatin1String(KeyboardAccessoryBar::LineImage));
}
}  // namespace

KeyboardAccessoryBar::KeyboardAccessoryBar(QWidget* parent)
    : QWidget(parent),
      m_done(new QToolButton(this)),
      m_placeWatch(new PlaceWatch([this] { place(); }, this)),
      m_home(parent) {
    setObjectName(QStringLiteral("keyboardAccessoryBar"));
    setAccessibleName(QStringLiteral("键盘工具栏"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xF7, 0xF7, 0xF7));  // default bar style, opaque
    setPalette(p);

    m_done->setObjectName(QStringLiteral("doneButton"));
    m_done->setText(QStringLiteral("完成"));
    m_done->setAccessibleName(m_done->text());
    m_done->setFont(PlainLabel::fontNamed(QStringLiteral("Helvetica-light"), 18));
    m_done->setAutoRaise(true);
    // Pressing done must not take the focus itself, or editing would end before it is asked to.
    m_done->setFocusPolicy(Qt::NoFocus);
    m_done->setStyleSheet(
        QStringLiteral("QToolButton { color: %1; border: none; padding: 0 12px; }")
            .arg(colorFromHex(DoneColor).name()));
    connect(m_done, &QToolButton::clicked, this, [this] {
        Q_EMIT donePressed();
        resignKeyboard();
    });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 1);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addStretch(1);
    layout->addWidget(m_done);

    // An editing that ends in an inactive window sends its field no focus event.
    watchEditingEnds(this, [this](QWidget* field) {
        if (field && field == m_current) {
            hideFrom(field);
        }
    });

    m_line = lineImage();
    if (parent) {
        // Shown, the bar lives in the field's window; it still goes with the one who made it.
        connect(parent, &QObject::destroyed, this, &QObject::deleteLater);
    }
    resize(Device::screenSize().width(), Height);
    hide();
}

QSize KeyboardAccessoryBar::sizeHint() const {
    return {Device::screenSize().width(), Height};
}

void KeyboardAccessoryBar::attach(QWidget* field) {
    if (!field) {
        return;
    }
    for (const QPointer<QWidget>& f : m_fields) {
        if (f == field) {
            return;
        }
    }
    m_fields.append(field);
    field->installEventFilter(this);
    connect(field, &QObject::destroyed, this, [this] {
        m_fields.removeAll(QPointer<QWidget>());
        if (!m_current) {
            hide();
        }
    });
    if (field->hasFocus()) {
        showFor(field);
    }
}

void KeyboardAccessoryBar::detach(QWidget* field) {
    if (!field) {
        return;
    }
    field->removeEventFilter(this);
    disconnect(field, nullptr, this, nullptr);
    m_fields.removeAll(QPointer<QWidget>(field));
    if (m_current == field) {
        hideFrom(field);
    }
}

void KeyboardAccessoryBar::resignKeyboard() {
    if (m_current) {
        resignEditing(m_current);
    }
    if (m_current) {  // clearing the focus normally hides the bar already
        hideFrom(m_current);
    }
}

bool KeyboardAccessoryBar::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut) {
        return false;
    }
    auto* field = qobject_cast<QWidget*>(watched);
    const auto* focus = static_cast<QFocusEvent*>(event);
    // A context menu, a pop-up or another window borrowing the focus does not end editing; the
    // focus arriving by the window's activation shows the bar all the same.
    if (!field || !m_fields.contains(field) || focus->reason() == Qt::PopupFocusReason ||
        (type == QEvent::FocusOut && editingChange(field, focus) == EditingChange::None)) {
        return false;
    }
    if (type == QEvent::FocusIn) {
        showFor(field);
    } else {
        hideFrom(field);
    }
    return false;
}

void KeyboardAccessoryBar::showFor(QWidget* field) {
    QWidget* window = field->window();
    m_current = field;
    if (parentWidget() != window) {
        setParent(window);
    }
    m_placeWatch->watch(field);
    place();
    raise();
    show();
}

// Where the phone's keyboard would begin: the bottom of the window. A field down there is
// never covered: the bar goes right above it then (or below it when there is no room).
void KeyboardAccessoryBar::place() {
    QWidget* window = parentWidget();
    if (!m_current || !window) {
        return;
    }
    const QRect field(m_current->mapTo(window, QPoint(0, 0)), m_current->size());
    QRect bar(0, window->height() - Height, window->width(), Height);
    if (bar.intersects(field)) {
        bar.moveTop(field.top() - Height);
        if (bar.top() < 0) {
            bar.moveTop(field.bottom() + 1);
        }
    }
    setGeometry(bar);
}

void KeyboardAccessoryBar::hideFrom(QWidget* field) {
    if (m_current != field) {
        return;
    }
    m_placeWatch->watch(nullptr);
    m_current = nullptr;
    hide();
    if (m_home && parentWidget() != m_home) {
        setParent(m_home);
        hide();
    }
}

void KeyboardAccessoryBar::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    const QRect line(0, height() - 1, width(), 1);
    if (!m_line.isNull()) {
        painter.drawPixmap(line, m_line);
    } else {
        painter.fillRect(line, QColor(0xDD, 0xDD, 0xDD));
    }
}

}  // namespace platform
