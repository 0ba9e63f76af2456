#include "platform/AlertView.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/AlertViewDelegate.h"
#include "platform/Window.h"

namespace platform {

namespace {
constexpr int kBoxWidth = 270;

QList<QPointer<AlertView>>& liveAlerts() {
    static QList<QPointer<AlertView>> alerts;
    return alerts;
}
}  // namespace

AlertView::AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
                     const QString& cancelButtonTitle, const QStringList& otherButtonTitles,
                     QWidget* parent)
    : QWidget(parent), m_title(title), m_message(message) {
    setObjectName(QStringLiteral("AlertView"));
    setDelegate(delegate);
    if (!cancelButtonTitle.isNull()) {
        m_cancelIndex = 0;
        m_buttonTitles.append(cancelButtonTitle);
    }
    m_buttonTitles.append(otherButtonTitles);

    m_box = new QFrame(this);
    m_box->setObjectName(QStringLiteral("alertBox"));
    m_box->setStyleSheet(QStringLiteral("#alertBox{background:#f8f8f8;border-radius:12px;}"));
    auto* layout = new QVBoxLayout(m_box);
    layout->setContentsMargins(16, 18, 16, 8);
    layout->setSpacing(8);
    m_titleLabel = new QLabel(m_box);
    m_titleLabel->setObjectName(QStringLiteral("alertTitle"));
    m_messageLabel = new QLabel(m_box);
    m_messageLabel->setObjectName(QStringLiteral("alertMessage"));
    for (QLabel* label : {m_titleLabel, m_messageLabel}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    m_titleLabel->setFont(bold);
    setTitle(title);
    setMessage(message);
    liveAlerts().append(this);
}

AlertView::~AlertView() {
    liveAlerts().removeAll(this);
    liveAlerts().removeAll(nullptr);
    if (!m_finished) {
        m_finished = true;
        Q_EMIT dismissed(-1);
    }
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
    m_delegate = delegate;
    auto* object = dynamic_cast<QObject*>(delegate);
    m_delegateGuard = object;
    m_delegateIsObject = object != nullptr;
}

void AlertView::setHandler(const QObject* context, Handler handler) {
    m_handler = std::move(handler);
    m_handlerContext = context;
    m_handlerHasContext = context != nullptr;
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
    m_messageLabel->setVisible(!message.isEmpty());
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
    for (QAbstractButton* button : m_buttons) {
        if (button->text() == title) {
            return button;
        }
    }
    return nullptr;
}

void AlertView::rebuildButtons() {
    qDeleteAll(m_buttons);
    m_buttons.clear();
    auto* layout = static_cast<QVBoxLayout*>(m_box->layout());
    // Two buttons sit side by side, more are stacked, as on the phone.
    auto* row = new QWidget(m_box);
    row->setObjectName(QStringLiteral("alertButtons"));
    QBoxLayout* rowLayout = m_buttonTitles.size() == 2
                                ? static_cast<QBoxLayout*>(new QHBoxLayout(row))
                                : static_cast<QBoxLayout*>(new QVBoxLayout(row));
    rowLayout->setContentsMargins(0, 8, 0, 0);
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
        connect(button, &QPushButton::clicked, this, [this, i]() { buttonTapped(i); });
        rowLayout->addWidget(button);
        m_buttons.append(button);
    }
    // The row itself is deleted with the buttons' old parent on the next rebuild.
    for (int i = layout->count() - 1; i >= 2; --i) {
        QLayoutItem* item = layout->takeAt(i);
        delete item->widget();
        delete item;
    }
    layout->addWidget(row);
}

void AlertView::show() {
    if (m_buttons.isEmpty()) {
        rebuildButtons();
    }
    Window* window = qobject_cast<Window*>(parentWidget());
    if (!window) {
        window = Window::keyWindow();
    }
    window->addOverlay(this, OverlayKind::Alert);
    layoutBox();
}

void AlertView::buttonTapped(int index) {
    if (m_finished) {
        return;
    }
    QPointer<AlertView> self(this);
    Q_EMIT clicked(index);
    if (!self) {
        return;
    }
    if (m_delegate && (!m_delegateIsObject || m_delegateGuard)) {
        m_delegate->clickedButtonAtIndex(this, index);
    }
    if (!self) {
        return;
    }
    if (m_handler && (!m_handlerHasContext || m_handlerContext)) {
        m_handler(index);
    }
    if (self) {
        finish(index);
    }
}

void AlertView::dismissWithClickedButtonIndex(int buttonIndex, bool animated) {
    Q_UNUSED(animated);
    finish(buttonIndex);
}

void AlertView::finish(int buttonIndex) {
    if (m_finished) {
        return;
    }
    m_finished = true;
    hide();
    if (auto* window = qobject_cast<Window*>(parentWidget())) {
        window->removeOverlay(this);
    } else {
        deleteLater();
    }
    Q_EMIT dismissed(buttonIndex);
}

QList<AlertView*> AlertView::visibleAlerts() {
    QList<AlertView*> result;
    for (const auto& alert : liveAlerts()) {
        if (alert && !alert->m_finished && alert->parentWidget() &&
            alert->isVisibleTo(alert->parentWidget())) {
            result.append(alert);
        }
    }
    return result;
}

void AlertView::layoutBox() {
    m_box->setFixedWidth(kBoxWidth);
    m_box->adjustSize();
    m_box->move((width() - m_box->width()) / 2, (height() - m_box->height()) / 2);
}

void AlertView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutBox();
}

void AlertView::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 100));
}

// The dimmed screen swallows touches: nothing under an alert can be tapped.
void AlertView::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void AlertView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

}  // namespace platform
