#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace platform {

// What the system's own sheets share (contacts, the message editor): a white page that covers
// the key window, a bar in the tint colour on top with flat titles, the content below it.
class SystemSheet : public QWidget {
    Q_OBJECT
public:
    explicit SystemSheet(const QString& objectName, QWidget* parent = nullptr);

protected:
    // A pop-up: Escape presses the bar's first button (the sheets' 取消), Return and Enter the
    // bar button that has the focus.
    void keyPressEvent(QKeyEvent* event) override;
    // The bar's parts, left to right.
    QPushButton* addBarButton(const QString& text, const QString& objectName);
    QLabel* addBarTitle(const QString& text, const QColor& colour);
    void addBarStretch();
    // Where the content goes, under the bar.
    QVBoxLayout* content() const { return m_content; }
    // Covers the key window.
    void showOverWindow();

private:
    QWidget* m_bar = nullptr;
    QList<QPushButton*> m_barButtons;
    QHBoxLayout* m_barLayout = nullptr;
    QVBoxLayout* m_content = nullptr;
};

}  // namespace platform
