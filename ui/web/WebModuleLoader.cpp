#include "ui/web/WebModuleLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPluginLoader>
#include <QPointer>
#include <QThread>
#include <utility>

#include "platform/Clock.h"
#include "platform/Window.h"
#include "ui/Loding.h"
#include "ui/web/WebModule.h"

#ifndef BROKER_WEB_MODULE_FILE
#error "BROKER_WEB_MODULE_FILE names the web module the build makes"
#endif

namespace ui {

namespace {

struct Waiting {
    QPointer<const QObject> context;
    bool hasContext = false;
    WebModuleLoader::Opened then;
};

struct State {
    WebModule* module = nullptr;
    bool tried = false;
    QString error;
    QThread* opening = nullptr;     // the worker loading the libraries
    QPointer<QWidget> overlayHost;  // where the loading overlay shows meanwhile
    QList<Waiting> waiting;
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

// Runs what waited for the module, on the GUI thread, once the worker is done.
void openingFinished() {
    State& s = state();
    if (s.opening) {
        s.opening->deleteLater();
        s.opening = nullptr;
    }
    WebModule* web = WebModuleLoader::module();  // its libraries are in: only the object is made
    if (s.overlayHost) {
        endLoading(s.overlayHost);
    }
    s.overlayHost = nullptr;
    const QList<Waiting> waiting = std::exchange(s.waiting, {});
    for (const Waiting& entry : waiting) {
        if (!entry.hasContext || entry.context) {
            entry.then(web);
        }
    }
}

void startOpening() {
    State& s = state();
    if (s.opening) {
        return;
    }
    // dlopen in the worker maps the engine, relocates it and runs its initialisers. Qt WebEngine's
    // own initialiser only checks the application's attributes once the application exists.
    // The library stays loaded after the QLibrary goes: the plugin loader then finds it open.
    s.opening = QThread::create([paths = candidates()] {
        for (const QString& path : paths) {
            if (QFileInfo::exists(path) && QLibrary(path).load()) {
                return;
            }
        }
    });
    s.opening->setObjectName(QStringLiteral("webModuleLoader"));
    QObject::connect(s.opening, &QThread::finished, QCoreApplication::instance(), &openingFinished);
    s.opening->start();
}

}  // namespace

WebModule* WebModuleLoader::module() {
    State& s = state();
    if (s.tried) {
        return s.module;
    }
    if (s.opening) {
        // Its libraries are nearly in; the waiting callers still hear when it finishes.
        s.opening->wait();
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

bool WebModuleLoader::isOpening() {
    return state().opening != nullptr;
}

void WebModuleLoader::whenOpen(const QObject* context, Opened then) {
    State& s = state();
    if (s.tried || platform::Clock::isVirtual()) {
        then(module());
        return;
    }
    s.waiting.append({context, context != nullptr, std::move(then)});
    if (!s.overlayHost) {
        if (QWidget* window = platform::Window::keyWindow()) {
            s.overlayHost = window;
            beginLoading(window);
        }
    }
    startOpening();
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

void WebModuleLoader::openWebViewController(const QObject* context, const QString& title,
                                            const QString& url, const QString& isZhifu,
                                            PageOpened then) {
    whenOpen(context, [title, url, isZhifu, then = std::move(then)](WebModule* web) {
        then(web ? web->webViewController(title, url, isZhifu) : nullptr);
    });
}

}  // namespace ui
