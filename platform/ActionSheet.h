#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "platform/ChoiceOverlay.h"

class QAbstractButton;
class QFrame;
class QLabel;

namespace platform {

class ActionSheetDelegate;

// A sheet of choices rising from the bottom of the window, in the overlay layer. Indexes: the
// destructive button first, then the other buttons, then the cancel button. A tap on the dimmed
// screen above counts as cancel. Buttons are named "sheetButton<index>".
// Under a keyboard it opens with the focus on its first row; Return and Enter press the focused
// row, Escape the cancel button, Tab and the arrow keys go along the rows.
class ActionSheet : public QWidget {
    Q_OBJECT
public:
    using Handler = std::function<void(int buttonIndex)>;

    ActionSheet(const QString& title, ActionSheetDelegate* delegate,
                const QString& cancelButtonTitle, const QString& destructiveButtonTitle = {},
                const QStringList& otherButtonTitles = {}, QWidget* parent = nullptr);
    ~ActionSheet() override;

    void setDelegate(ActionSheetDelegate* delegate);
    void setHandler(const QObject* context, Handler handler);

    QString title() const { return m_title; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    int numberOfButtons() const { return int(m_buttonTitles.size()); }
    QString buttonTitleAtIndex(int index) const { return m_buttonTitles.value(index); }
    int cancelButtonIndex() const { return m_cancelIndex; }
    int destructiveButtonIndex() const { return m_destructiveIndex; }
    QAbstractButton* buttonAt(int index) const { return m_buttons.value(index); }
    QAbstractButton* buttonWithTitle(const QString& title) const;

    // A bottom menu's look instead of the phone's sheet: one white block as wide as the window,
    // the rows rowHeight high under hairlines in the given order (the cancel row last, in the
    // block), each title in font and its colour from titleColours, padding blank points under
    // the last row.
    void setMenuLook(const QFont& font, int rowHeight, const QList<QColor>& titleColours,
                     int padding = 0);
    // The block of rows at the bottom (the dimmed rest of the window is the sheet itself).
    QWidget* panel() const;

    // The sheet always covers the whole window; view only names where it was asked for.
    void showInView(QWidget* view = nullptr);
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);

    static QList<ActionSheet*> visibleSheets();

Q_SIGNALS:
    void clicked(int buttonIndex);
    // -1 when the sheet was removed without a button.
    void dismissed(int buttonIndex);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    using Choice = ChoiceOverlay<ActionSheet, ActionSheetDelegate>;

    void layoutPanel();

    QString m_title;
    QStringList m_buttonTitles;
    int m_cancelIndex = -1;
    int m_destructiveIndex = -1;
    int m_tag = 0;
    Choice m_choice{this};
    QFrame* m_panel = nullptr;
    QList<QAbstractButton*> m_buttons;
};

}  // namespace platform
