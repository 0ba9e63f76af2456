#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QPushButton;

namespace ui {

class SCPopViewDelegate;

// The drop-down list of every title, opened by the tab strip's arrow: buttons as wide as their
// titles plus 40, laid out in rows of 44 points across the screen width.
class SCPopView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 44;
    static constexpr int kTitlePadding = 40;

    explicit SCPopView(QWidget* parent = nullptr);

    QStringList itemNames() const { return m_itemNames; }
    void setItemNames(const QStringList& names);
    void setDelegate(SCPopViewDelegate* delegate);
    QList<QPushButton*> buttons() const { return m_buttons; }

    // The width of a title's button (text width + 40, system font).
    static int buttonWidth(const QString& title);
    // How many rows buttons of these widths take across the screen width.
    static int rowCount(const QList<int>& widths);

private:
    QStringList m_itemNames;
    QList<QPushButton*> m_buttons;
    SCPopViewDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateIsObject = false;
};

}  // namespace ui
