#include "ui/web/PlainWebView.h"

#include <QResizeEvent>
#include <optional>
#include <utility>

#include "platform/Clock.h"
#include "ui/web/WebModule.h"
#include "ui/web/WebModuleLoader.h"

namespace ui {

namespace {

// Stands in for the engine's view while a worker loads the web module (the window shows the
// loading overlay meanwhile): keeps what the screen asked and hands it to the real view, a
// child filling this one, once the module is in. An address the real view refuses then ends
// as a failed load, as does a module that cannot open.
class PendingPlainWebView final : public PlainWebView {
public:
    explicit PendingPlainWebView(QWidget* parent) : PlainWebView(parent) {
        WebModuleLoader::whenOpen(this, [this](WebModule* module) { attach(module); });
    }

    bool loadUrl(const QUrl& url) override {
        if (m_view) {
            return m_view->loadUrl(url);
        }
        if (!url.isValid()) {
            return false;
        }
        m_requested = url;
        m_pending = true;
        return true;
    }
    QUrl requestedUrl() const override { return m_view ? m_view->requestedUrl() : m_requested; }
    void setTransparent(bool transparent) override {
        m_transparent = transparent;
        if (m_view) {
            m_view->setTransparent(transparent);
        }
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        PlainWebView::resizeEvent(event);
        if (m_view) {
            m_view->setGeometry(rect());
        }
    }

private:
    void attach(WebModule* module) {
        const bool pending = std::exchange(m_pending, false);
        m_view = module ? module->plainWebView(this) : nullptr;
        if (!m_view) {
            if (pending) {
                Q_EMIT loadEnded(false);
            }
            return;
        }
        connect(m_view, &PlainWebView::loadEnded, this, &PlainWebView::loadEnded);
        connect(m_view, &PlainWebView::contentHeightMeasured, this,
                &PlainWebView::contentHeightMeasured);
        if (m_transparent) {
            m_view->setTransparent(*m_transparent);
        }
        m_view->setGeometry(rect());
        m_view->show();
        if (pending && !m_view->loadUrl(m_requested)) {
            Q_EMIT loadEnded(false);
        }
    }

    PlainWebView* m_view = nullptr;
    QUrl m_requested;
    bool m_pending = false;
    std::optional<bool> m_transparent;
};

}  // namespace

// The engine lives in the web module, opened with the first page that needs it. A screen made
// while the module is not in yet gets a stand-in at once and the engine's view when it is.
PlainWebView* PlainWebView::create(QWidget* parent) {
    if (!WebModuleLoader::isLoaded() && WebModuleLoader::errorString().isEmpty() &&
        !platform::Clock::isVirtual()) {
        return new PendingPlainWebView(parent);
    }
    WebModule* module = WebModuleLoader::module();
    return module ? module->plainWebView(parent) : nullptr;
}

}  // namespace ui
