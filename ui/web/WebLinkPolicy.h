#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace ui {

// What a web page screen does with a navigation the engine is about to start (after the bridge
// has taken its addresses).
struct LinkDecision {
    enum Action {
        Load,    // goes ahead in this page
        Push,    // cancelled here; a new pushed page opens pushUrl
        Refuse,  // cancelled: not a web address
    };
    Action action = Load;
    QString pushUrl;  // the tapped address with its percent-escapes removed
};

// The link policy of the web pages. A navigation the user did not start by tapping a link
// (the first load, a form, a script, back, forward, reload), or any navigation while
// webPageMode is "home", sets webPageMode to "nohome" and loads here. A tapped link while it
// is "nohome" loads here when it is the screen's own address or when its address contains one
// of the keep-in-place domains; every other link opens a new pushed page. Only https loads from
// any host; plain http only from the service's own host (the API base's), whether given, tapped,
// reached by a redirect or in a frame: anything else is refused.
class WebLinkPolicy {
public:
    static LinkDecision decide(const QUrl& request, bool linkClicked, const QString& ownUrl,
                               const QStringList& keepInPlaceDomains, QString& webPageMode);

    // https, or http on the API base's host.
    static bool mayLoad(const QUrl& url);
};

}  // namespace ui
