/*
 * Lays out one flat button per title, left to right in rows, and reports a click as the title's
 * index. setItemNames() discards the old buttons and builds new ones with the same wrapping test
 * as rowCount(), so the two agree as long as the widths come from buttonWidth(). The delegate is
 * looked up at click time, so it may be set before or after the titles.
 */
#include "ui/SCPopView.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>

#include "platform/Device.h"
#include "ui/SCPopViewDelegate.h"

namespace ui {

SCPopView::SCPopView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("popView"));
    setAccessibleName(tr("全部分类"));
}

int SCPopView::buttonWidth(const QString& title) {
    return QFontMetrics(QApplication::font()).horizontalAdvance(title) + kTitlePadding;
}

// A new row starts after a button when its right end plus the next button's width reaches the
// screen width.
int SCPopView::rowCount(const QList<int>& widths) {
    if (widths.isEmpty()) {
        return 0;
    }
    const int screen = platform::Device::screenSize().width();
    int rows = 1;
    int x = 0;
    for (int i = 0; i < widths.size(); ++i) {
        x += widths.at(i);
        // On a screen 320 wide, widths 100, 150 and 120 make 2 rows: 100 + 150 stays below 320,
        // but 250 + 120 reaches it.
        if (i + 1 < widths.size() && x + widths.at(i + 1) >= screen) {
            ++rows;
            x = 0;
        }
    }
    return rows;
}

void SCPopView::setItemNames(const QStringList& names) {
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_itemNames = names;
    const int screen = platform::Device::screenSize().width();
    int x = 0;
    int y = 0;
    for (int i = 0; i < names.size(); ++i) {
        const int w = buttonWidth(names.at(i));
        auto* button = new QPushButton(names.at(i), this);
        button->setObjectName(QStringLiteral("popItem%1").arg(i));
        button->setAccessibleName(names.at(i));
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("QPushButton { color: red; border: none; }"));
        button->setGeometry(x, y, w, kRowHeight);
        button->show();
        connect(button, &QPushButton::clicked, this, [this, i] {
            if (m_delegate && (!m_delegateIsObject || m_delegateGuard)) {
                m_delegate->itemPressedWithIndex(i);
            }
        });
        m_buttons.append(button);
        x += w;
        if (i + 1 < names.size() && x + buttonWidth(names.at(i + 1)) >= screen) {
            x = 0;
            y += kRowHeight;
        }
    }
}

void SCPopView::setDelegate(SCPopViewDelegate* delegate) {
    m_delegate = delegate;
    // Only a delegate that is also a QObject can be guarded against destruction; a plain one has
    // to outlive its use here or be replaced first.
    auto* object = dynamic_cast<QObject*>(delegate);
    m_delegateGuard = object;
    m_delegateIsObject = object != nullptr;
}

}  // namespace ui
