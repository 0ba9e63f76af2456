#pragma once

#include <QRegularExpression>

#include "platform/KeyboardAccessoryBar.h"
#include "platform/TextField.h"

namespace platform {

// A text field that only ever holds a text on the way to its pattern: after each edit the text
// is checked, and one that can no longer complete the pattern is refused (a seventh digit in a
// six-digit field, a letter in a card number, a third decimal) by TextField's one rule: the key
// or the paste costs only itself, the keys right after it are refused too, and the hint says
// what the field takes (setPatternHint). A paste goes through the same road (its separators
// left out by the keyboard type). With secure entry nothing can be selected, copied, cut or
// pasted (no edit menu, no such keys), so a secret typed into it stays inside and holds only
// what was typed, in the order typed: the caret, never drawn, stays at the end. A refused paste
// says so with the hint. The accessible name lets a person, or a test, find it to type into.
class PatternTextField : public TextField {
    Q_OBJECT
public:
    explicit PatternTextField(QWidget* parent = nullptr);

    // The full pattern, anchored ("^\\d{6}$").
    void setPattern(const QString& pattern);
    QString pattern() const { return m_pattern.pattern(); }
    // The text matches the whole pattern.
    bool isComplete() const;
    // A text that is, or may still become, a match.
    bool canComplete(const QString& text) const;
    // What the pattern takes, said by the hint when it refuses an edit ("最多两位小数").
    void setPatternHint(const QString& text) { setRuleHint(text); }

    // Secure entry: the characters and the caret are not drawn; the owner shows what it wants
    // (dots) from the text's length.
    void setSecureEntry(bool secure);
    bool isSecureEntry() const;

Q_SIGNALS:
    // After every edit that the pattern accepted or reverted, with the text now held.
    void patternEdited(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void checkEdit();

    QRegularExpression m_pattern;
    QString m_accepted;
    int m_acceptedCaret = 0;  // where the caret stood in it
};

}  // namespace platform
