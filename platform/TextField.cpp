#include "platform/TextField.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QValidator>
#include <algorithm>

#include "platform/Editing.h"
#include "platform/KeyboardAccessoryBar.h"

namespace platform {

namespace {

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// What the field accepts after an edit. An edit that would break it is refused whole (QLineEdit
// goes back to the text before it), so a paste too long for the field is not cut to fit.
class EditRule : public QValidator {
public:
    EditRule(bool digitsOnly, bool decimal, int lengthLimit, QObject* parent)
        : QValidator(parent),
          m_digitsOnly(digitsOnly),
          m_decimal(decimal),
          m_lengthLimit(lengthLimit) {}

    State validate(QString& input, int&) const override {
        if (m_lengthLimit > 0 && input.size() > m_lengthLimit) {
            return Invalid;
        }
        if (m_digitsOnly && !std::all_of(input.cbegin(), input.cend(), isAsciiDigit)) {
            return Invalid;
        }
        if (m_decimal && (input.count(QLatin1Char('.')) > 1 ||
                          !std::all_of(input.cbegin(), input.cend(), [](QChar c) {
                              return isAsciiDigit(c) || c == QLatin1Char('.');
                          }))) {
            return Invalid;
        }
        return Acceptable;
    }

private:
    bool m_digitsOnly;
    bool m_decimal;
    int m_lengthLimit;
};

}  // namespace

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
        case KeyboardType::DecimalPad:
            hints = Qt::ImhFormattedNumbersOnly;
            break;
        case KeyboardType::Default:
            break;
    }
    setInputMethodHints(hints);
    if (digitsOnly()) {
        QString digits;
        for (const QChar c : text()) {
            if (isAsciiDigit(c)) {
                digits.append(c);
            }
        }
        if (digits != text()) {
            setText(digits);
        }
    }
    updateEditRule();
}

void TextField::setLengthLimit(int limit, LongInput longInput) {
    m_lengthLimit = qMax(0, limit);
    m_longInput = longInput;
    updateEditRule();
}

// Typed text goes through the rule; pasted text is first filtered to digits in keyPressEvent.
void TextField::updateEditRule() {
    const QValidator* old = validator();
    if (digitsOnly() || decimal() || m_lengthLimit > 0) {
        setValidator(new EditRule(digitsOnly(), decimal(), m_lengthLimit, this));
    } else {
        setValidator(nullptr);
    }
    if (dynamic_cast<const EditRule*>(old)) {
        delete old;
    }
}

void TextField::setPlaceholder(const QString& text) {
    setPlaceholderText(text);
    if (accessibleName().isEmpty()) {
        setAccessibleName(text);
    }
}

void TextField::insertFiltered(const QString& text) {
    // A decimal pad keeps one point: the first pasted one when the field has none yet.
    QString kept = this->text();
    if (hasSelectedText()) {
        kept.remove(selectionStart(), selectedText().size());
    }
    bool point = !decimal() || kept.contains(QLatin1Char('.'));
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits.append(c);
        } else if (c == QLatin1Char('.') && !point) {
            digits.append(c);
            point = true;
        }
    }
    if (!digits.isEmpty()) {
        insert(digits);  // the length limit still applies: too many digits are refused whole
    }
}

void TextField::keyPressEvent(QKeyEvent* event) {
    // "138 0013-8000" pasted into a phone field keeps its digits instead of being refused whole.
    if ((digitsOnly() || decimal()) && event->matches(QKeySequence::Paste)) {
        insertFiltered(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    if (m_longInput == LongInput::Cut && m_lengthLimit > 0 && event->matches(QKeySequence::Paste)) {
        const QString kept = fitting(QGuiApplication::clipboard()->text());
        if (!kept.isEmpty()) {
            insert(kept);
        }
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextField::inputMethodEvent(QInputMethodEvent* event) {
    if (m_longInput == LongInput::Cut && m_lengthLimit > 0 && !event->commitString().isEmpty()) {
        const QString kept = fitting(event->commitString());
        if (kept != event->commitString()) {
            QInputMethodEvent cut(event->preeditString(), event->attributes());
            cut.setCommitString(kept, event->replacementStart(), event->replacementLength());
            QLineEdit::inputMethodEvent(&cut);
            return;
        }
    }
    QLineEdit::inputMethodEvent(event);
}

QString TextField::fitting(const QString& text) const {
    const int room = m_lengthLimit - int(this->text().size() - selectedText().size());
    if (room <= 0) {
        return {};
    }
    int end = qMin(room, int(text.size()));
    if (end > 0 && end < text.size() && text.at(end - 1).isHighSurrogate()) {
        --end;
    }
    return text.left(end);
}

KeyboardAccessoryBar* TextField::inputAccessoryView() const {
    return m_accessory;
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
    // A context menu, a pop-up or another window giving the focus back continues the same
    // editing; the focus arriving any other way, or first, begins one.
    if (editingChange(event) == EditingChange::Began || !isEditingInProgress(this)) {
        setEditingInProgress(this, true);
        Q_EMIT editingDidBegin();
    }
}

void TextField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (editingChange(event) == EditingChange::Ended) {
        setEditingInProgress(this, false);
        Q_EMIT editingDidEnd();
    }
}

}  // namespace platform
