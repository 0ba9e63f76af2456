#include "platform/TextField.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include "platform/KeyboardAccessoryBar.h"

namespace platform {

TextField::TextField(QWidget* parent) : QLineEdit(parent) {
    setClearButtonEnabled(false);
    setFrame(false);
}

bool TextField::digitsOnly() const {
    return m_keyboardType == KeyboardType::Number || m_keyboardType == KeyboardType::Phone;
}

void TextField::setKeyboardType(KeyboardType type) {
    m_keyboardType = type;
    Qt::InputMethodHints hints = Qt::ImhNone;
    switch (type) {
        case KeyboardType::Number:
            hints = Qt::ImhDigitsOnly;
            break;
        case KeyboardType::Phone:
            hints = Qt::ImhDialableCharactersOnly | Qt::ImhDigitsOnly;
            break;
        case KeyboardType::Email:
            hints = Qt::ImhEmailCharactersOnly;
            break;
        case KeyboardType::Url:
            hints = Qt::ImhUrlCharactersOnly;
            break;
        case KeyboardType::Default:
            break;
    }
    setInputMethodHints(hints);
    if (digitsOnly()) {
        // Typed text goes through the validator; pasted text is filtered in keyPressEvent.
        setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
        QString digits;
        for (const QChar c : text()) {
            if (c.isDigit() && c.unicode() < 128) {
                digits.append(c);
            }
        }
        if (digits != text()) {
            setText(digits);
        }
    } else {
        setValidator(nullptr);
    }
}

void TextField::setPlaceholder(const QString& text) {
    setPlaceholderText(text);
    if (accessibleName().isEmpty()) {
        setAccessibleName(text);
    }
}

void TextField::insertFiltered(const QString& text) {
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits.append(c);
        }
    }
    if (!digits.isEmpty()) {
        insert(digits);  // max length still applies
    }
}

void TextField::keyPressEvent(QKeyEvent* event) {
    // "138 0013-8000" pasted into a phone field keeps its digits instead of being refused whole.
    if (digitsOnly() && event->matches(QKeySequence::Paste)) {
        insertFiltered(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextField::setInputAccessoryView(KeyboardAccessoryBar* bar) {
    if (m_accessory) {
        m_accessory->detach(this);
    }
    m_accessory = bar;
    if (bar) {
        bar->attach(this);
    }
}

void TextField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Coming back from the context menu continues the same editing.
    if (event->reason() != Qt::PopupFocusReason) {
        Q_EMIT editingDidBegin();
    }
}

void TextField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) {
        Q_EMIT editingDidEnd();
    }
}

}  // namespace platform
