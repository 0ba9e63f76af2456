#include "platform/ActionSheet.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ActionSheetDelegate.h"
#include "platform/Window.h"

namespace platform {

namespace {
QList<QPointer<ActionSheet>>& liveSheets() {
    static QList<QPointer<ActionSheet>> sheets;
    return sheets;
}
}  // namespace

ActionSheet::ActionSheet(const QString& title, ActionSheetDelegate* delegate,
                         const QString& cancelButtonTitle, const QString& destructiveButtonTitle,
                         const QStringList& otherButtonTitles, QWidget* parent)
    : QWidget(parent), m_title(title) {
    setObjectName(QStringLiteral("ActionSheet"));
    setAccessibleName(title.isEmpty() ? QStringLiteral("操作选项") : title);
    setDelegate(delegate);
    if (!destructiveButtonTitle.isEmpty()) {
        m_destructiveIndex = 0;
        m_buttonTitles.append(destructiveButtonTitle);
    }
    m_buttonTitles.append(otherButtonTitles);
    if (!cancelButtonTitle.isEmpty()) {
        m_cancelIndex = int(m_buttonTitles.size());
        m_buttonTitles.append(cancelButtonTitle);
    }

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("sheetPanel"));
    m_panel->setStyleSheet(QStringLiteral("#sheetPanel{background:#f0f0f0;}"));
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(1);
    if (!title.isEmpty()) {
        auto* label = new QLabel(title, m_panel);
        label->setObjectName(QStringLiteral("sheetTitle"));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    for (int i = 0; i < m_buttonTitles.size(); ++i) {
        auto* button = new QPushButton(m_buttonTitles[i], m_panel);
        button->setObjectName(QStringLiteral("sheetButton%1").arg(i));
        button->setAccessibleName(m_buttonTitles[i]);
        button->setMinimumHeight(44);
        if (i == m_destructiveIndex) {
            button->setStyleSheet(QStringLiteral("color:#ff3b30;"));
        }
        if (i == m_cancelIndex) {
            layout->addSpacing(6);
        }
        connect(button, &QPushButton::clicked, this, [this, i]() { buttonTapped(i); });
        layout->addWidget(button);
        m_buttons.append(button);
    }
    liveSheets().append(this);
}

ActionSheet::~ActionSheet() {
    liveSheets().removeAll(this);
    liveSheets().removeAll(nullptr);
    if (!m_finished) {
        m_finished = true;
        Q_EMIT dismissed(-1);
    }
}

void ActionSheet::setDelegate(ActionSheetDelegate* delegate) {
    m_delegate = delegate;
    auto* object = dynamic_cast<QObject*>(delegate);
    m_delegateGuard = object;
    m_delegateIsObject = object != nullptr;
}

void ActionSheet::setHandler(const QObject* context, Handler handler) {
    m_handler = std::move(handler);
    m_handlerContext = context;
    m_handlerHasContext = context != nullptr;
}

QAbstractButton* ActionSheet::buttonWithTitle(const QString& title) const {
    for (QAbstractButton* button : m_buttons) {
        if (button->text() == title) {
            return button;
        }
    }
    return nullptr;
}

void ActionSheet::showInView(QWidget* view) {
    Window* window = view ? qobject_cast<Window*>(view->window()) : nullptr;
    if (!window) {
        window = Window::keyWindow();
    }
    window->addOverlay(this, OverlayKind::Sheet);
    layoutPanel();
}

void ActionSheet::buttonTapped(int index) {
    if (m_finished) {
        return;
    }
    QPointer<ActionSheet> self(this);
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

void ActionSheet::dismissWithClickedButtonIndex(int buttonIndex, bool animated) {
    Q_UNUSED(animated);
    finish(buttonIndex);
}

void ActionSheet::finish(int buttonIndex) {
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

QList<ActionSheet*> ActionSheet::visibleSheets() {
    QList<ActionSheet*> result;
    for (const auto& sheet : liveSheets()) {
        if (sheet && !sheet->m_finished && sheet->parentWidget() &&
            sheet->isVisibleTo(sheet->parentWidget())) {
            result.append(sheet);
        }
    }
    return result;
}

void ActionSheet::layoutPanel() {
    m_panel->setFixedWidth(width());
    m_panel->adjustSize();
    m_panel->move(0, height() - m_panel->height());
}

void ActionSheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPanel();
}

void ActionSheet::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 100));
}

void ActionSheet::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void ActionSheet::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!m_panel->geometry().contains(event->position().toPoint()) && m_cancelIndex >= 0) {
        buttonTapped(m_cancelIndex);
    }
}

}  // namespace platform
