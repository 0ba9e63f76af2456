#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

namespace ui {

// Adds the device and user header fields to a page's document requests for an allowed origin
// (by default the API origin), and to nothing else: the user's token must not reach other
// sites. The engine keeps a request's header fields when it follows a redirect and asks the
// interceptor again with the new address; a redirect that leaves the allowed origins is
// therefore stopped, and the page is asked (leftAllowedOrigin) to load the new address afresh,
// without the fields. Only documents carry the fields, as they did on the phone: a picture or
// a script of the service that redirects elsewhere cannot be told apart from one that was
// asked for there, so those would leak them. No "citycode" goes to web pages.
//
// No request for a bridge address ever leaves: a document's is turned into a redirect to
// kCancelledBridgeAddress, which the page refuses (so no error page replaces the page), and
// reported with its initiator; any other is blocked.
class WebRequestInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    static constexpr const char* kCancelledBridgeAddress = "https://callnative/cancelled";

    explicit WebRequestInterceptor(QObject* parent = nullptr);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

    // The fields a document request for url gets: deviceHeaders then userHeaders (a user field
    // replaces a device field of the same name), or none for another origin.
    static QList<QPair<QByteArray, QByteArray>> headersFor(const QUrl& url);

Q_SIGNALS:
    // A document request that carried the fields was redirected to url on another origin; it
    // was stopped. Queued.
    void leftAllowedOrigin(const QUrl& url);
    // The main frame asked for the bridge address url; initiator is the origin of the document
    // that started it ("scheme://host[:port]"), empty when the engine gives none. Queued.
    void bridgeCallRequested(const QUrl& url, const QString& initiator);
};

}  // namespace ui
