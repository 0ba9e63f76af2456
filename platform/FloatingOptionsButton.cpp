#include "platform/FloatingOptionsButton.h"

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
    setAccessibleDescription(QStringLiteral("已展开"));
    updateIcon();
}

void FloatingOptionsButton::close() {
    if (m_panel) {
        m_panel->hide();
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
