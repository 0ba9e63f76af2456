#include "platform/AlertView.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/AccessibleRole.h"
#include "platform/AlertViewDelegate.h"
#include "platform/PlainLabel.h"
#include "platform/RetireWidget.h"
#include "platform/Timer.h"
#include "platform/Window.h"

namespace platform {

namespace {
constexpr int kBoxWidth = 270;
constexpr int kBoxMargin = 16;
// Room kept between the box and the window's edges, and the least of the message still shown.
constexpr int kWindowMargin = 20;
constexpr int kMinMessageHeight = 40;
}  // namespace

AlertView::AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
                     const QString& cancelButtonTitle, const QStringList& otherButtonTitles,
                     QWidget* parent)
    : QWidget(parent), m_title(title), m_message(message) {
    // An alert to a screen reader: entering it reads its title (the name) and its message (the
    // description) before the button that has the focus.
    accessible::setRole(this, QAccessible::AlertMessage);
    setObjectName(QStringLiteral("AlertView"));
    setDelegate(delegate);
    if (!cancelButtonTitle.isNull()) {
        m_cancelIndex = 0;
        m_buttonTitles.append(cancelButtonTitle);
    }
    m_buttonTitles.append(otherButtonTitles);

    m_box = new QFrame(this);
    m_box->setObjectName(QStringLiteral("alertBox"));
    // The phone's alert: flat titles in the system blue over a hairline, no desktop frames.
    m_box->setStyleSheet(QStringLiteral(
        "#alertBox { background: #f8f8f8; border-radius: 12px; }"
        "#alertButtons { border: none; border-top: 1px solid #dcdcdc; background: transparent; }"
        "#alertBox QPushButton { border: none; background: transparent; color: #007aff;"
        " font-size: 17px; min-height: 40px; padding: 0 8px; }"
        "#alertBox QPushButton:pressed { background: #e5e5e5; }"));
    auto* layout = new QVBoxLayout(m_box);
    layout->setContentsMargins(kBoxMargin, 18, kBoxMargin, 8);
    layout->setSpacing(8);
    // Plain labels: their text wraps by the window's one rule (inside long words too).
    m_titleLabel = new PlainLabel(m_box);
    m_titleLabel->setObjectName(QStringLiteral("alertTitle"));
    m_messageLabel = new PlainLabel(m_box);
    m_messageLabel->setObjectName(QStringLiteral("alertMessage"));
    for (QLabel* label : {m_titleLabel, m_messageLabel}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
    }
    layout->addWidget(m_titleLabel);
    // A long message scrolls inside the box, so the buttons always stay in the window.
    m_messageScroll = new QScrollArea(m_box);
    m_messageScroll->setObjectName(QStringLiteral("alertMessageScroll"));
    m_messageScroll->setFrameShape(QFrame::NoFrame);
    m_messageScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_messageScroll->setWidgetResizable(true);
    m_messageScroll->setWidget(m_messageLabel);
    m_messageScroll->viewport()->setAutoFillBackground(false);
    m_messageLabel->setAutoFillBackground(false);
    layout->addWidget(m_messageScroll);
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    m_titleLabel->setFont(bold);
    setTitle(title);
    setMessage(message);
    m_arrival = new Timer(this);
    m_arrival->setSingleShot(true);
    m_arrival->setInterval(kArrivalMs);
    installEventFilter(this);
    m_choice.enlist();
}

AlertView::~AlertView() {
    m_choice.viewDestroyed();
}

AlertView* AlertView::showAlert(const QString& title, const QString& message,
                                const QStringList& buttons, const QObject* context,
                                Handler handler) {
    auto* alert =
        new AlertView(title, message, nullptr, buttons.value(0, QString()), buttons.mid(1));
    if (buttons.isEmpty()) {
        alert->m_cancelIndex = -1;
        alert->m_buttonTitles.clear();
    }
    alert->setHandler(context, std::move(handler));
    alert->show();
    return alert;
}

void AlertView::setDelegate(AlertViewDelegate* delegate) {
    m_choice.setDelegate(delegate);
}

void AlertView::setHandler(const QObject* context, Handler handler) {
    m_choice.setHandler(context, std::move(handler));
}

void AlertView::setTitle(const QString& title) {
    m_title = title;
    m_titleLabel->setText(title);
    m_titleLabel->setVisible(!title.isEmpty());
    setAccessibleName(title.isEmpty() ? m_message : title);
}

void AlertView::setMessage(const QString& message) {
    m_message = message;
    m_messageLabel->setText(message);
    m_messageScroll->setVisible(!message.isEmpty());
    setAccessibleDescription(message);
    if (m_title.isEmpty()) {
        setAccessibleName(message);
    }
}

int AlertView::addButtonWithTitle(const QString& title) {
    m_buttonTitles.append(title);
    if (!m_buttons.isEmpty()) {
        rebuildButtons();
    }
    return int(m_buttonTitles.size()) - 1;
}

QAbstractButton* AlertView::buttonAt(int index) const {
    return m_buttons.value(index);
}

QAbstractButton* AlertView::buttonWithTitle(const QString& title) const {
    return choiceoverlay::buttonWithTitle(m_buttons, title);
}

void AlertView::rebuildButtons() {
    m_buttons.clear();
    auto* layout = static_cast<QVBoxLayout*>(m_box->layout());
    // Two buttons sit side by side, more are stacked, as on the phone.
    auto* row = new QFrame(m_box);
    row->setObjectName(QStringLiteral("alertButtons"));
    QBoxLayout* rowLayout = m_buttonTitles.size() == 2
                                ? static_cast<QBoxLayout*>(new QHBoxLayout(row))
                                : static_cast<QBoxLayout*>(new QVBoxLayout(row));
    rowLayout->setContentsMargins(0, 4, 0, 0);
    rowLayout->setSpacing(0);
    for (int i = 0; i < m_buttonTitles.size(); ++i) {
        auto* button = new QPushButton(m_buttonTitles[i], row);
        button->setObjectName(QStringLiteral("alertButton%1").arg(i));
        button->setAccessibleName(m_buttonTitles[i]);
        button->setFlat(true);
        if (i == m_cancelIndex) {
            QFont font = button->font();
            font.setBold(true);
            button->setFont(font);
        }
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, i]() { m_choice.buttonTapped(i); });
        rowLayout->addWidget(button);
        m_buttons.append(button);
    }
    // The old row goes with its buttons; a listener of one of their taps may add a button.
    for (int i = layout->count() - 1; i >= 2; --i) {
        QLayoutItem* item = layout->takeAt(i);
        retireWidget(item->widget());
        delete item;
    }
    layout->addWidget(row);
}

void AlertView::show() {
    if (m_buttons.isEmpty()) {
        rebuildButtons();
    }
    if (!m_arrival->isActive() && !choiceoverlay::isOnScreen(this)) {
        m_arrival->start();
    }
    choiceoverlay::present(this, qobject_cast<Window*>(parentWidget()), OverlayKind::Alert);
    layoutBox();
}

bool AlertView::hasArrived() const {
    return !m_arrival->isActive();
}

qint64 AlertView::arrivalRemainingMs() const {
    return m_arrival->isActive() ? qMax<qint64>(0, m_arrival->remainingTime()) : 0;
}

// While the alert comes in, a click or a key on it or its buttons goes nowhere. A press that went
// nowhere has no release either: a button pressed before the arrival and let go after it does
// not act.
bool AlertView::eventFilter(QObject* watched, QEvent* event) {
    Q_UNUSED(watched);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (!hasArrived()) {
                event->accept();
                return true;
            }
            return false;
        default:
            return false;
    }
}

void AlertView::dismissWithClickedButtonIndex(int buttonIndex, bool animated) {
    Q_UNUSED(animated);
    m_choice.finish(buttonIndex);
}

QList<AlertView*> AlertView::visibleAlerts() {
    return Choice::visibleViews();
}

void AlertView::layoutBox() {
    m_box->setFixedWidth(kBoxWidth);
    const int full = m_messageLabel->heightForWidth(kBoxWidth - 2 * kBoxMargin);
    m_messageScroll->setFixedHeight(qMax(0, full));
    m_box->adjustSize();
    const int room = height() - 2 * kWindowMargin;
    if (height() > 0 && m_box->height() > room) {
        m_messageScroll->setFixedHeight(qMax(kMinMessageHeight, full - (m_box->height() - room)));
        m_box->adjustSize();
    }
    // Tab stops at the message only when it has more to show than fits (its arrow keys scroll
    // it); otherwise the buttons are the alert's only stops.
    m_messageScroll->setFocusPolicy(m_messageScroll->height() < full ? Qt::StrongFocus
                                                                     : Qt::NoFocus);
    m_box->move((width() - m_box->width()) / 2, (height() - m_box->height()) / 2);
}

int AlertView::preferredButtonIndex() const {
    const int count = int(m_buttonTitles.size());
    if (m_preferredIndex >= 0 && m_preferredIndex < count) {
        return m_preferredIndex;
    }
    if (count == 2) {
        return m_cancelIndex == 1 ? 0 : 1;
    }
    if (count > 2 && m_cancelIndex >= 0) {
        return m_cancelIndex;
    }
    return count > 0 ? 0 : -1;
}

// The window gives a pop-up the focus; the alert hands it to its preferred button.
void AlertView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    choiceoverlay::focusButton(m_buttons, preferredButtonIndex());
}

void AlertView::keyPressEvent(QKeyEvent* event) {
    const int escape = m_cancelIndex >= 0 ? m_cancelIndex : 0;
    if (!choiceoverlay::answerKey(event, m_buttons, preferredButtonIndex(), escape)) {
        QWidget::keyPressEvent(event);
    }
}

void AlertView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutBox();
}

void AlertView::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    choiceoverlay::paintDimmed(this);
}

// The dimmed screen swallows touches: nothing under an alert can be tapped.
void AlertView::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void AlertView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

}  // namespace platform
