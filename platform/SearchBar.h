#pragma once

#include <QWidget>

class QLineEdit;

namespace platform {

// A search field on a grey band, as a table's header: it reports every change of its text and
// the keyboard's search key; resignFirstResponder() hides the keyboard.
class SearchBar : public QWidget {
    Q_OBJECT
public:
    explicit SearchBar(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setPlaceholder(const QString& placeholder);
    QLineEdit* textField() const { return m_field; }
    bool isFirstResponder() const;
    void resignFirstResponder();

Q_SIGNALS:
    void textDidChange(const QString& text);
    void searchButtonClicked();

private:
    QLineEdit* m_field;
};

}  // namespace platform
