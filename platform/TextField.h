#pragma once

#include <QLineEdit>
#include <QPointer>

namespace platform {

class KeyboardAccessoryBar;

// A one-line text field with the phone's keyboard types: a number or phone keyboard accepts
// only digits (typed or pasted). Emits editingDidBegin / editingDidEnd when it gains and loses
// the focus; an accessory bar set on it shows above it while it edits.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    enum class KeyboardType { Default, Number, Phone, Email, Url };

    explicit TextField(QWidget* parent = nullptr);

    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type);

    void setPlaceholder(const QString& text);  // also its accessible name when it has none
    QString placeholder() const { return placeholderText(); }

    void setInputAccessoryView(KeyboardAccessoryBar* bar);
    KeyboardAccessoryBar* inputAccessoryView() const { return m_accessory; }

    bool isEditing() const { return hasFocus(); }

Q_SIGNALS:
    void editingDidBegin();
    void editingDidEnd();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool digitsOnly() const;
    void insertFiltered(const QString& text);

    KeyboardType m_keyboardType = KeyboardType::Default;
    QPointer<KeyboardAccessoryBar> m_accessory;
};

}  // namespace platform
