#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

namespace ui {

// Adds the device and user header fields to a page's document (main-frame) requests whose own
// address is of the API origin, judged by that address alone, and to nothing else: the user's
// token must not reach other sites. Pictures, scripts and frames get none, as on the phone.
// No "citycode" goes to web pages.
//
// The engine asks the interceptor about a redirect's new address only after it has sent the
// request there, with the first request's fields; WebPage therefore refuses, before it is
// followed, a redirect that leaves the API origin from a request that carried them, and
// loads the new address afresh.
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
    // replaces a device field of the same name), or none when url is not of the API origin.
    static QList<QPair<QByteArray, QByteArray>> headersFor(const QUrl& url);

Q_SIGNALS:
    // The main frame asked for the bridge address url; initiator is the origin of the document
    // that started it ("scheme://host[:port]"), empty when the engine gives none. Queued.
    void bridgeCallRequested(const QUrl& url, const QString& initiator);
};

}  // namespace ui
