#include "platform/FloatingOptionsButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/TabBar.h"

namespace platform {

namespace {
constexpr int kButtonSize = 56;
constexpr int kOptionWidth = 80;
constexpr int kOptionHeight = 90;

// The dimmed panel: it takes every touch; one that misses the options closes it.
class OptionsPanel : public QWidget {
public:
    OptionsPanel(QWidget* parent, std::function<void()> onOutside)
        : QWidget(parent), m_onOutside(std::move(onOutside)) {
        setObjectName(QStringLiteral("centerButtonOptions"));
        setAccessibleName(QStringLiteral("选项"));
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(255, 255, 255, 230));
        setPalette(pal);
    }

protected:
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
        const qsizetype to = at < 0 ? 0 : (at + (next ? 1 : count - 1)) % count;
        options.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

private:
    std::function<void()> m_onOutside;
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
    auto* panel = new OptionsPanel(m_host, [this]() { close(); });
    panel->setGeometry(m_host->rect());
    const int count = int(m_options.size());
    const int totalWidth = count * kOptionWidth;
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
        connect(button, &QToolButton::clicked, this, [this, i]() {
            close();
            Q_EMIT optionSelected(i);
        });
    }
    m_panel = panel;
    panel->show();
    panel->raise();
    raise();
    // The panel holds the keyboard while it is open, as a menu does.
    if (QWidget* first = panel->findChild<QToolButton*>(QStringLiteral("centerOption0"))) {
        first->setFocus(Qt::PopupFocusReason);
    }
    setAccessibleDescription(QStringLiteral("已展开"));
    updateIcon();
}

void FloatingOptionsButton::close() {
    if (m_panel) {
        const bool focusInside = m_panel->isAncestorOf(QApplication::focusWidget());
        m_panel->hide();
        if (focusInside) {
            setFocus(Qt::PopupFocusReason);  // back to the button that opened it
        }
        m_panel->deleteLater();
        m_panel = nullptr;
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
    const int itemLeft = bar->width() * index / bar->count();
    const int itemRight = bar->width() * (index + 1) / bar->count();
    const QPoint barTopLeft = bar->geometry().topLeft();
    move(barTopLeft.x() + (itemLeft + itemRight - kButtonSize) / 2,
         barTopLeft.y() + bar->height() - kButtonSize - 2);
}

}  // namespace platform
