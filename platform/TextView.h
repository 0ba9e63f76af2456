#pragma once

#include <QColor>
#include <QPlainTextEdit>

namespace platform {

// A multi-line plain-text view whose placeholder shows while it is empty. Emits
// editingDidBegin / editingDidEnd like TextField, so the keyboard accessory bar can serve it.
class TextView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextView(QWidget* parent = nullptr);

    QString placeholder() const { return placeholderText(); }
    void setPlaceholder(const QString& text);  // also its accessible name when it has none
    QColor placeholderColor() const;
    void setPlaceholderColor(const QColor& color);

    QString text() const { return toPlainText(); }
    void setText(const QString& text) { setPlainText(text); }

Q_SIGNALS:
    void editingDidBegin();
    void editingDidEnd();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace platform
