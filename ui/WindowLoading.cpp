#include "ui/WindowLoading.h"

#include "platform/Window.h"
#include "ui/Loding.h"

namespace ui {

WindowLoading::~WindowLoading() {
    endLoading();
}

void WindowLoading::beginLoading() {
    platform::Window* window = platform::Window::keyWindow();
    if (!m_host || m_host->parentWidget() != window) {
        endLoading();
        m_host = new QWidget();
        m_host->setObjectName(QStringLiteral("loading"));
        m_host->setAccessibleName(QStringLiteral("加载中"));
        window->addOverlay(m_host, platform::OverlayKind::Loading);
    }
    ui::beginLoading(m_host);
}

void WindowLoading::endLoading() {
    if (!m_host) {
        return;
    }
    ui::endLoading(m_host);
    if (auto* window = qobject_cast<platform::Window*>(m_host->parentWidget())) {
        window->removeOverlay(m_host);
    } else {
        m_host->deleteLater();
    }
    m_host = nullptr;
}

bool WindowLoading::isLoading() const {
    return m_host && ui::isEALoading(m_host);
}

}  // namespace ui
