#include "platform/Window.h"

#include <QResizeEvent>

#include "platform/Device.h"
#include "platform/ViewController.h"

namespace platform {

namespace {
const char kKindProperty[] = "platformOverlayKind";
const char kFillProperty[] = "platformOverlayFills";
QPointer<Window> g_key;

// The first web page switches the window to an OpenGL surface, for which Qt makes its native
// window again; the new one would open at the screen's corner. It comes back where it was.
class PlaceKeeper : public QObject {
public:
    explicit PlaceKeeper(QWidget* window) : QObject(window), m_window(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_window) {
            return false;
        }
        switch (event->type()) {
            case QEvent::WinIdChange:
                // A new native window: wherever the system put it, it goes back to its place.
                m_tries = m_placed ? kTries : 0;
                if (m_tries > 0) {
                    restore();
                }
                break;
            case QEvent::Show:
                if (m_tries > 0) {
                    restore();
                }
                break;
            case QEvent::Move:
                if (!m_window->isVisible()) {
                    break;
                }
                if (m_window->pos() == m_place) {
                    m_tries = 0;  // back in place
                } else if (m_tries > 0) {
                    // The system placing the new window (or our own step aside, passed through).
                    if (m_window->pos() != m_place + kAside) {
                        --m_tries;
                        restore();
                    }
                } else {
                    m_place = m_window->pos();
                    m_placed = true;
                }
                break;
            default:
                break;
        }
        return false;
    }

private:
    void restore() {
        // Qt skips a move to where it believes the window already is, but the new native
        // window may stand elsewhere: a step aside first makes the move real.
        m_window->move(m_place + kAside);
        m_window->move(m_place);
    }

    static constexpr QPoint kAside{1, 0};
    static constexpr int kTries = 3;  // a system that keeps moving it wins
    QWidget* m_window;
    QPoint m_place;
    bool m_placed = false;
    int m_tries = 0;
};
}  // namespace

Window::Window(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Window"));
    setAccessibleName(QStringLiteral("手机屏幕"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    applyScreenSize();
    new PlaceKeeper(this);
    if (!g_key) {
        g_key = this;
    }
}

Window::~Window() {
    // Children go before QWidget's destructor so their own teardown still sees a Window.
    if (m_root) {
        delete m_root.data();
    }
    qDeleteAll(overlays());
}

Window* Window::keyWindow() {
    if (!g_key) {
        // A window nobody owns lives as long as the process; the static pointer keeps it
        // reachable.
        static Window* fallback = nullptr;
        fallback = new Window();
        g_key = fallback;
    }
    return g_key;
}

void Window::makeKeyAndVisible() {
    g_key = this;
    show();
}

void Window::applyScreenSize() {
    const QSize size = Device::screenSize().isValid() ? Device::screenSize() : QSize(375, 667);
    setFixedSize(size);
    layoutContents();
}

void Window::setRootViewController(ViewController* controller) {
    if (controller == m_root) {
        return;
    }
    QPointer<ViewController> old = m_root;
    m_root = controller;
    if (old) {
        old->beginAppearanceTransition(false, false);
    }
    if (controller) {
        controller->setParent(this);
        controller->setGeometry(rect());
        controller->loadViewIfNeeded();
        controller->show();
        controller->beginAppearanceTransition(true, false);
    }
    restack();
    if (old) {
        old->endAppearanceTransition();
        old->hide();
        old->deleteLater();
    }
    if (controller) {
        controller->endAppearanceTransition();
    }
}

void Window::addOverlay(QWidget* overlay, OverlayKind kind) {
    if (!overlay) {
        return;
    }
    const bool fills = !overlay->testAttribute(Qt::WA_Resized) || overlay->size() == size();
    overlay->setParent(this);
    overlay->setProperty(kKindProperty, int(kind));
    overlay->setProperty(kFillProperty, fills);
    if (fills) {
        overlay->setGeometry(rect());
    }
    overlay->show();
    overlay->raise();
}

void Window::removeOverlay(QWidget* overlay) {
    if (!overlay || overlay->parentWidget() != this || !isOverlay(overlay)) {
        return;
    }
    const OverlayKind kind = overlayKind(overlay);
    overlay->hide();
    overlay->setParent(nullptr);
    overlay->deleteLater();
    Q_EMIT overlayRemoved(overlay, kind);
}

int Window::removeOverlays(OverlayKinds kinds) {
    const QList<QWidget*> doomed = overlays(kinds);
    for (QWidget* overlay : doomed) {
        removeOverlay(overlay);
    }
    return int(doomed.size());
}

QList<QWidget*> Window::overlays(OverlayKinds kinds) const {
    QList<QWidget*> result;
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && isOverlay(widget) && kinds.testFlag(overlayKind(widget))) {
            result.append(widget);
        }
    }
    return result;
}

bool Window::isOverlay(const QWidget* widget) {
    return widget && widget->property(kKindProperty).isValid();
}

OverlayKind Window::overlayKind(const QWidget* overlay) {
    return overlay ? OverlayKind(overlay->property(kKindProperty).toInt()) : OverlayKind::Other;
}

QList<ViewController*> Window::presentedControllers() const {
    QList<ViewController*> result;
    for (const auto& controller : m_presented) {
        if (controller) {
            result.append(controller);
        }
    }
    return result;
}

void Window::addPresented(ViewController* controller) {
    controller->setParent(this);
    controller->setGeometry(rect());
    m_presented.append(controller);
    controller->show();
    restack();
}

void Window::removePresented(ViewController* controller) {
    m_presented.removeAll(controller);
    if (controller && controller->parentWidget() == this) {
        controller->hide();
        controller->setParent(nullptr);
    }
}

void Window::restack() {
    if (m_root) {
        m_root->lower();
    }
    for (const auto& controller : m_presented) {
        if (controller) {
            controller->raise();
        }
    }
    for (QWidget* overlay : overlays()) {
        overlay->raise();
    }
}

void Window::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutContents();
}

// Also called directly: a hidden widget gets its resize event only when shown.
void Window::layoutContents() {
    if (m_root) {
        m_root->setGeometry(rect());
    }
    for (const auto& controller : m_presented) {
        if (controller) {
            controller->setGeometry(rect());
        }
    }
    for (QWidget* overlay : overlays()) {
        if (overlay->property(kFillProperty).toBool()) {
            overlay->setGeometry(rect());
        }
    }
}

}  // namespace platform
