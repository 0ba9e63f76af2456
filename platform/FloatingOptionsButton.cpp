/*
 * Floats a button over a host widget and opens a row of option buttons above it, on a panel laid
 * over the host. A click goes through toggle() to open(), which builds the panel anew, or to
 * close(), which takes it off. A set m_panel is what counts as open, and the icon follows from it,
 * so updateIcon() has to run after m_panel changes. The panel can go in two ways: through
 * takeOffPanel() here, or by the window removing the overlay, which open() listens for.
 */
#include "platform/FloatingOptionsButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/TabBar.h"
#include "platform/Window.h"

namespace platform {

namespace {
constexpr int kButtonSize = 56;
constexpr int kOptionWidth = 80;
constexpr int kOptionHeight = 90;

// The dimmed panel: it takes every touch; one that misses the options closes it. It draws the
// button's open image where the button stands under it, so the button shows over the dimming.
class OptionsPanel : public QWidget {
public:
    OptionsPanel(std::function<void()> onOutside, QPixmap buttonImage, QRect buttonArea)
        : m_onOutside(std::move(onOutside)),
          m_buttonImage(std::move(buttonImage)),
          m_buttonArea(buttonArea) {
        setObjectName(QStringLiteral("centerButtonOptions"));
        setAccessibleName(QStringLiteral("选项"));
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(255, 255, 255, 230));
        setPalette(pal);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_buttonImage.isNull()) {
            return;
        }
        QPainter painter(this);
        const QSize size = m_buttonImage.deviceIndependentSize().toSize();
        QRect image(QPoint(), size);
        image.moveCenter(m_buttonArea.center());
        painter.drawPixmap(image, m_buttonImage);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        if (m_onOutside) {
            m_onOutside();
        }
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

    // A menu under the keyboard: Escape closes it, Return or Enter takes the focused option,
    // Tab and the arrows go round the options and stay in the panel.
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
            case Qt::Key_Escape:
                if (m_onOutside) {
                    m_onOutside();
                }
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (auto* option = qobject_cast<QAbstractButton*>(focusWidget())) {
                    option->click();
                }
                break;
            case Qt::Key_Left:
            case Qt::Key_Up:
                focusNextPrevChild(false);
                break;
            case Qt::Key_Right:
            case Qt::Key_Down:
                focusNextPrevChild(true);
                break;
            default:
                QWidget::keyPressEvent(event);
                return;
        }
        event->accept();
    }
    bool focusNextPrevChild(bool next) override {
        const QList<QAbstractButton*> options = findChildren<QAbstractButton*>();
        if (options.isEmpty()) {
            return false;
        }
        const qsizetype at = options.indexOf(qobject_cast<QAbstractButton*>(focusWidget()));
        const qsizetype count = options.size();
        // Wraps at both ends: with 3 options, going back from the first gives (0 + 2) % 3 = 2, the
        // last. When no option has the focus yet, the first is taken in either direction.
        const qsizetype to = at < 0 ? 0 : (at + (next ? 1 : count - 1)) % count;
        options.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

private:
    std::function<void()> m_onOutside;
    QPixmap m_buttonImage;
    QRect m_buttonArea;
};
}  // namespace

FloatingOptionsButton::FloatingOptionsButton(QWidget* host) : QToolButton(host), m_host(host) {
    setObjectName(QStringLiteral("centerButton"));
    setAccessibleName(QStringLiteral("更多操作"));
    setAutoRaise(true);
    setIconSize(QSize(kButtonSize, kButtonSize));
    resize(kButtonSize, kButtonSize);
    connect(this, &QToolButton::clicked, this, &FloatingOptionsButton::toggle);
}

// The panel is a child of the window or the host, not of this button, so it would stay behind
// without this call.
FloatingOptionsButton::~FloatingOptionsButton() {
    takeOffPanel();
}

void FloatingOptionsButton::takeOffPanel() {
    QWidget* panel = m_panel;
    // Cleared before the removal: the overlayRemoved handler in open() compares with m_panel, and
    // so does nothing for a removal that starts here.
    m_panel = nullptr;
    if (!panel) {
        return;
    }
    auto* window = qobject_cast<Window*>(panel->parentWidget());
    if (window && Window::isOverlay(panel)) {
        window->removeOverlay(panel);
    } else {
        panel->hide();
        // Deferred, because the call can come from the panel's own mouse or key handler, or from
        // the click of one of its options.
        panel->deleteLater();
    }
}

void FloatingOptionsButton::setImages(const QIcon& closed, const QIcon& open) {
    m_closedImage = closed;
    m_openImage = open;
    updateIcon();
}

void FloatingOptionsButton::setOptions(const QList<Option>& options) {
    m_options = options;
    if (isOpen()) {
        close();
    }
}

bool FloatingOptionsButton::isOpen() const {
    return m_panel != nullptr;
}

void FloatingOptionsButton::toggle() {
    if (isOpen()) {
        close();
    } else {
        open();
    }
}

void FloatingOptionsButton::open() {
    if (isOpen() || !m_host) {
        return;
    }
    // The panel is a pop-up of the window, over the host: the window's rules hold the keyboard
    // and the mouse for it, and a sign-out takes it away with the other sheets.
    auto* window = qobject_cast<Window*>(m_host->window());
    const QPoint origin = window ? m_host->mapTo(window, QPoint()) : QPoint();
    const QIcon icon = m_openImage.isNull() ? m_closedImage : m_openImage;
    auto* panel = new OptionsPanel(
        [self = QPointer<FloatingOptionsButton>(this)] {
            if (self) {
                self->close();
            }
        },
        icon.pixmap(iconSize()), geometry());
    const int count = int(m_options.size());
    const int totalWidth = count * kOptionWidth;
    // The row is centred in the host and ends 16 above the button. With a host 400 wide and 3
    // options, left is (400 - 240) / 2 = 80 and they stand at 80, 160 and 240; with the button at
    // y 700, top is 700 - 90 - 16 = 594.
    const int left = (m_host->width() - totalWidth) / 2;
    const int top = y() - kOptionHeight - 16;
    for (int i = 0; i < count; ++i) {
        const Option& option = m_options[i];
        auto* button = new QToolButton(panel);
        button->setObjectName(QStringLiteral("centerOption%1").arg(i));
        button->setText(option.title);
        button->setAccessibleName(option.title);
        button->setIcon(option.image);
        button->setIconSize(QSize(60, 60));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setGeometry(left + i * kOptionWidth, top, kOptionWidth, kOptionHeight);
        // Closes first, so a receiver of optionSelected finds isOpen() false and the focus already
        // handed back.
        connect(button, &QToolButton::clicked, this, [this, i]() {
            close();
            Q_EMIT optionSelected(i);
        });
    }
    m_panel = panel;
    if (window) {
        panel->setGeometry(QRect(origin, m_host->size()));
        window->addOverlay(panel, OverlayKind::Sheet);
        // Resets the description and icon as close() does, but leaves the focus alone. The panel
        // is the context object, so the connection ends when the panel is destroyed.
        connect(window, &Window::overlayRemoved, panel,
                [self = QPointer<FloatingOptionsButton>(this)](QWidget* overlay) {
                    if (self && overlay == self->m_panel) {  // a sign-out took it away
                        self->m_panel = nullptr;
                        self->setAccessibleDescription(QString());
                        self->updateIcon();
                    }
                });
    } else {
        panel->setParent(m_host);
        panel->setGeometry(m_host->rect());
        panel->show();
        panel->raise();
        // Here the real button goes back above the panel, so a click on it reaches toggle(). In a
        // window the panel covers it, and a click there counts as one outside the options.
        raise();
    }
    // The panel holds the keyboard while it is open, as a menu does.
    if (QWidget* first = panel->findChild<QToolButton*>(QStringLiteral("centerOption0"))) {
        first->setFocus(Qt::PopupFocusReason);
    }
    setAccessibleDescription(QStringLiteral("已展开"));
    updateIcon();
}

void FloatingOptionsButton::close() {
    if (m_panel) {
        // Asked before the panel goes, since removing it can move the focus. A focus that is
        // already elsewhere is not pulled back.
        const bool focusInside = m_panel->isAncestorOf(QApplication::focusWidget());
        takeOffPanel();
        if (focusInside) {
            setFocus(Qt::PopupFocusReason);  // back to the button that opened it
        }
    }
    setAccessibleDescription(QString());
    updateIcon();
}

void FloatingOptionsButton::updateIcon() {
    setIcon(isOpen() && !m_openImage.isNull() ? m_openImage : m_closedImage);
}

void FloatingOptionsButton::placeOver(const TabBar* bar, int index) {
    if (!bar || bar->count() == 0 || index < 0 || index >= bar->count()) {
        return;
    }
    // Multiplying before dividing keeps rounding from adding up along the bar. With a bar 375
    // wide, 5 items and index 2, the item spans 150 to 225 and the button goes (375 - 56) / 2 =
    // 159 from the bar's left.
    const int itemLeft = bar->width() * index / bar->count();
    const int itemRight = bar->width() * (index + 1) / bar->count();
    // The bar's geometry is in its parent's coordinates and move() works in this button's, so both
    // need the same parent or parents with the same origin.
    const QPoint barTopLeft = bar->geometry().topLeft();
    move(barTopLeft.x() + (itemLeft + itemRight - kButtonSize) / 2,
         barTopLeft.y() + bar->height() - kButtonSize - 2);
}

}  // namespace platform
