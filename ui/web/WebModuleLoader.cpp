#include "ui/web/WebModuleLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#include "ui/web/WebModule.h"

#ifndef BROKER_WEB_MODULE_FILE
#error "BROKER_WEB_MODULE_FILE names the web module the build makes"
#endif

namespace ui {

namespace {

struct State {
    WebModule* module = nullptr;
    bool tried = false;
    QString error;
};

State& state() {
    static State s;
    return s;
}

// Next to the program first (a copied or installed build), then the build's own output.
QStringList candidates() {
    const QString built = QStringLiteral(BROKER_WEB_MODULE_FILE);
    return {QDir(QCoreApplication::applicationDirPath()).filePath(QFileInfo(built).fileName()),
            built};
}

}  // namespace

WebModule* WebModuleLoader::module() {
    State& s = state();
    if (s.tried) {
        return s.module;
    }
    s.tried = true;
    QStringList errors;
    for (const QString& path : candidates()) {
        if (!QFileInfo::exists(path)) {
            continue;
        }
        // Never unloaded: the engine's threads and helper processes outlive any page.
        auto* loader = new QPluginLoader(path, QCoreApplication::instance());
        if (QObject* instance = loader->instance()) {
            if (auto* web = qobject_cast<WebModule*>(instance)) {
                s.module = web;
                return web;
            }
            errors.append(path + QStringLiteral(": not the web module"));
        } else {
            errors.append(loader->errorString());
        }
        delete loader;
    }
    s.error = errors.isEmpty() ? QStringLiteral("the web module was not found") : errors.join('\n');
    qWarning("WebModuleLoader: %s", qPrintable(s.error));
    return nullptr;
}

bool WebModuleLoader::isLoaded() {
    return state().module != nullptr;
}

QString WebModuleLoader::errorString() {
    return state().error;
}

platform::ViewController* WebModuleLoader::webViewController(const QString& title,
                                                             const QString& url,
                                                             const QString& isZhifu) {
    WebModule* web = module();
    return web ? web->webViewController(title, url, isZhifu) : nullptr;
}

platform::ViewController* WebModuleLoader::nextWebViewController(const QString& url) {
    WebModule* web = module();
    return web ? web->nextWebViewController(url) : nullptr;
}

}  // namespace ui
