/*
 * Puts a touch-blocking view over the key window and takes it away again. The view belongs to the
 * window's overlay layer and not to this object, which merely watches it through a guarded
 * pointer. That pointer turns null if someone else deletes the view, so both calls can be repeated
 * in any order.
 */
#include "account/FlowLoading.h"

#include "platform/Hud.h"
#include "platform/Window.h"

namespace account {

FlowLoading::~FlowLoading() {
    // The window would otherwise keep the blocking view after its screen is gone.
    endLoading();
}

void FlowLoading::beginLoading() {
    // Calls are not counted: after two begins, one end removes the view.
    if (m_host) {
        return;
    }
    platform::Window* window = platform::Window::keyWindow();
    auto* host = new QWidget;
    host->setObjectName(m_kind == platform::OverlayKind::Loading ? QStringLiteral("loading")
                                                                 : QStringLiteral("loadingBG"));
    host->setAccessibleName(QStringLiteral("正在加载"));
    window->addOverlay(host, m_kind);
    if (m_kind == platform::OverlayKind::Loading) {
        platform::Hud::showBusy(QString(), host);
    }
    m_host = host;
}

void FlowLoading::endLoading() {
    if (!m_host) {
        return;
    }
    QWidget* host = m_host;
    // Cleared before the removal, so isLoading() is already false while the window takes the view
    // out.
    m_host.clear();
    if (auto* window = qobject_cast<platform::Window*>(host->window())) {
        window->removeOverlay(host);
    } else {
        // With no platform window around it, the view has nobody to remove it and is deleted here.
        host->deleteLater();
    }
}

}  // namespace account
