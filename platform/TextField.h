#pragma once

#include <QLineEdit>
#include <QPointer>
#include <functional>

namespace platform {

class KeyboardAccessoryBar;

// A one-line text field with the phone's keyboard types: a number or phone keyboard accepts
// only digits, a decimal pad digits and one decimal point. A typed character the field refuses
// takes back the whole typing run it belongs to: the field goes back to what it had before the
// run and takes no more characters until the person deletes, moves the caret, taps the field
// or editing ends, so "1e9" never becomes "19" (see refuseTyping). A paste may hold blanks and
// the usual separators ("138-0013-8000", "¥1,234.50"), which are left out; anything else in
// it refuses it whole. An edit that would make the text longer than the length limit is
// refused whole (a long paste is not cut to fit); the field is full, so the next is too.
// Emits editingDidBegin / editingDidEnd when it gains and loses the focus; an accessory bar set on
// it shows while it edits.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    enum class KeyboardType { Default, Number, Phone, Email, Url, DecimalPad };

    explicit TextField(QWidget* parent = nullptr);

    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type);

    // 0: no limit. Use this rather than QLineEdit's maxLength, which cuts a paste to fit.
    void setLengthLimit(int limit);
    int lengthLimit() const { return m_lengthLimit; }

    void setPlaceholder(const QString& text);  // also its accessible name when it has none
    QString placeholder() const { return placeholderText(); }

    void setInputAccessoryView(KeyboardAccessoryBar* bar);
    KeyboardAccessoryBar* inputAccessoryView() const;

    bool isEditing() const { return hasFocus(); }

Q_SIGNALS:
    void editingDidBegin();
    void editingDidEnd();
    // Typed characters or a paste were refused; the field holds what it had before them.
    void typingRefused();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    // Whether characters the person typed are being put in now.
    bool isTyping() const { return m_typing; }
    // Takes back the typing run under way: the text (and caret) it started from comes back and
    // further characters are refused until the run ends. For a subclass's own rules.
    void refuseTyping();

private:
    bool digitsOnly() const;
    bool decimal() const { return m_keyboardType == KeyboardType::DecimalPad; }
    void insertFiltered(const QString& text);
    void updateEditRule();
    void typed(const std::function<void()>& apply);
    void endTypingRun();

    KeyboardType m_keyboardType = KeyboardType::Default;
    int m_lengthLimit = 0;
    QPointer<KeyboardAccessoryBar> m_accessory;
    // The typing run: what the field held before it, and after its last character.
    bool m_runOpen = false;
    bool m_refusing = false;
    bool m_typing = false;
    QString m_runStart;
    int m_runCursor = 0;
    QString m_runEnd;
};

}  // namespace platform
