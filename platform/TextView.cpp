#include "platform/TextView.h"

#include <QFocusEvent>

namespace platform {

TextView::TextView(QWidget* parent) : QPlainTextEdit(parent) {
    QFont f = font();
    f.setPixelSize(16);
    setFont(f);
    setPlaceholderColor(QColor(0x8E, 0x8E, 0x93));  // the phone's system grey
    // Pasted rich text arrives as plain text: this view never holds formatting.
    setTabChangesFocus(true);
}

void TextView::setPlaceholder(const QString& text) {
    setPlaceholderText(text);
    if (accessibleName().isEmpty()) {
        setAccessibleName(text);
    }
}

QColor TextView::placeholderColor() const {
    return palette().color(QPalette::PlaceholderText);
}

void TextView::setPlaceholderColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::PlaceholderText, color);
    setPalette(p);
}

void TextView::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason) {
        Q_EMIT editingDidBegin();
    }
}

void TextView::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) {
        Q_EMIT editingDidEnd();
    }
}

}  // namespace platform
