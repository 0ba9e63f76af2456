#include "platform/ActionSheet.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ActionSheetDelegate.h"
#include "platform/Window.h"

namespace platform {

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
        connect(button, &QPushButton::clicked, this, [this, i]() { m_choice.buttonTapped(i); });
        layout->addWidget(button);
        m_buttons.append(button);
    }
    m_choice.enlist();
}

ActionSheet::~ActionSheet() {
    m_choice.viewDestroyed();
}

void ActionSheet::setDelegate(ActionSheetDelegate* delegate) {
    m_choice.setDelegate(delegate);
}

void ActionSheet::setHandler(const QObject* context, Handler handler) {
    m_choice.setHandler(context, std::move(handler));
}

QAbstractButton* ActionSheet::buttonWithTitle(const QString& title) const {
    return choiceoverlay::buttonWithTitle(m_buttons, title);
}

void ActionSheet::showInView(QWidget* view) {
    Window* window = view ? qobject_cast<Window*>(view->window()) : nullptr;
    choiceoverlay::present(this, window, OverlayKind::Sheet);
    layoutPanel();
}

void ActionSheet::dismissWithClickedButtonIndex(int buttonIndex, bool animated) {
    Q_UNUSED(animated);
    m_choice.finish(buttonIndex);
}

QList<ActionSheet*> ActionSheet::visibleSheets() {
    return Choice::visibleViews();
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
    choiceoverlay::paintDimmed(this);
}

void ActionSheet::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void ActionSheet::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!m_panel->geometry().contains(event->position().toPoint()) && m_cancelIndex >= 0) {
        m_choice.buttonTapped(m_cancelIndex);
    }
}

}  // namespace platform
