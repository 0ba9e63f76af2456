#pragma once

#include <QLineEdit>
#include <QPointer>

namespace platform {

class KeyboardAccessoryBar;

// A one-line text field with the phone's keyboard types: a number or phone keyboard accepts
// only digits (typed or pasted), a decimal pad digits and one decimal point. An edit that would
// make the text longer than the length limit is refused whole (a long paste is not cut to fit).
// Emits editingDidBegin / editingDidEnd when it gains and loses the focus; an accessory bar set on
// it shows while it edits.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    enum class KeyboardType { Default, Number, Phone, Email, Url, DecimalPad };

    explicit TextField(QWidget* parent = nullptr);

    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type);

    // What a paste or a composition longer than the room left does: refused whole, or cut to
    // its first characters that fit. A typed key past the limit is refused either way.
    enum class LongInput { Refuse, Cut };
    // 0: no limit. Use this rather than QLineEdit's maxLength, which cuts a paste to fit, or a
    // screen's own filter, which loses the cursor.
    void setLengthLimit(int limit, LongInput longInput = LongInput::Refuse);
    int lengthLimit() const { return m_lengthLimit; }

    void setPlaceholder(const QString& text);  // also its accessible name when it has none
    QString placeholder() const { return placeholderText(); }

    void setInputAccessoryView(KeyboardAccessoryBar* bar);
    KeyboardAccessoryBar* inputAccessoryView() const;

    bool isEditing() const { return hasFocus(); }

Q_SIGNALS:
    void editingDidBegin();
    void editingDidEnd();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    bool digitsOnly() const;
    bool decimal() const { return m_keyboardType == KeyboardType::DecimalPad; }
    void insertFiltered(const QString& text);
    // The first characters of text that fit over the selection (never half a character).
    QString fitting(const QString& text) const;
    void updateEditRule();

    KeyboardType m_keyboardType = KeyboardType::Default;
    int m_lengthLimit = 0;
    LongInput m_longInput = LongInput::Refuse;
    QPointer<KeyboardAccessoryBar> m_accessory;
};

}  // namespace platform
