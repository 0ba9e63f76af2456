#pragma once

// Shared set-up of the web page tests: the service (the API origin, with the demo pages) and a
// second server on another port, which is another origin.
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

#include "core/AppConfig.h"
#include "core/Session.h"
#include "sandbox/lib/DemoPages.h"
#include "sandbox/lib/Server.h"
#include "ui/web/WebView.h"

namespace webtest {

// Points the application at api: the configured API base (so its origin is the allowed one)
// and the session's base URL, with device and user header fields.
inline void useService(const sandbox::Server& api) {
    qputenv("BROKER_API_BASE", api.baseUrl().toString().toUtf8());
    core::AppConfig::reload();
    core::Session& session = core::Session::shared();
    session.reset();
    session.apiBaseURL = api.baseUrl();
    session.deviceHeaders = QJsonObject{{QStringLiteral("deviceid"), QStringLiteral("DEV-1")},
                                        {QStringLiteral("appversion"), QStringLiteral("7")},
                                        {QStringLiteral("appid"), 2}};
    session.userHeaders = QJsonObject{{QStringLiteral("appuserid"), QStringLiteral("u42")},
                                      {QStringLiteral("appusertoken"), QStringLiteral("tok")},
                                      {QStringLiteral("appversion"), QStringLiteral("8")}};
}

inline sandbox::Response html(const QString& body) {
    return sandbox::Response::raw(
        QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>%1"
                       "</body></html>")
            .arg(body)
            .toUtf8(),
        "text/html; charset=utf-8");
}

inline sandbox::Response redirect(const QUrl& to) {
    sandbox::Response response = sandbox::Response::raw("", "text/plain", 302);
    response.headers.insert("Location", to.toEncoded());
    return response;
}

// Waits (on real I/O) until view has ended a load; returns whether it went well.
inline bool waitForLoad(ui::WebView& view, int timeoutMs = 20000) {
    QSignalSpy ended(&view, &ui::WebView::loadEnded);
    if (!ended.wait(timeoutMs)) {
        return false;
    }
    return ended.first().first().toBool();
}

// Runs script in the page and waits for its result.
inline QVariant runScript(QWebEnginePage* page, const QString& script) {
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&done] { return done; }, 10000)) {
        qWarning("runScript: no result within 10 s");
    }
    return result;
}

// The names of this process's threads and the commands of its child processes.
inline QStringList threadNames() {
    QStringList names;
    for (const QString& task :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly)) {
            names.append(QString::fromUtf8(comm.readAll()).trimmed());
        }
    }
    return names;
}

inline QStringList childProcesses() {
    const QString self = QString::number(QCoreApplication::applicationPid());
    QStringList children;
    for (const QString& pid :
         QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        // pid (comm) state ppid ...; comm may hold blanks, so read after the last ')'.
        const QString text = QString::fromUtf8(stat.readAll());
        const int close = text.lastIndexOf(QLatin1Char(')'));
        const QStringList rest = text.mid(close + 2).split(QLatin1Char(' '));
        if (rest.size() > 1 && rest.at(1) == self) {
            children.append(text.mid(text.indexOf(QLatin1Char('(')) + 1,
                                     close - text.indexOf(QLatin1Char('(')) - 1));
        }
    }
    return children;
}

}  // namespace webtest
