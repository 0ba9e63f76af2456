#pragma once

#include <QRegularExpression>

#include "platform/KeyboardAccessoryBar.h"
#include "platform/TextField.h"

namespace platform {

// A text field that only ever holds a text on the way to its pattern: after each edit the text
// is checked, and one that can no longer complete the pattern is refused (a seventh digit in a
// six-digit field, a letter in a card number). A typed character refused while the text could
// still grow takes back the whole typing run, as TextField does ("1e9" never becomes "19");
// one refused because the text is full (a seventh digit in a six-digit field, a third
// decimal) is refused alone, like a length limit. Nothing can be selected,
// copied or pasted (no edit menu, no such keys), so a secret typed into it stays inside. The
// accessible name lets a person, or a test, find it to type into.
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

    // Secure entry: the characters and the caret are not drawn; the owner shows what it wants
    // (dots) from the text's length.
    void setSecureEntry(bool secure);

Q_SIGNALS:
    // After every edit that the pattern accepted or reverted, with the text now held.
    void patternEdited(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void checkEdit();
    // Nothing more can be added to candidate at its end.
    bool isFull(const QString& candidate) const;

    QRegularExpression m_pattern;
    QString m_accepted;
};

}  // namespace platform
