/*
 * Builds a sheet of choices at the bottom of a dimmed overlay and reports the button picked by its
 * index. The constructor fixes the order of the titles, and with it the indexes that the delegate,
 * the handler, the look and the keys all use. Taps, a tap beside the panel and
 * dismissWithClickedButtonIndex all end in m_choice, which holds the delegate and the handler. The
 * panel's place follows from the sheet's size, so it is laid out again after showing, resizing or
 * a change of look.
 */
#include "platform/ActionSheet.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ActionSheetDelegate.h"
#include "platform/PlainLabel.h"
#include "platform/Window.h"

namespace platform {

ActionSheet::ActionSheet(const QString& title, ActionSheetDelegate* delegate,
                         const QString& cancelButtonTitle, const QString& destructiveButtonTitle,
                         const QStringList& otherButtonTitles, QWidget* parent)
    : QWidget(parent), m_title(title) {
    setObjectName(QStringLiteral("ActionSheet"));
    setAccessibleName(title.isEmpty() ? QStringLiteral("操作选项") : title);
    setDelegate(delegate);
    // Indexes follow this order: destructive first, then the others, cancel last. With one
    // destructive title, two others and a cancel title they are 0, 1 and 2, and 3. An empty title
    // takes no index, so without the destructive one the others start at 0.
    if (!destructiveButtonTitle.isEmpty()) {
        m_destructiveIndex = 0;
        m_buttonTitles.append(destructiveButtonTitle);
    }
    m_buttonTitles.append(otherButtonTitles);
    if (!cancelButtonTitle.isEmpty()) {
        m_cancelIndex = int(m_buttonTitles.size());
        m_buttonTitles.append(cancelButtonTitle);
    }

    // The phone's sheet: one rounded group of rows (the title first) and, apart from it, the
    // cancel row in a rounded group of its own; flat rows, no desktop button frames.
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("sheetPanel"));
    m_panel->setStyleSheet(QStringLiteral(
        "#sheetPanel { background: transparent; }"
        "#sheetGroup, #sheetCancelGroup { background: white; border-radius: 12px; }"
        "#sheetGroup QPushButton, #sheetCancelGroup QPushButton { border: none;"
        " border-top: 1px solid #dcdcdc; background: transparent; color: #007aff;"
        " font-size: 19px; }"
        "#sheetGroup QPushButton:pressed, #sheetCancelGroup QPushButton:pressed {"
        " background: #e5e5e5; }"
        "#sheetGroup QPushButton[first=\"true\"], #sheetCancelGroup QPushButton { border-top:"
        " none; }"
        "#sheetCancelGroup QPushButton { font-weight: bold; }"
        "#sheetGroup QPushButton[destructive=\"true\"] { color: #ff3b30; }"
        "#sheetTitle { color: #8f8f8f; font-size: 13px; padding: 12px 16px; }"));
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    const auto group = [this, layout](const QString& name) {
        auto* frame = new QFrame(m_panel);
        frame->setObjectName(name);
        auto* rows = new QVBoxLayout(frame);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        layout->addWidget(frame);
        return rows;
    };
    QVBoxLayout* rows = nullptr;
    if (!title.isEmpty()) {
        rows = group(QStringLiteral("sheetGroup"));
        auto* label = new PlainLabel(title, m_panel);
        label->setObjectName(QStringLiteral("sheetTitle"));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        rows->addWidget(label);
    }
    for (int i = 0; i < m_buttonTitles.size(); ++i) {
        const bool cancel = i == m_cancelIndex;
        QVBoxLayout* into = nullptr;
        if (cancel) {
            into = group(QStringLiteral("sheetCancelGroup"));
        } else {
            // Made only when a row needs it, so a sheet with neither title nor ordinary buttons
            // shows no empty white group.
            if (!rows) {
                rows = group(QStringLiteral("sheetGroup"));
            }
            into = rows;
        }
        auto* button = new QPushButton(m_buttonTitles[i], m_panel);
        button->setObjectName(QStringLiteral("sheetButton%1").arg(i));
        button->setAccessibleName(m_buttonTitles[i]);
        button->setMinimumHeight(56);
        button->setFlat(true);
        // Must be read before the button is added. The first row of a group drops its top border;
        // under a title the count is already 1, so the line between title and button stays.
        button->setProperty("first", into->count() == 0);
        button->setProperty("destructive", i == m_destructiveIndex);
        // The index is captured by value, so each button reports its own position in
        // m_buttonTitles.
        connect(button, &QPushButton::clicked, this, [this, i]() { m_choice.buttonTapped(i); });
        into->addWidget(button);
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

void ActionSheet::setMenuLook(const QFont& font, int rowHeight, const QList<QColor>& titleColours,
                              int padding) {
    // The cast relies on the constructor giving the panel a QVBoxLayout; another layout type there
    // would break this.
    auto* layout = static_cast<QVBoxLayout*>(m_panel->layout());
    layout->setContentsMargins(0, 0, 0, padding);
    layout->setSpacing(0);
    // A widget's own sheet wins over the panel's: white, square, flat.
    m_panel->setStyleSheet(QStringLiteral("#sheetPanel { background: white; }"));
    // The groups are the panel's direct children; the rows sit one level deeper and are styled in
    // the loop below.
    for (QFrame* group : m_panel->findChildren<QFrame*>(Qt::FindDirectChildrenOnly)) {
        group->setStyleSheet(QStringLiteral("background: white;"));
    }
    for (int i = 0; i < m_buttons.size(); ++i) {
        QAbstractButton* button = m_buttons[i];
        button->setFont(font);
        button->setFixedHeight(rowHeight);
        // Colours go by button index, cancel included, and a button beyond the end of the list is
        // black. With two colours for three buttons, the third is black.
        button->setStyleSheet(QStringLiteral("QPushButton { border: 0; border-bottom: 1px solid "
                                             "#EEEEEE; background: white; color: %1; }")
                                  .arg(titleColours.value(i, QColor(Qt::black)).name()));
    }
    // The new row heights change the panel's height, so its top edge has to be worked out again.
    layoutPanel();
}

QWidget* ActionSheet::panel() const {
    return m_panel;
}

void ActionSheet::showInView(QWidget* view) {
    // A null view, or one whose top-level widget is not a Window, results in a null window being
    // passed on.
    Window* window = view ? qobject_cast<Window*>(view->window()) : nullptr;
    choiceoverlay::present(this, window, OverlayKind::Sheet);
    // Comes after presenting, because the panel takes its width and bottom edge from the sheet's
    // current size.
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
    // The width is fixed before adjustSize because the title wraps and its height depends on the
    // width. The panel is then set on the bottom edge: 200 high in a sheet of 667, it starts at
    // 467.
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

// The window gives a pop-up the focus; the sheet hands it to its first row.
void ActionSheet::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    choiceoverlay::focusButton(m_buttons, 0);
}

void ActionSheet::keyPressEvent(QKeyEvent* event) {
    if (!choiceoverlay::answerKey(event, m_buttons, 0, m_cancelIndex)) {
        QWidget::keyPressEvent(event);
    }
}

void ActionSheet::mousePressEvent(QMouseEvent* event) {
    // Accepting the press keeps it from reaching the views behind the sheet and lets the matching
    // release arrive here.
    event->accept();
}

void ActionSheet::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A release beside the panel counts as the cancel button, with its index. Without a cancel
    // button it does nothing, so the user has to choose a row; a release in the gap between the
    // groups is inside the panel and does nothing either.
    if (!m_panel->geometry().contains(event->position().toPoint()) && m_cancelIndex >= 0) {
        m_choice.buttonTapped(m_cancelIndex);
    }
}

}  // namespace platform
