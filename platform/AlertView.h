#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "platform/ChoiceOverlay.h"

class QAbstractButton;
class QFrame;
class QLabel;
class QScrollArea;

namespace platform {

class AlertViewDelegate;
class Timer;

// A modal alert in the window's overlay layer (never a blocking dialog): it dims the screen and
// takes every touch until a button is tapped. The cancel button, when given, is index 0 and the
// other buttons follow. Buttons are named "alertButton<index>" and carry their titles.
//
// It comes in as a phone's alert does: for its first kArrivalMs (on the platform clock) it takes
// no click and no key, so the second press of a double click or a repeated key meant for what
// was under it cannot close it unseen.
//
// Under a keyboard it is a desktop dialog: it opens with the focus on its preferred button,
// Return and Enter press the focused button, Escape the cancel button (the first one when there
// is none), Tab and the arrow keys go round its buttons.
class AlertView : public QWidget {
    Q_OBJECT
public:
    using Handler = std::function<void(int buttonIndex)>;
    static constexpr int kArrivalMs = 250;

    AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
              const QString& cancelButtonTitle, const QStringList& otherButtonTitles = {},
              QWidget* parent = nullptr);
    ~AlertView() override;

    // Builds and shows an alert whose first button is the cancel button; handler gets the
    // tapped index unless context is gone by then.
    static AlertView* showAlert(const QString& title, const QString& message,
                                const QStringList& buttons, const QObject* context = nullptr,
                                Handler handler = {});

    void setDelegate(AlertViewDelegate* delegate);
    void setHandler(const QObject* context, Handler handler);

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    void setTitle(const QString& title);
    void setMessage(const QString& message);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    int addButtonWithTitle(const QString& title);
    int numberOfButtons() const { return int(m_buttonTitles.size()); }
    QString buttonTitleAtIndex(int index) const { return m_buttonTitles.value(index); }
    int cancelButtonIndex() const { return m_cancelIndex; }
    // The button the alert opens focused on, which Return presses: the one set, else the only
    // one; of two, the one that is not the cancel button (the second when neither is); of more,
    // the cancel button (a list of actions has no default), else the first.
    int preferredButtonIndex() const;
    void setPreferredButtonIndex(int index) { m_preferredIndex = index; }
    QAbstractButton* buttonAt(int index) const;
    QAbstractButton* buttonWithTitle(const QString& title) const;

    // Puts the alert on top of the key window's overlay layer.
    void show();
    // Takes the alert away without telling the delegate of a tap.
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);

    // It has come in and takes clicks and keys; before, the time left until then.
    bool hasArrived() const;
    qint64 arrivalRemainingMs() const;

    // Alerts shown on any window, bottom to top.
    static QList<AlertView*> visibleAlerts();

Q_SIGNALS:
    void clicked(int buttonIndex);
    // The alert left the screen: the button index, or -1 when it was removed without one.
    void dismissed(int buttonIndex);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Choice = ChoiceOverlay<AlertView, AlertViewDelegate>;

    void rebuildButtons();
    void layoutBox();

    QString m_title;
    QString m_message;
    QStringList m_buttonTitles;
    int m_cancelIndex = -1;
    int m_preferredIndex = -1;
    int m_tag = 0;
    Choice m_choice{this};
    QFrame* m_box = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_messageLabel = nullptr;
    QScrollArea* m_messageScroll = nullptr;  // holds the message; scrolls when it is too long
    QList<QAbstractButton*> m_buttons;
    Timer* m_arrival = nullptr;  // runs while the alert comes in
};

}  // namespace platform
