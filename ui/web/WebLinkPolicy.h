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
// of the keep-in-place domains; every other http(s) link opens a new pushed page. Nothing but
// http and https ever loads.
class WebLinkPolicy {
public:
    static LinkDecision decide(const QUrl& request, bool linkClicked, const QString& ownUrl,
                               const QStringList& keepInPlaceDomains, QString& webPageMode);

    static bool isWebAddress(const QUrl& url);
};

}  // namespace ui
