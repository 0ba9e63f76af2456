#include "platform/TextField.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QValidator>
#include <algorithm>
#include <utility>

#include "platform/Editing.h"
#include "platform/KeyboardAccessoryBar.h"

namespace platform {

namespace {

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// What the field accepts after an edit. An edit that would break it is refused whole (QLineEdit
// goes back to the text before it), so a paste too long for the field is not cut to fit. It
// notes a refused character (not a refused length), which takes back the typing run.
class EditRule : public QValidator {
public:
    EditRule(bool digitsOnly, bool decimal, int lengthLimit, QObject* parent)
        : QValidator(parent),
          m_digitsOnly(digitsOnly),
          m_decimal(decimal),
          m_lengthLimit(lengthLimit) {}

    State validate(QString& input, int&) const override {
        if (!charactersFit(input)) {
            m_refusedCharacter = true;
            return Invalid;
        }
        if (m_lengthLimit > 0 && input.size() > m_lengthLimit) {
            return Invalid;
        }
        return Acceptable;
    }

    bool charactersFit(const QString& input) const {
        if (m_digitsOnly && !std::all_of(input.cbegin(), input.cend(), isAsciiDigit)) {
            return false;
        }
        return !m_decimal || (input.count(QLatin1Char('.')) <= 1 &&
                              std::all_of(input.cbegin(), input.cend(), [](QChar c) {
                                  return isAsciiDigit(c) || c == QLatin1Char('.');
                              }));
    }

    // Whether a character was refused since the last call.
    bool takeRefusedCharacter() const { return std::exchange(m_refusedCharacter, false); }

private:
    bool m_digitsOnly;
    bool m_decimal;
    int m_lengthLimit;
    mutable bool m_refusedCharacter = false;
};

// A key that puts characters in: printable text, no shortcut.
bool insertsText(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty() || event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
        return false;
    }
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

}  // namespace

TextField::TextField(QWidget* parent) : QLineEdit(parent) {
    setClearButtonEnabled(false);
    setFrame(false);
    // A read-only field (a picker's value) shows a choice, not text to select: Tab into it, a
    // drag or a double click select nothing.
    connect(this, &QLineEdit::selectionChanged, this, [this] {
        if (isReadOnly() && hasSelectedText()) {
            deselect();
        }
    });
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
    // Blanks and separators are left out ("138 0013-8000", "¥1,234.50"); anything else, or a
    // second point, refuses the paste whole: "1e9" or "12万" never loses its meaning silently.
    QString kept = this->text();
    if (hasSelectedText()) {
        kept.remove(selectionStart(), selectedText().size());
    }
    bool point = !decimal() || kept.contains(QLatin1Char('.'));
    QString digits;
    for (const QChar c : text) {
        if (isAsciiDigit(c)) {
            digits.append(c);
        } else if (c == QLatin1Char('.') && !point) {
            digits.append(c);
            point = true;
        } else if (!c.isSpace() && c != QLatin1Char('-') &&
                   !(decimal() &&
                     (c == QLatin1Char(',') || c == QChar(0x00A5) || c == QChar(0xFFE5)))) {
            Q_EMIT typingRefused();
            return;
        }
    }
    if (!digits.isEmpty()) {
        insert(digits);  // the length limit still applies: too many digits are refused whole
    }
}

void TextField::typed(const std::function<void()>& apply) {
    if (m_refusing) {
        return;
    }
    if (!m_runOpen || text() != m_runEnd) {
        m_runOpen = true;
        m_runStart = text();
        m_runCursor = cursorPosition();
    }
    const auto* rule = dynamic_cast<const EditRule*>(validator());
    if (rule) {
        rule->takeRefusedCharacter();
    }
    m_typing = true;
    apply();
    m_typing = false;
    if (rule && rule->takeRefusedCharacter() && !m_refusing) {
        refuseTyping();
    }
    m_runEnd = text();
}

void TextField::refuseTyping() {
    m_refusing = true;
    setText(m_runStart);
    setCursorPosition(m_runCursor);
    m_runEnd = text();
    Q_EMIT typingRefused();
}

void TextField::endTypingRun() {
    m_runOpen = false;
    m_refusing = false;
}

void TextField::keyPressEvent(QKeyEvent* event) {
    // "138 0013-8000" pasted into a phone field keeps its digits instead of being refused whole.
    if ((digitsOnly() || decimal()) && event->matches(QKeySequence::Paste)) {
        endTypingRun();
        insertFiltered(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    if (m_longInput == LongInput::Cut && m_lengthLimit > 0 && event->matches(QKeySequence::Paste)) {
        endTypingRun();
        const QString kept = fitting(QGuiApplication::clipboard()->text());
        if (!kept.isEmpty()) {
            insert(kept);
        }
        event->accept();
        return;
    }
    if (!insertsText(event)) {
        endTypingRun();
        QLineEdit::keyPressEvent(event);
        return;
    }
    typed([this, event] { QLineEdit::keyPressEvent(event); });
    event->accept();
}

void TextField::inputMethodEvent(QInputMethodEvent* event) {
    if (event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    if (m_longInput == LongInput::Cut && m_lengthLimit > 0) {
        const QString kept = fitting(event->commitString());
        if (kept != event->commitString()) {
            QInputMethodEvent cut(event->preeditString(), event->attributes());
            cut.setCommitString(kept, event->replacementStart(), event->replacementLength());
            typed([this, &cut] { QLineEdit::inputMethodEvent(&cut); });
            event->accept();
            return;
        }
    }
    typed([this, event] { QLineEdit::inputMethodEvent(event); });
    event->accept();
}

void TextField::mousePressEvent(QMouseEvent* event) {
    endTypingRun();
    QLineEdit::mousePressEvent(event);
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
    endTypingRun();
    QLineEdit::focusInEvent(event);
    // A context menu, a pop-up or another window giving the focus back continues the same
    // editing; the focus arriving any other way, or first, begins one.
    if (editingChange(event) == EditingChange::Began || !isEditingInProgress(this)) {
        setEditingInProgress(this, true);
        Q_EMIT editingDidBegin();
    }
}

void TextField::focusOutEvent(QFocusEvent* event) {
    endTypingRun();
    QLineEdit::focusOutEvent(event);
    if (editingChange(event) == EditingChange::Ended) {
        setEditingInProgress(this, false);
        Q_EMIT editingDidEnd();
    }
}

}  // namespace platform
