#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "sandbox/lib/Server.h"

namespace sandbox {

// The service's web pages (the "h5/..." pages the app's web view opens) as small HTML pages,
// among them "h5/bridge.html", which calls every key of the app's JavaScript bridge.
class DemoPages {
public:
    // The paths of the pages as the server sees them. The training and activity halls are
    // asked for with a double slash ("<base>//h5/train"), which the server receives as
    // "/train" and "/act"; those are served too.
    static QStringList paths();
    // Installs a handler for every page on server; returns the paths it took.
    static QStringList install(Server& server);
    // The reply for a page request (404 for a path that is not a page).
    static Response page(const RecordedRequest& request);

    // The share image the bridge page names ("/h5/images/share_icon.png"): a 16x16 PNG.
    static QByteArray shareIcon();
    // The product number the bridge page's "declaration" asks for.
    static QString demoProductNum() { return QStringLiteral("1001"); }
};

}  // namespace sandbox
