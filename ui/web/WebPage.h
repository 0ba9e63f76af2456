#pragma once

#include <QList>
#include <QPair>
#include <QUrl>
#include <QWebEnginePage>
#include <functional>

#include "ui/web/WebBridge.h"
#include "ui/web/WebHistoryMarks.h"

namespace ui {

// A page of the application's web profile whose navigations are all put to one handler:
// those of its frames, and those that would open a new window (target=_blank, window.open),
// which never get a window of their own.
//
// A bridge address never loads. The engine tells who started a navigation (the initiator's
// origin) only to the request interceptor, which it asks after acceptNavigationRequest; so a
// bridge call from the main frame, not by a redirect, is let through to the interceptor, which
// turns it into a redirect this page refuses (the navigation ends, the page stays as it was)
// and reports the initiator. The handler then sees the call with its initiator. Every other
// bridge address goes to the handler at once with no initiator, as do those in new windows:
// their initiator never reaches this page.
//
// The engine keeps a request's header fields when it follows a redirect, and asks the request
// interceptor about the new address only once the request has gone there. The page is asked
// before: a main-frame redirect to an address outside the API origin, in a page where a
// navigation to the API origin (which carries the device and user fields) may be under way,
// is refused and the address loaded afresh, so it is asked for without the fields.
class WebPage : public QWebEnginePage {
    Q_OBJECT
public:
    struct Navigation {
        QUrl url;
        NavigationType type = NavigationTypeOther;
        bool isMainFrame = true;
        QUrl pageUrl;            // the page the navigation starts from
        bool newWindow = false;  // asked to open in a new window
        QString initiator;       // for bridge calls: the origin of the document that started it
        // Asked for by a person's press or key on the page (a tapped link, a sent form), not by
        // the page's script on its own.
        bool byPerson = false;

        BridgeNavigation forBridge() const {
            return {url, pageUrl, initiator, isMainFrame, type == NavigationTypeRedirect};
        }
    };
    // Returns whether the navigation goes ahead in this page.
    using Handler = std::function<bool(const Navigation&)>;

    explicit WebPage(QObject* parent = nullptr);
    ~WebPage() override;

    void setNavigationHandler(Handler handler) { handler_ = std::move(handler); }
    // A redirect out of the API origin was refused and its address is about to load afresh:
    // the load that ended with it goes on there.
    bool isLoadingAfresh() const { return loadingAfresh_; }
    // Puts a navigation to the handler as if this page had started it; loads it here when the
    // handler lets it go ahead.
    void handleNewWindowNavigation(const QUrl& url, NavigationType type);

    // A person's input reached the page (the view reports it).
    void personActed();
    // Going back skips the entries the page left by itself, with no person's gesture. Whether
    // there is an entry to go back to; goBack goes there.
    bool canGoBack();
    void goBack();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    void bridgeCallIntercepted(const QUrl& url, const QString& initiator);

    bool acceptRedirect(const QUrl& url, bool goesAhead);
    // Whether the person asked for a navigation of this type (spends their gesture).
    bool takeGesture(NavigationType type, bool isMainFrame);
    void noteHistory();

    Handler handler_;
    // A main-frame navigation to the API origin was let go since the last fresh load: a
    // redirect away from it would carry the fields.
    bool mayCarryFields_ = false;
    bool loadingAfresh_ = false;
    // Bridge calls let through to the interceptor, with their type, oldest first.
    QList<QPair<QUrl, NavigationType>> bridgeCalls_;
    WebHistoryMarks marks_;
};

}  // namespace ui
