#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrl>
#include <optional>

namespace ui {

// The operations a web page screen offers its pages through the bridge.
class WebBridgeHost {
public:
    virtual ~WebBridgeHost() = default;
    virtual void openshare(const QJsonObject& message) = 0;
    virtual void openResult(const QString& text) = 0;
    virtual void openLogin() = 0;
    virtual void consultant() = 0;
    virtual void opendeclaration(const QJsonObject& message) = 0;
};

// A navigation to a bridge address, with what the engine told of who started it.
struct BridgeNavigation {
    QUrl url;
    QUrl pageUrl;       // the address of the page in the main frame
    QString initiator;  // the origin of the document that started it; empty when unknown
    bool isMainFrame = false;
    bool redirected = false;  // reached by a redirect
};

// The JavaScript bridge: a page asks the application to act by navigating to
// "https://callnative//" followed by a JSON object (encodeURIComponent-encoded) whose "key"
// names the call. Every navigation whose decoded address contains "callnative" is cancelled;
// it is acted on only when it is an https address whose host is exactly "callnative", started
// (not merely shown) in the main frame by a document whose origin is allowed (by default only
// the API origin), while the main frame shows a page of an allowed origin. One reached by a
// redirect, or started by a frame or by a document of another origin, is refused.
class WebBridge {
public:
    static constexpr const char* kPrefix = "https://callnative//";
    // The result text of "regedit" when its "status" is not "1".
    static QString regeditSuccessText();

    // Whether a navigation to url is a bridge address (and so never loads).
    static bool isBridgeAddress(const QUrl& url);
    // Whether url has the form of a call: https with the host "callnative".
    static bool isCallAddress(const QUrl& url);
    // The message of a bridge call the application acts on: a call address, asked for in the
    // main frame, not by a redirect, by a document of an allowed origin while the page is one
    // too, and the rest is a JSON object. Nothing otherwise.
    static std::optional<QJsonObject> message(const BridgeNavigation& navigation);
    // JSON from UTF-8 data, fragments allowed; undefined on any parse error.
    static QJsonValue toArrayOrNSDictionary(const QByteArray& data);
    // Runs the call the message's "key" names on host; an unknown key does nothing.
    static void dispatch(const QJsonObject& message, WebBridgeHost& host);

    // A flag of the message counts as set only as the string "1" (a number 1 does not).
    static bool flag(const QJsonObject& message, const QString& name);
};

}  // namespace ui
