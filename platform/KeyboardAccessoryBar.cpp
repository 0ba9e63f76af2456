#include "platform/KeyboardAccessoryBar.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"

namespace platform {

namespace {
QPixmap lineImage() {
    return imageNamed(QLatin1String(KeyboardAccessoryBar::LineImage));
}
}  // namespace

KeyboardAccessoryBar::KeyboardAccessoryBar(QWidget* parent)
    : QWidget(parent), m_done(new QToolButton(this)), m_home(parent) {
    setObjectName(QStringLiteral("keyboardAccessoryBar"));
    setAccessibleName(tr("keyboard toolbar"));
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
        m_current->clearFocus();
    }
    if (m_current) {  // clearing the focus normally hides the bar already
        hideFrom(m_current);
    }
}

bool KeyboardAccessoryBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) {
        return false;
    }
    auto* field = qobject_cast<QWidget*>(watched);
    const auto* focus = static_cast<QFocusEvent*>(event);
    // A context menu borrowing the focus does not end editing.
    if (!field || focus->reason() == Qt::PopupFocusReason) {
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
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
    const int fieldTop = field->mapTo(window, QPoint(0, 0)).y();
    int y = fieldTop - Height;
    if (y < 0) {  // no room above: below the field rather than over it
        y = fieldTop + field->height();
    }
    setGeometry(0, y, window->width(), Height);
    raise();
    show();
}

void KeyboardAccessoryBar::hideFrom(QWidget* field) {
    if (m_current != field) {
        return;
    }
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
