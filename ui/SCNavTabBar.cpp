/*
 * Lays out a row of title buttons with a sliding underline, and can unfold into a drop-down list
 * of the same titles. A tap changes no selection here: it goes to the delegate, and the highlight
 * moves when setCurrentItemIndex() is called back with the new index. The arrow works the same
 * way: it flips m_popItemMenu and asks the delegate, which is expected to resize the strip and
 * call refresh(). Titles must be set before updateData(), which creates the buttons the other
 * methods index into.
 */
#include "ui/SCNavTabBar.h"

#include <QPushButton>
#include <QToolButton>
#include <QTransform>

#include "platform/Animation.h"
#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "ui/SCNavTabBarDelegate.h"
#include "ui/SCPopView.h"

namespace ui {

namespace {

// Widths here come from the device screen, not from the frame given to the strip.
int screenWidth() {
    return platform::Device::screenSize().width();
}

// The y position doubles as the name suffix, so the two hairlines are "separator0" and
// "separator43".
QWidget* makeLine(QWidget* parent, int y) {
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("separator%1").arg(y));
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, theme::hex(SCNavTabBar::kSeparatorColor));
    line->setPalette(p);
    line->setGeometry(0, y, screenWidth(), 1);
    return line;
}

}  // namespace

SCNavTabBar::SCNavTabBar(const QRect& frame, bool showArrowButton, QWidget* parent)
    : QWidget(parent), m_showArrowButton(showArrowButton) {
    setObjectName(QStringLiteral("navTabBar"));
    setAccessibleName(tr("分类标签"));
    setAutoFillBackground(true);
    setGeometry(frame);
    m_arrowImage = platform::imageNamed(QStringLiteral("SCNavTabBar.bundle/arrow.png"));
    if (showArrowButton) {
        m_arrowButton = new QToolButton(this);
        m_arrowButton->setObjectName(QStringLiteral("arrowButton"));
        m_arrowButton->setAccessibleName(tr("全部分类"));
        m_arrowButton->setAutoRaise(true);
        m_arrowButton->setGeometry(screenWidth() - kArrowWidth, 0, kArrowWidth, kHeight);
        m_arrowButton->setIconSize(QSize(24, 24));
        setArrowAngle(0);
        connect(m_arrowButton, &QToolButton::clicked, this, &SCNavTabBar::arrowPressed);
    }
    makeLine(this, 0);
    makeLine(this, kHeight - 1);
    // Created after the hairlines and so stacked above them; it fills no background, which lets
    // them show through. It clips m_rowContent, the part that moves when the row scrolls.
    m_navgationTabBar = new QWidget(this);
    m_navgationTabBar->setObjectName(QStringLiteral("navgationTabBar"));
    m_navgationTabBar->setGeometry(0, 0, visibleWidth(), kHeight);
    m_rowContent = new QWidget(m_navgationTabBar);
    m_rowContent->setGeometry(0, 0, visibleWidth(), kHeight);
}

// On a 375 pixel screen this is 331 with the arrow and 375 without.
int SCNavTabBar::visibleWidth() const {
    return screenWidth() - (m_showArrowButton ? kArrowWidth : 0);
}

void SCNavTabBar::setArrowImage(const QPixmap& image) {
    // A null image keeps the bundled arrow, so an owner can pass on a pixmap it never set.
    if (!image.isNull()) {
        m_arrowImage = image;
    }
    setArrowAngle(m_arrowAngle);
}

// Each call rotates the untouched m_arrowImage by the full angle, so repeated animation steps
// don't add up or blur the icon. The angle is kept even without a button or image.
void SCNavTabBar::setArrowAngle(qreal degrees) {
    m_arrowAngle = degrees;
    if (m_arrowButton && !m_arrowImage.isNull()) {
        m_arrowButton->setIcon(QIcon(
            m_arrowImage.transformed(QTransform().rotate(degrees), Qt::SmoothTransformation)));
    }
}

void SCNavTabBar::setBackgroundColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void SCNavTabBar::setDelegate(SCNavTabBarDelegate* delegate) {
    m_delegate = delegate;
    // A delegate that is also a QObject is tracked by a QPointer, which clears itself on
    // destruction. Any other delegate must outlive the strip or be reset with
    // setDelegate(nullptr).
    auto* object = dynamic_cast<QObject*>(delegate);
    m_delegateGuard = object;
    m_delegateIsObject = object != nullptr;
}

// Ask again for each call instead of keeping the result, because a delegate call may destroy the
// delegate.
SCNavTabBarDelegate* SCNavTabBar::liveDelegate() const {
    if (!m_delegate || (m_delegateIsObject && !m_delegateGuard)) {
        return nullptr;
    }
    return m_delegate;
}

void SCNavTabBar::paintTitle(int index, quint32 color) {
    if (index < 0 || index >= m_items.size()) {
        return;
    }
    m_items.at(index)->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
            .arg(theme::hex(color).name()));
    m_items.at(index)->setProperty("titleColor", theme::hex(color));
}

void SCNavTabBar::updateData() {
    if (m_arrowButton) {
        m_arrowButton->setAutoFillBackground(true);
        m_arrowButton->setPalette(palette());
    }
    m_itemsWidth.clear();
    const int count = int(m_itemTitles.size());
    for (int i = 0; i < count; ++i) {
        // Whole-pixel division: 4 titles on 375 pixels get 93 each and leave 3 unused. With no
        // titles the loop body doesn't run, so count is never zero here.
        m_itemsWidth.append(screenWidth() / count);
    }
    int x = 0;
    QFont font;
    font.setPixelSize(15);
    for (int i = 0; i < count; ++i) {
        auto* button = new QPushButton(m_itemTitles.at(i), m_rowContent);
        button->setObjectName(QStringLiteral("item%1").arg(i));
        button->setAccessibleName(m_itemTitles.at(i));
        button->setFont(font);
        button->setFlat(true);
        // Checked while its page is shown, so a screen reader tells which list this is.
        button->setCheckable(true);
        button->setChecked(i == m_lastItemIndex);
        button->setGeometry(x, 0, m_itemsWidth.at(i), kHeight);
        button->show();
        // The index is looked up at the time of the click, and is -1 if the button is no longer in
        // m_items.
        connect(button, &QPushButton::clicked, this,
                [this, button] { itemTapped(int(m_items.indexOf(button))); });
        m_items.append(button);
        paintTitle(i, i == 0 ? kSelectedColor : kTitleColor);
        x += m_itemsWidth.at(i);
    }
    // The titles share the full screen width, so with an arrow the row is wider than its visible
    // part and has to scroll.
    m_rowContent->resize(qMax(x, visibleWidth()), kHeight);
    m_line = new QWidget(m_rowContent);
    m_line->setObjectName(QStringLiteral("line"));
    m_line->setAutoFillBackground(true);
    QPalette p = m_line->palette();
    p.setColor(QPalette::Window, theme::hex(kSelectedColor));
    m_line->setPalette(p);
    // value(0) yields 0 for an empty list, which gives an underline of no width.
    m_line->setGeometry(0, kLineY, m_itemsWidth.value(0), kLineHeight);
    m_line->show();
}

void SCNavTabBar::itemTapped(int index) {
    if (index < 0) {
        return;
    }
    // The delegate may delete the strip while handling the tap; self tells whether members can
    // still be touched.
    QPointer<SCNavTabBar> self(this);
    if (SCNavTabBarDelegate* target = liveDelegate()) {
        target->itemDidSelectedWithIndex(index);
    }
    // The click toggled the button itself: the title marked as shown decides what is checked.
    if (self) {
        markCurrent();
    }
}

void SCNavTabBar::markCurrent() {
    for (int i = 0; i < m_items.size(); ++i) {
        m_items.at(i)->setChecked(i == m_lastItemIndex);
    }
}

void SCNavTabBar::setCurrentItemIndex(int index) {
    // Stored before the range check, so currentItemIndex() returns the last value passed in, even
    // one without a button. m_lastItemIndex moves only to valid indexes and is what the highlight
    // follows.
    m_currentItemIndex = index;
    if (index < 0 || index >= m_items.size()) {
        return;
    }
    if (index != m_lastItemIndex) {
        paintTitle(m_lastItemIndex, kTitleColor);
        m_lastItemIndex = index;
    }
    paintTitle(index, kSelectedColor);
    markCurrent();

    const QRect button = m_items.at(index)->geometry();
    const int right = button.x() + button.width();
    // Scrolls just far enough to bring the title's right edge into view, plus 40 pixels if another
    // title follows. With 3 titles on 375 pixels and an arrow, the last one ends at 375 and 331
    // are visible, so target is 44; the first two end at 125 and 250 and give 0.
    int target = 0;
    if (right > visibleWidth()) {
        target = right - visibleWidth() + (index < m_items.size() - 1 ? 40 : 0);
    }
    const int from = m_rowOffset;
    // Calls can come faster than the animation ends, as during a swipe. Each run keeps its own
    // number and stops moving the row once a newer run has raised the counter; the newer one
    // starts from the offset reached so far.
    const int rowRun = ++m_rowGeneration;
    platform::Animation::run(kRowScrollMs, this, [this, from, target, rowRun](qreal progress) {
        if (rowRun == m_rowGeneration) {
            setRowOffset(int(from + (target - from) * progress));
        }
    });

    if (!m_line) {
        return;
    }
    const QRect start = m_line->geometry();
    const int lineRun = ++m_lineGeneration;
    platform::Animation::run(kLineSlideMs, this, [this, start, button, lineRun](qreal progress) {
        if (lineRun != m_lineGeneration) {
            return;  // a later selection took over
        }
        const int x = int(start.x() + (button.x() - start.x()) * progress);
        const int w = int(start.width() + (button.width() - start.width()) * progress);
        m_line->setGeometry(x, kLineY, w, kLineHeight);
    });
}

void SCNavTabBar::setRowOffset(int offset) {
    m_rowOffset = offset;
    m_rowContent->move(-offset, 0);
}

// Changes the built button and leaves m_itemTitles alone; before updateData() there is no button
// and the call does nothing.
void SCNavTabBar::setBtnTitle(const QString& title, int index) {
    if (index < 0 || index >= m_items.size()) {
        return;
    }
    m_items.at(index)->setText(title);
    m_items.at(index)->setAccessibleName(title);
}

int SCNavTabBar::menuHeight() const {
    QList<int> widths;
    for (const QString& title : m_itemTitles) {
        widths.append(SCPopView::buttonWidth(title));
    }
    // Caps the list on a small screen: a height of 667 leaves at most 559, and longer lists get
    // that limit.
    const int limit = platform::Device::screenSize().height() - 20 - kHeight - kHeight;
    return qMin(SCPopView::kRowHeight * SCPopView::rowCount(widths), limit);
}

void SCNavTabBar::arrowPressed() {
    m_popItemMenu = !m_popItemMenu;
    if (SCNavTabBarDelegate* target = liveDelegate()) {
        target->shouldPopNavgationItemMenu(m_popItemMenu, menuHeight());
    }
}

// Opening turns the arrow, hides the title row, waits kMenuShowMs and then shows the list. Closing
// hides the list at once and brings the row back after the arrow has turned. The flag can flip
// while these steps run, so the delayed ones that show something check it again.
void SCNavTabBar::refresh() {
    if (m_popItemMenu) {
        platform::Animation::run(
            kMenuMs, this, [this](qreal progress) { setArrowAngle(180 * progress); },
            [this] {
                m_navgationTabBar->hide();
                platform::Animation::run(kMenuShowMs, this, {}, [this] {
                    if (!m_popItemMenu) {
                        return;
                    }
                    // Built on the first opening and reused afterwards, with the titles as they
                    // were at that moment.
                    if (!m_popView) {
                        m_popView = new SCPopView(this);
                        m_popView->setDelegate(this);
                        m_popView->setItemNames(m_itemTitles);
                    }
                    // Placed this late because height() is read here, after the time the delegate
                    // has had to grow the strip.
                    m_popView->setGeometry(0, kHeight, screenWidth(), qMax(0, height() - kHeight));
                    m_popView->show();
                    m_popView->raise();
                });
            });
    } else {
        if (m_popView) {
            m_popView->hide();
        }
        platform::Animation::run(
            kMenuMs, this, [this](qreal progress) { setArrowAngle(180 * (1 - progress)); },
            [this] {
                if (!m_popItemMenu) {
                    m_navgationTabBar->show();
                }
            });
    }
}

// Called by the drop-down list. While the list is open, arrowPressed() flips the flag back and so
// closes it before the choice is passed on.
void SCNavTabBar::itemPressedWithIndex(int index) {
    arrowPressed();
    if (SCNavTabBarDelegate* target = liveDelegate()) {
        target->itemDidSelectedWithIndex(index);
    }
}

}  // namespace ui
