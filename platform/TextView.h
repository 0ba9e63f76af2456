#pragma once

#include <QColor>
#include <QPlainTextEdit>
#include <QPointer>

namespace platform {

class FieldHint;

// A multi-line plain-text view whose placeholder shows while it is empty. Emits
// editingDidBegin / editingDidEnd like TextField, so the keyboard accessory bar can serve it.
// With a length limit (UTF-16 units), an edit of a full view that would make it longer is
// undone, and a longer text (a paste into a view with room) is cut to the limit once no
// input-method composition is pending; a composition itself is never cut. Either way the
// field's hint says "最多输入N个字" until the next accepted edit, a click or the end of editing.
class TextView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextView(QWidget* parent = nullptr);
    ~TextView() override;

    QString placeholder() const { return placeholderText(); }
    void setPlaceholder(const QString& text);  // also its accessible name when it has none
    QColor placeholderColor() const;
    void setPlaceholderColor(const QColor& color);

    QString text() const { return toPlainText(); }
    void setText(const QString& text) { setPlainText(text); }

    // 0: no limit.
    void setLengthLimit(int limit);
    int lengthLimit() const { return m_lengthLimit; }
    bool isComposing() const { return m_composing; }
    // The hint showing now; empty when none shows.
    QString shownHint() const;

Q_SIGNALS:
    void editingDidBegin();
    void editingDidEnd();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void enforceLimit();
    void dismissHint();

    int m_lengthLimit = 0;
    bool m_composing = false;
    bool m_enforcing = false;
    QString m_accepted;  // the text after the last accepted edit
    QPointer<FieldHint> m_hint;
};

}  // namespace platform
