#pragma once

#include <QObject>

#include "ui/web/WebModule.h"

namespace ui {

// The web module's entry: the page screens, built on Qt WebEngine. Only WebModuleLoader opens
// it; its code calls into the program's own libraries, which the program exports.
class WebEnginePlugin : public QObject, public WebModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BROKER_WEB_MODULE_IID)
    Q_INTERFACES(ui::WebModule)
public:
    explicit WebEnginePlugin(QObject* parent = nullptr);

    platform::ViewController* webViewController(const QString& title, const QString& url,
                                                const QString& isZhifu) override;
    platform::ViewController* nextWebViewController(const QString& url) override;
    PlainWebView* plainWebView(QWidget* parent) override;
    bool engineStarted() const override;
};

}  // namespace ui
