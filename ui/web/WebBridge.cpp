/*
 * Recognises bridge addresses, turns an accepted one into a JSON object, and runs the host
 * operation that object names. message() tests the address form and the frame first, then the
 * origins, and parses the text only when all of them pass. dispatch() sees just the object, with
 * no trace of who sent it, so those checks have to come before it.
 */
#include "ui/web/WebBridge.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include "core/AppConfig.h"
#include "core/JsonText.h"

namespace ui {

namespace {
QString decodedAddress(const QUrl& url) {
    return QUrl::fromPercentEncoding(url.toEncoded());
}
}  // namespace

QString WebBridge::regeditSuccessText() {
    return QStringLiteral("恭喜您，绑定汇付账号成功。");
}

bool WebBridge::isBridgeAddress(const QUrl& url) {
    return decodedAddress(url).contains(QLatin1String("callnative"));
}

QJsonValue WebBridge::toArrayOrNSDictionary(const QByteArray& data) {
    // QJsonDocument takes only arrays and objects; wrapping the text in an array also reads
    // the fragments ("1", "\"text\"") the bridge allows.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson("[" + data + "\n]", &error);
    // The size test catches text that is valid only inside the added brackets: "1,2" gives two
    // elements and empty text none, and both end as undefined.
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1) {
        return QJsonValue(QJsonValue::Undefined);
    }
    return doc.array().first();
}

bool WebBridge::isCallAddress(const QUrl& url) {
    return url.scheme() == QLatin1String("https") &&
           url.host().compare(QLatin1String("callnative"), Qt::CaseInsensitive) == 0;
}

std::optional<QJsonObject> WebBridge::message(const BridgeNavigation& navigation) {
    const QUrl& url = navigation.url;
    if (!isBridgeAddress(url) || !isCallAddress(url) || !navigation.isMainFrame ||
        navigation.redirected) {
        return std::nullopt;
    }
    // Who started it decides, not what the page shows: a frame of another origin can navigate
    // the top page, and a link can lead through another origin's redirect.
    const core::AppConfig& config = core::AppConfig::shared();
    if (navigation.initiator.isEmpty() || !config.isAllowedWebOrigin(QUrl(navigation.initiator)) ||
        !config.isAllowedWebOrigin(navigation.pageUrl)) {
        return std::nullopt;
    }
    QString text = decodedAddress(url);
    // An address with a single slash after the host keeps its prefix here, fails to parse as JSON,
    // and so gives no message.
    text.remove(QLatin1String(kPrefix));
    const QJsonValue value = toArrayOrNSDictionary(text.toUtf8());
    if (!value.isObject()) {
        return std::nullopt;
    }
    return value.toObject();
}

bool WebBridge::flag(const QJsonObject& message, const QString& name) {
    const QJsonValue value = message.value(name);
    return value.isString() && value.toString() == QLatin1String("1");
}

void WebBridge::dispatch(const QJsonObject& message, WebBridgeHost& host) {
    const QJsonValue keyValue = message.value(QLatin1String("key"));
    // A missing key reads as undefined, which is not a string either, so both cases stop here.
    if (!keyValue.isString()) {
        return;
    }
    const QString key = keyValue.toString();
    if (key == QLatin1String("share")) {
        host.openshare(message);
    } else if (key == QLatin1String("regedit")) {
        host.openResult(flag(message, QStringLiteral("status"))
                            ? core::jsonText(message.value(QLatin1String("msg")))
                            : regeditSuccessText());
    } else if (key == QLatin1String("login")) {
        host.openLogin();
    } else if (key == QLatin1String("consultant")) {
        host.consultant();
    } else if (key == QLatin1String("declaration")) {
        host.opendeclaration(message);
    }
}

}  // namespace ui
