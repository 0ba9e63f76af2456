/*
 * Draws the bar above a screen and fills it with the title, bar buttons and back button described
 * by two navigation items. New items, a new title or button colour, or a change in the top item
 * lead to rebuild, which builds a visible bar at once and only marks a hidden one stale; showEvent
 * and the two getters finish that work through ensureBuilt. rebuildNow drops the old widgets, gets
 * new ones from widgetFor and has layoutContent place them. Background image and bar tint skip
 * this path, since paintEvent reads them directly.
 */
#include "platform/NavigationBar.h"

#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include "platform/BarButtonItem.h"
#include "platform/NavigationItem.h"
#include "platform/PlainLabel.h"
#include "platform/RetireWidget.h"

namespace platform {

namespace {
constexpr int kMargin = 8;
constexpr int kSpacing = 4;
// 64 less the 20 of status bar leaves 44, the height given to built buttons and the title.
constexpr int kBarHeight = NavigationBar::kHeight - NavigationBar::kStatusBarHeight;
const QString kBackFallback = QStringLiteral("返回");

// Style sheet form of a colour, with alpha as a whole number from 0 to 255. The factor multiplies
// the colour's own alpha: opaque black at 0.35 gives 89.25, written as 89.
QString rgba(const QColor& colour, qreal alpha) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(qRound(colour.alphaF() * alpha * 255));
}

// Bar items are flat titles and images in the bar's font and tint, as the phone draws them:
// no desktop button panel, a pressed or disabled item only fades.
void makeFlat(QToolButton* button, const QFont& font, const QColor& tint) {
    // The back button is made flat again at every rebuild: a style sheet is parsed and the
    // button polished anew each time it is set, so only a change of look sets it.
    static const char* const kTint = "flatTint";
    // The tint is compared through a property because the style sheet holds it only as text. On a
    // new button the property is unset and reads as an invalid colour, which differs from a valid
    // tint, so the first call goes through.
    if (button->property(kTint).value<QColor>() == tint && button->font() == font &&
        button->autoRaise()) {
        return;
    }
    button->setProperty(kTint, tint);
    button->setAutoRaise(true);
    button->setFont(font);
    QPalette pal = button->palette();
    pal.setColor(QPalette::ButtonText, tint);
    button->setPalette(pal);
    button->setStyleSheet(
        QStringLiteral("QToolButton { border: none; background: transparent; color: %1;"
                       " padding: 0 4px; }"
                       "QToolButton:pressed { color: %2; }"
                       "QToolButton:disabled { color: %3; }")
            .arg(rgba(tint, 1), rgba(tint, 0.3), rgba(tint, 0.35)));
}

// The back item's chevron, as high as the bar's title text.
QIcon drawBackChevron(const QColor& tint) {
    // Twice the pixels at a device pixel ratio of 2: the path below is drawn in 13 by 22 logical
    // units and stays sharp on dense screens. The points keep 2 units from the edges so that the 3
    // wide round pen, reaching 1.5 to each side, is not cut off.
    QPixmap pixmap(QSize(13, 22) * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(tint, 3);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    QPainterPath path;
    path.moveTo(11, 2);
    path.lineTo(2, 11);
    path.lineTo(11, 20);
    painter.drawPath(path);
    // Painting has to end before the pixmap is handed to the icon.
    painter.end();
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Active);
    return icon;
}

// Drawn once per tint: every push and pop rebuilds a bar.
QIcon backChevron(const QColor& tint) {
    // Never destroyed: pixmaps must not outlive the application object at exit.
    static auto* const drawn = new QHash<QRgb, QIcon>;
    // Keyed with alpha included, so two tints that differ only in opacity get their own icons.
    auto found = drawn->constFind(tint.rgba());
    if (found == drawn->constEnd()) {
        found = drawn->insert(tint.rgba(), drawBackChevron(tint));
    }
    return found.value();
}

// The badge is placed against the parent's right edge as it stands now and does not follow later
// resizes, so the button must have its final width first.
QLabel* makeBadge(QWidget* parent, const QString& value) {
    auto* badge = new QLabel(value, parent);
    badge->setObjectName(QStringLiteral("badge"));
    badge->setTextFormat(Qt::PlainText);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral(
        "background:#ff3b30;color:white;border-radius:8px;font-size:10px;padding:0 4px;"));
    badge->setAccessibleName(value);
    badge->adjustSize();
    // At least as wide as high: with the 8px radius a single digit sits in a circle, and longer
    // values stretch it into a pill.
    badge->resize(qMax(16, badge->width()), 16);
    badge->move(parent->width() - badge->width(), 0);
    return badge;
}
}  // namespace

// One object shared by all bars, created at first use. Changing it notifies no bar: fonts and
// colours are picked up at a bar's next rebuild, the background at its next paint.
NavigationBar::Appearance& NavigationBar::appearance() {
    static Appearance look;
    return look;
}

NavigationBar::NavigationBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("navigationBar"));
    setAccessibleName(QStringLiteral("导航栏"));
    // A title longer than the bar's middle is cut with "…" at its end, not at both sides.
    m_titleLabel = new PlainLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("navigationTitle"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_backButton = new QToolButton(this);
    m_backButton->setObjectName(QStringLiteral("backButton"));
    m_backButton->setAutoRaise(true);
    // The same size as the drawn chevron, so the icon is not scaled.
    m_backButton->setIconSize(QSize(13, 22));
    m_backButton->setText(kBackFallback);
    m_backButton->setAccessibleName(kBackFallback);
    m_backButton->hide();
    // The bar only asks: it does not change its items itself, and shows the previous screen once
    // setItems is called again.
    connect(m_backButton, &QToolButton::clicked, this, &NavigationBar::backRequested);
    resize(375, kHeight);
}

void NavigationBar::setBackgroundImage(const QPixmap& image) {
    // Even a null pixmap counts as an override here, which hides the appearance's image and lets
    // the tint show.
    m_backgroundImage = image;
    update();
}

void NavigationBar::resetBackgroundImage() {
    m_backgroundImage.reset();
    update();
}

void NavigationBar::setBarTintColor(const QColor& color) {
    m_barTint = color;
    update();
}

void NavigationBar::setTitleColor(const QColor& color) {
    m_titleColor = color;
    // The colour lives in the label's palette, which only a rebuild sets, so a repaint alone would
    // not show it.
    rebuild();
}

void NavigationBar::setButtonColor(const QColor& color) {
    m_buttonColor = color;
    rebuild();
}

void NavigationBar::setItems(NavigationItem* top, NavigationItem* back) {
    if (m_top) {
        // Needed even when the same item is set again: otherwise each call would add another
        // connection and one change would rebuild the bar several times.
        disconnect(m_top, nullptr, this, nullptr);
    }
    m_top = top;
    m_back = back;
    if (m_top) {
        connect(m_top, &NavigationItem::changed, this, &NavigationBar::rebuild);
    }
    rebuild();
}

// Returns the widget that stands for an item: its custom view, borrowed and reused, or a new
// button owned by the bar. Only the new buttons go into m_builtButtons, so a rebuild retires those
// and merely hides custom views.
QWidget* NavigationBar::widgetFor(BarButtonItem* item, const QString& defaultName) {
    if (QWidget* custom = item->customView()) {
        custom->setParent(this);
        if (custom->accessibleName().isEmpty()) {
            custom->setAccessibleName(item->accessibleName());
        }
        custom->setEnabled(item->isEnabled());
        // The same view comes back at every rebuild, so without the unique flag the connections
        // would pile up.
        connect(item, &BarButtonItem::enabledChanged, custom, &QWidget::setEnabled,
                Qt::UniqueConnection);
        // rebuildNow hid the old widgets and a change of parent hides too, so a view still in use
        // must be shown again.
        custom->show();
        return custom;
    }
    auto* button = new QToolButton(this);
    button->setObjectName(item->objectName().isEmpty() ? defaultName : item->objectName());
    button->setAutoRaise(true);
    button->setText(item->title());
    button->setIcon(item->image());
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(item->image().isNull()    ? Qt::ToolButtonTextOnly
                               : item->title().isEmpty() ? Qt::ToolButtonIconOnly
                                                         : Qt::ToolButtonTextBesideIcon);
    button->setAccessibleName(item->accessibleName());
    button->setEnabled(item->isEnabled());
    makeFlat(button, appearance().buttonFont, m_buttonColor.value_or(appearance().buttonColor));
    button->adjustSize();
    // A short title still gets 44 to click on: a width of 30 becomes 44, while 80 stays 80.
    button->resize(qMax(44, button->width()), kBarHeight);
    if (!item->badgeValue().isEmpty()) {
        makeBadge(button, item->badgeValue());
    }
    button->setCheckable(item->isCheckable());
    button->setChecked(item->isChecked());
    // Connected before the lambda below, as slots run in connection order: by the time the lambda
    // reads the item's checked state, the screen's handler has already updated it.
    connect(button, &QToolButton::clicked, item, &BarButtonItem::triggered);
    if (item->isCheckable()) {
        // A click toggles a checkable button itself; the item, which the screen sets, decides.
        connect(button, &QToolButton::clicked, button,
                [button, item = QPointer<BarButtonItem>(item)] {
                    // The handler that ran first may have deleted the item.
                    if (item) {
                        button->setChecked(item->isChecked());
                    }
                });
    }
    connect(item, &BarButtonItem::enabledChanged, button, &QWidget::setEnabled);
    connect(item, &BarButtonItem::checkedChanged, button, &QAbstractButton::setChecked);
    button->show();
    m_builtButtons.append(button);
    return button;
}

// A bar that is not on the screen (another tab's, a hidden one) is built when it is shown or
// read: five tabs' bars were most of the work before the first frame.
void NavigationBar::rebuild() {
    if (!isVisible()) {
        // The screen's own views still move in at once, hidden: a parentless one would be a
        // window of its own if its screen showed it.
        if (m_top) {
            QList<BarButtonItem*> items =
                m_top->leftBarButtonItems() + m_top->rightBarButtonItems();
            QList<QWidget*> views{m_top->titleView()};
            for (BarButtonItem* item : items) {
                views.append(item->customView());
            }
            for (QWidget* view : views) {
                if (view && view->parentWidget() != this) {
                    // Hidden explicitly, so that showing the bar does not show the view along with
                    // its other children; rebuildNow shows it if it is still wanted.
                    view->hide();
                    view->setParent(this);
                }
            }
        }
        m_stale = true;
        return;
    }
    rebuildNow();
}

// Const because the const getters need it; the cast only carries out a build that was already due.
void NavigationBar::ensureBuilt() const {
    if (m_stale) {
        const_cast<NavigationBar*>(this)->rebuildNow();
    }
}

QLabel* NavigationBar::titleLabel() const {
    ensureBuilt();
    return m_titleLabel;
}

QToolButton* NavigationBar::backButton() const {
    ensureBuilt();
    return m_backButton;
}

void NavigationBar::rebuildNow() {
    m_stale = false;
    // A push or pop from one of these buttons' own click rebuilds the bar inside that click.
    for (const auto& button : m_builtButtons) {
        retireWidget(button.data());
    }
    m_builtButtons.clear();
    // Custom views belong to their screens, so they are hidden, not deleted. One that its screen
    // has destroyed meanwhile reads as null and is skipped.
    for (const auto& list : {m_left, m_right}) {
        for (const auto& widget : list) {
            if (widget) {
                widget->hide();
            }
        }
    }
    m_left.clear();
    m_right.clear();
    if (m_titleView) {
        m_titleView->hide();
    }
    m_titleView = nullptr;

    QFont titleFont = appearance().titleFont;
    // An appearance whose title font was left at the default gets bold; a font that differs from
    // the default is used as it is.
    if (!titleFont.bold() && titleFont == QFont()) {
        titleFont.setBold(true);
    }
    m_titleLabel->setFont(titleFont);
    QPalette pal = m_titleLabel->palette();
    pal.setColor(QPalette::WindowText, m_titleColor.value_or(appearance().titleColor));
    m_titleLabel->setPalette(pal);
    const QColor tint = m_buttonColor.value_or(appearance().buttonColor);
    makeFlat(m_backButton, appearance().buttonFont, tint);
    m_backButton->setIcon(backChevron(tint));

    if (!m_top) {
        m_titleLabel->clear();
        m_backButton->hide();
        return;
    }
    if (QWidget* view = m_top->titleView()) {
        view->setParent(this);
        view->show();
        m_titleView = view;
        m_titleLabel->hide();
    } else {
        m_titleLabel->setText(m_top->title());
        m_titleLabel->setAccessibleName(m_top->title());
        m_titleLabel->show();
    }
    const QList<BarButtonItem*> left = m_top->leftBarButtonItems();
    for (int i = 0; i < left.size(); ++i) {
        // Default names count from the second item: leftBarButton, leftBarButton1, leftBarButton2.
        // An item's own object name takes precedence.
        m_left.append(widgetFor(left[i], i == 0 ? QStringLiteral("leftBarButton")
                                                : QStringLiteral("leftBarButton%1").arg(i)));
    }
    const QList<BarButtonItem*> right = m_top->rightBarButtonItems();
    for (int i = 0; i < right.size(); ++i) {
        m_right.append(widgetFor(right[i], i == 0 ? QStringLiteral("rightBarButton")
                                                  : QStringLiteral("rightBarButton%1").arg(i)));
    }
    // Any left item takes the back button's place, and a root screen has no item to go back to.
    const bool showBack = m_back && left.isEmpty() && !m_top->hidesBackButton();
    if (showBack) {
        // A back title that is set but empty still wins over the screen's title: the button then
        // shows only its arrow and is announced by the fallback name.
        const QString title = m_back->backBarButtonTitle().value_or(m_back->title());
        const bool titled = !appearance().hidesBackTitles && !title.trimmed().isEmpty();
        m_backButton->setText(titled ? title : QString());
        m_backButton->setToolButtonStyle(titled ? Qt::ToolButtonTextBesideIcon
                                                : Qt::ToolButtonIconOnly);
        m_backButton->setAccessibleName(title.trimmed().isEmpty() ? kBackFallback : title);
        m_backButton->adjustSize();
        // Kept between 44 and 120, so a long title cannot crowd out the middle: 150 becomes 120.
        m_backButton->resize(qMax(44, qMin(m_backButton->width(), 120)), kBarHeight);
        m_backButton->show();
    } else {
        m_backButton->hide();
    }
    // Tab goes along the bar as it reads, left to right: the first right item stands rightmost,
    // yet was made first.
    for (qsizetype i = m_right.size() - 1; i > 0; --i) {
        // With right items A, B and C, where A is rightmost, this links C to B and then B to A.
        if (m_right.at(i) && m_right.at(i - 1)) {
            QWidget::setTabOrder(m_right.at(i), m_right.at(i - 1));
        }
    }
    layoutContent();
}

// Places what is already built, left side first, then the right side from the edge inwards; the
// title gets what remains between them.
void NavigationBar::layoutContent() {
    const int top = kStatusBarHeight;
    int x = kMargin;
    // Asked relative to the bar: when a getter builds a hidden bar, isVisible would be false for
    // the button and it would get no room.
    if (m_backButton->isVisibleTo(this)) {
        m_backButton->move(x, top);
        x += m_backButton->width() + kSpacing;
    }
    for (const auto& widget : m_left) {
        if (widget) {
            widget->move(x, top + (kBarHeight - widget->height()) / 2);
            x += widget->width() + kSpacing;
        }
    }
    int right = width() - kMargin;
    for (const auto& widget : m_right) {
        if (widget) {
            right -= widget->width();
            widget->move(right, top + (kBarHeight - widget->height()) / 2);
            right -= kSpacing;
        }
    }
    // Centred on the bar, narrowed to stay clear of the buttons on both sides.
    const int side = qMax(x, width() - right);
    // The wider side is reserved twice to keep the title centred. On a 375 wide bar, a 60 wide
    // back button ends at 72 and one 44 wide right button takes 56, so side is 72 and 231 remain.
    // On a very narrow bar this stops at 0.
    const int available = qMax(0, width() - 2 * side);
    if (m_titleView) {
        QSize size = m_titleView->size();
        // A title view that already has a size keeps it; one without takes its size hint, cut to
        // the free width and the bar's height.
        if (!m_titleView->testAttribute(Qt::WA_Resized)) {
            size = m_titleView->sizeHint().boundedTo(QSize(available, kBarHeight));
        }
        m_titleView->setGeometry((width() - size.width()) / 2,
                                 top + (kBarHeight - size.height()) / 2, size.width(),
                                 size.height());
    }
    m_titleLabel->setGeometry(side, top, available, kBarHeight);
}

void NavigationBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ensureBuilt();
}

void NavigationBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only positions depend on the new width, so nothing is rebuilt, and a stale bar stays stale.
    layoutContent();
}

void NavigationBar::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    const QPixmap image = m_backgroundImage.value_or(appearance().backgroundImage);
    if (!image.isNull()) {
        // The image is stretched over the whole widget, status bar part included, and leaves the
        // tint unused.
        painter.drawPixmap(rect(), image);
    } else {
        painter.fillRect(rect(), m_barTint.value_or(appearance().barTintColor));
    }
}

}  // namespace platform
