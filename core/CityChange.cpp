/*
 * Tells the service which city was chosen, stores two settings from its reply and announces them.
 * The last city and its failure flag are kept for the whole process, so a failed change can be
 * sent again.
 */
#include "core/CityChange.h"

#include <QCoreApplication>
#include <QJsonObject>

#include "core/Global.h"
#include "core/JsonText.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

namespace core {

namespace {

// The city asked for last, and whether that request failed.
struct Latest {
    QString code;
    bool failed = false;
};

Latest& latest() {
    static Latest city;
    return city;
}

void storeCitySetting(const QJsonValue& value, const QString& key) {
    // A missing key arrives as an undefined value and stops here, leaving the setting stored
    // earlier.
    if (!value.isString() && !value.isDouble()) {
        return;
    }
    platform::UserDefaults::standard().setObject(jsonText(value), key);
}

}  // namespace

void CityChange::send(const QString& cityCode) {
    latest() = {cityCode, false};
    Global::getData(
        QStringLiteral("/index2/changecity"), {{QStringLiteral("citycode"), cityCode}},
        QCoreApplication::instance(),
        [](const QJsonValue& data) {
            const QJsonObject reply = data.toObject();
            storeCitySetting(reply.value(QStringLiteral("kefu"))
                                 .toObject()
                                 .value(QStringLiteral("kf_team_code")),
                             QStringLiteral("kf_team_code"));
            storeCitySetting(reply.value(QStringLiteral("isassesscity")),
                             QStringLiteral("isassesscity"));
            // Posted after both settings are written, so observers read the new values. It is also
            // posted when the reply held neither.
            platform::NotificationCenter::defaultCenter().postNotification(kStoredNotification);
        },
        [cityCode](const QString&) {
            // A late failure of a replaced city is ignored: if A is sent, then B, and A fails, the
            // codes differ and B is not marked.
            if (latest().code == cityCode) {
                latest().failed = true;
            }
        });
}

void CityChange::sendAgainIfFailed() {
    // send() clears the flag, so calling this again while the repeat is running sends nothing.
    if (latest().failed && !latest().code.isEmpty()) {
        send(latest().code);
    }
}

}  // namespace core
