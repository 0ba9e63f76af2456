#include "platform/TabBar.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QToolButton>

#include "platform/Accessibility.h"
#include "platform/PlainLabel.h"
#include "platform/RetireWidget.h"
#include "platform/TabBarItem.h"

namespace platform {

namespace {

// The bar to a screen reader: its tabs, less the one a control drawn over it stands for.
class TabBarInterface : public accessibility::ListedChildrenInterface {
public:
    explicit TabBarInterface(TabBar* bar) : ListedChildrenInterface(bar) {}

protected:
    QList<QWidget*> listedChildren() const override {
        const auto* bar = static_cast<const TabBar*>(widget());
        const QWidget* covered = bar->buttonAt(bar->coveredIndex());
        QList<QWidget*> children;
        for (QObject* object : bar->children()) {
            auto* view = qobject_cast<QWidget*>(object);
            if (view && !view->isWindow() && view != covered) {
                children.append(view);
            }
        }
        return children;
    }
};

QAccessibleInterface* tabBarFactory(const QString&, QObject* object) {
    auto* bar = qobject_cast<TabBar*>(object);
    return bar ? new TabBarInterface(bar) : nullptr;
}

}  // namespace

TabBar::TabBar(QWidget* parent) : QWidget(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(tabBarFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("tabBar"));
    setAccessibleName(QStringLiteral("标签栏"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(248, 248, 248));
    setPalette(pal);
}

void TabBar::setItems(const QList<TabBarItem*>& items) {
    // A tab's own tap may set new tabs (through the controller's listeners).
    for (QToolButton* button : std::as_const(m_buttons)) {
        retireWidget(button);
    }
    m_buttons.clear();
    m_items.clear();
    for (int i = 0; i < items.size(); ++i) {
        TabBarItem* item = items[i];
        m_items.append(item);
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("tabBarButton%1").arg(i));
        button->setAutoRaise(true);
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(25, 25));
        // The platform's family, as every label has: the default one would load two more font
        // faces (its own and a fallback for the Chinese titles) before the first frame.
        QFont font = button->font();
        font.setFamily(PlainLabel::fontFamily());
        button->setFont(font);
        // A phone tab shows its selection by colour and icon, not by a pressed frame.
        button->setStyleSheet(
            QStringLiteral("QToolButton { border: none; background: transparent; }"));
        connect(button, &QToolButton::clicked, this, [this, i]() {
            // The controller sets the checked state once the selection is allowed.
            refresh();
            Q_EMIT tapped(i);
        });
        if (item) {
            connect(item, &TabBarItem::changed, this, &TabBar::refresh, Qt::UniqueConnection);
        }
        auto* badge = new QLabel(button);
        badge->setObjectName(QStringLiteral("badge"));
        badge->setFont(font);
        badge->setTextFormat(Qt::PlainText);
        badge->setAlignment(Qt::AlignCenter);
        badge->setStyleSheet(QStringLiteral(
            "background:#ff3b30;color:white;border-radius:8px;font-size:10px;padding:0 4px;"));
        badge->hide();
        button->show();
        m_buttons.append(button);
    }
    if (m_selected >= count()) {
        m_selected = -1;
    }
    refresh();
    layoutButtons();
}

QToolButton* TabBar::buttonAt(int index) const {
    return m_buttons.value(index);
}

void TabBar::setSelectedIndex(int index) {
    m_selected = index;
    refresh();
}

void TabBar::setCoveredIndex(int index) {
    m_covered = index;
    refresh();
}

void TabBar::setSelectedTintColor(const QColor& color) {
    m_tint = color;
    refresh();
}

void TabBar::refresh() {
    for (int i = 0; i < m_buttons.size(); ++i) {
        QToolButton* button = m_buttons[i];
        TabBarItem* item = m_items.value(i);
        const bool selected = i == m_selected;
        button->setChecked(selected);
        button->setFocusPolicy(i == m_covered ? Qt::NoFocus : Qt::TabFocus);
        const QString title = item ? item->title() : QString();
        button->setText(title);
        button->setIcon(item ? (selected ? item->selectedImage() : item->image()) : QIcon());
        QPalette pal = button->palette();
        pal.setColor(QPalette::ButtonText, selected ? m_tint : QColor(0x99, 0x99, 0x99));
        button->setPalette(pal);
        const QString badgeValue = item ? item->badgeValue() : QString();
        button->setAccessibleName(title.isEmpty() ? QStringLiteral("标签 %1").arg(i + 1) : title);
        button->setAccessibleDescription(
            badgeValue.isEmpty() ? QString() : QStringLiteral("%1 条未读").arg(badgeValue));
        if (auto* badge = button->findChild<QLabel*>(QStringLiteral("badge"))) {
            badge->setText(badgeValue);
            badge->setVisible(!badgeValue.isEmpty());
            if (!badgeValue.isEmpty()) {
                // Measured when it shows: a launch's bar has none, and measuring five empty
                // badges at each refresh cost the first frame more than drawing the bar.
                badge->adjustSize();
                badge->resize(qMax(16, badge->width()), 16);
            }
            badge->move(button->width() / 2 + 6, 2);
        }
    }
}

void TabBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutButtons();
}

void TabBar::layoutButtons() {
    const int n = count();
    if (n == 0) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        const int left = width() * i / n;
        const int right = width() * (i + 1) / n;
        m_buttons[i]->setGeometry(left, 0, right - left, height());
    }
    refresh();
}

}  // namespace platform
