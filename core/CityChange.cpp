#include "core/CityChange.h"

#include <QCoreApplication>
#include <QJsonObject>

#include "core/Global.h"
#include "core/JsonText.h"
#include "platform/UserDefaults.h"

namespace core {

namespace {

void storeCitySetting(const QJsonValue& value, const QString& key) {
    if (!value.isString() && !value.isDouble()) {
        return;
    }
    platform::UserDefaults::standard().setObject(jsonText(value), key);
}

}  // namespace

void CityChange::send(const QString& cityCode) {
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
        },
        [](const QString&) {});
}

}  // namespace core
