/*
 * Shows a picture guide as two overlays on the key window, a dark view with a close button and the
 * picture above it, and takes both away on a tap, on the button or when the timer runs out. show()
 * builds whichever view is missing, lays it out for the current window size and restarts the
 * timer. Each way out goes through close(), which stops the timer and hands the views back to the
 * window.
 */
#include "ui/GuideOverlay.h"

#include <QLabel>
#include <QPushButton>

#include "platform/ImageNamed.h"
#include "platform/TapRecognizer.h"
#include "platform/Timer.h"
#include "platform/Window.h"

namespace ui {

namespace {
constexpr int kCloseSize = 35;
constexpr int kCloseMargin = 15;
}  // namespace

GuideOverlay::GuideOverlay(const QString& image, platform::OverlayKind kind, int closeAfterMs,
                           QObject* parent)
    : QObject(parent), m_image(image), m_kind(kind), m_timer(new platform::Timer(this)) {
    m_timer->setSingleShot(true);
    m_timer->setInterval(closeAfterMs);
    connect(m_timer, &platform::Timer::timeout, this, &GuideOverlay::close);
}

GuideOverlay::~GuideOverlay() {
    // The views hang on the window and not on this object, so they would stay on screen if they
    // were not removed here.
    close();
}

void GuideOverlay::show() {
    platform::Window* window = platform::Window::keyWindow();
    // Without a key window nothing is built and the timer does not start; the caller has to call
    // show() again.
    if (!window) {
        return;
    }
    const QSize screen = window->size();
    if (!m_view) {
        m_view = new QWidget;
        m_view->setObjectName(QStringLiteral("leadPage"));
        m_view->setAccessibleName(QStringLiteral("使用引导"));
        m_view->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 230);"));
        m_view->setAttribute(Qt::WA_StyledBackground);
        connect(platform::TapRecognizer::attach(m_view), &platform::TapRecognizer::tapped, this,
                &GuideOverlay::close);
        auto* button = new QPushButton(m_view);
        button->setObjectName(QStringLiteral("leadClose"));
        button->setAccessibleName(QStringLiteral("关闭引导"));
        button->setFlat(true);
        button->setIcon(QIcon(platform::imageNamed(QStringLiteral("qx_2close"))));
        button->setIconSize(QSize(kCloseSize, kCloseSize));
        button->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
        button->resize(kCloseSize, kCloseSize);
        connect(button, &QPushButton::clicked, this, [this] {
            // The guide is down before the signal goes out, so a slot may call show() again. A tap
            // on the dark view or the timeout closes without this signal.
            close();
            Q_EMIT closeTapped();
        });
    }
    m_view->setGeometry(QRect(QPoint(0, 0), screen));
    // Looked up by name because a reused view was built by an earlier show(), and placed anew
    // because the window's width may have changed.
    if (auto* button = m_view->findChild<QPushButton*>(QStringLiteral("leadClose"))) {
        button->move(screen.width() - kCloseMargin - kCloseSize, kCloseMargin);
    }
    window->addOverlay(m_view, m_kind);
    m_view->show();
    if (!m_picture) {
        auto* picture = new QLabel;
        picture->setObjectName(QStringLiteral("leadImage"));
        picture->setPixmap(platform::imageNamed(m_image));
        picture->setScaledContents(true);
        // Lets taps on the picture reach what lies under it. In a window 400 wide the button
        // covers x 350 to 385 and y 15 to 50, while the picture starts at y 40 and reaches x 375,
        // so their corners overlap.
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_picture = picture;
    }
    m_picture->setGeometry(25, 40, screen.width() - 50, screen.height() - 80);
    window->addOverlay(m_picture, m_kind);
    m_picture->show();
    // Starting a running timer begins its interval again, so a second show() gives the guide its
    // full time.
    m_timer->start();
}

void GuideOverlay::close() {
    m_timer->stop();
    for (QPointer<QWidget>* view : {&m_view, &m_picture}) {
        if (!*view) {
            continue;
        }
        (*view)->hide();
        // A view that is not on a window is only hidden and its pointer kept, so the next show()
        // uses it again.
        if (auto* window = qobject_cast<platform::Window*>((*view)->parentWidget())) {
            window->removeOverlay(*view);  // deletes it later: a next show() makes new views
            *view = nullptr;
        }
    }
}

}  // namespace ui
