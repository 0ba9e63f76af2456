#include "ui/web/WebProfile.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWebEngineProfile>

namespace ui {

namespace {
QPointer<QWebEngineProfile>& instance() {
    static QPointer<QWebEngineProfile> profile;
    return profile;
}
}  // namespace

QWebEngineProfile* WebProfile::shared() {
    QPointer<QWebEngineProfile>& profile = instance();
    if (!profile) {
        // Owned by the application object, so it goes after every page (pages are children of
        // the screens' views) and before the engine shuts down.
        profile = new QWebEngineProfile(QCoreApplication::instance());  // off the record
        profile->setHttpCacheType(QWebEngineProfile::NoCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    }
    return profile;
}

bool WebProfile::exists() {
    return !instance().isNull();
}

}  // namespace ui
