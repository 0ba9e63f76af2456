#include "core/SessionDefaults.h"

#include <QJsonDocument>
#include <QJsonValue>

#include "core/MyKeyChainManager.h"
#include "core/MyUUIDManager.h"
#include "platform/UserDefaults.h"

namespace core {

const QString SessionDefaults::kLogin = QStringLiteral("login");
const QString SessionDefaults::kUserInfo = QStringLiteral("userinfo");
const QString SessionDefaults::kRcInfo = QStringLiteral("rcinfo");
const QString SessionDefaults::kHeaderDe = QStringLiteral("headerDe");
const QString SessionDefaults::kAppUserId = QStringLiteral("appuserid");
const QString SessionDefaults::kAppUserToken = QStringLiteral("appusertoken");
const QString SessionDefaults::kMessageCount = QStringLiteral("messageCount");
const QString SessionDefaults::kCityCode = QStringLiteral("citycode");
const QString SessionDefaults::kCityName = QStringLiteral("cityname");
const QString SessionDefaults::kUserCookies = QStringLiteral("UserCookies");
const QString SessionDefaults::kRongyun = QStringLiteral("rongyun");

namespace {

platform::UserDefaults& defaults() {
    return platform::UserDefaults::standard();
}

// The "rongyun" part of the user record is stored as if it were a key of its own.
const QString kUserInfoRongyun = QStringLiteral("userinfo.rongyun");

bool isEmptyValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        return true;
    }
    return value.metaType().id() == QMetaType::QString && value.toString().isEmpty();
}

QJsonObject toObject(const QVariant& value) {
    return QJsonValue::fromVariant(value).toObject();
}

QVariant readSecret(const QString& key) {
    return MyKeyChainManager::load(SessionDefaults::keychainItemName(key));
}

void writeSecret(const QString& key, const QVariant& value) {
    if (isEmptyValue(value)) {
        MyKeyChainManager::deleteItem(SessionDefaults::keychainItemName(key));
    } else {
        MyKeyChainManager::save(SessionDefaults::keychainItemName(key), value);
    }
}

}  // namespace

bool SessionDefaults::isSecretKey(const QString& key) {
    return key == kAppUserToken || key == kHeaderDe || key == kRcInfo || key == kUserCookies;
}

QString SessionDefaults::keychainItemName(const QString& key) {
    return QStringLiteral("com.rbk.defaults.") + key;
}

QStringList SessionDefaults::keychainItemNames() {
    return {MyUUIDManager::kItemName,       keychainItemName(kAppUserToken),
            keychainItemName(kHeaderDe),    keychainItemName(kRcInfo),
            keychainItemName(kUserCookies), keychainItemName(kUserInfoRongyun)};
}

QVariant SessionDefaults::objectForKey(const QString& key) {
    if (key == kUserInfo) {
        const QVariant stored = defaults().objectForKey(kUserInfo);
        if (stored.metaType().id() != QMetaType::QVariantMap) {
            return stored;
        }
        return userInfo().toVariantMap();
    }
    if (isSecretKey(key)) {
        return readSecret(key);
    }
    return defaults().objectForKey(key);
}

void SessionDefaults::setObject(const QVariant& value, const QString& key) {
    if (key == kUserInfo) {
        if (value.metaType().id() == QMetaType::QVariantMap ||
            value.metaType().id() == QMetaType::QJsonObject) {
            setUserInfo(toObject(value));
        } else {
            defaults().setObject(value, kUserInfo);
            writeSecret(kUserInfoRongyun, QVariant());
        }
        return;
    }
    if (isSecretKey(key)) {
        writeSecret(key, value);
        return;
    }
    defaults().setObject(value, key);
}

void SessionDefaults::removeObjectForKey(const QString& key) {
    if (key == kUserInfo) {
        defaults().removeObjectForKey(kUserInfo);
        writeSecret(kUserInfoRongyun, QVariant());
        return;
    }
    if (isSecretKey(key)) {
        writeSecret(key, QVariant());
        return;
    }
    defaults().removeObjectForKey(key);
}

bool SessionDefaults::login() {
    return defaults().boolForKey(kLogin);
}

void SessionDefaults::setLogin(bool login) {
    defaults().setBool(login, kLogin);
}

QJsonObject SessionDefaults::userInfo() {
    const QVariant stored = defaults().objectForKey(kUserInfo);
    if (stored.metaType().id() != QMetaType::QVariantMap) {
        return {};
    }
    QJsonObject user = QJsonObject::fromVariantMap(stored.toMap());
    const QVariant rongyun = readSecret(kUserInfoRongyun);
    if (rongyun.isValid()) {
        user.insert(kRongyun, QJsonValue::fromVariant(rongyun));
    }
    return user;
}

void SessionDefaults::setUserInfo(const QJsonObject& userInfo) {
    QJsonObject plain = userInfo;
    const QJsonValue rongyun = plain.take(kRongyun);
    defaults().setObject(plain.toVariantMap(), kUserInfo);
    writeSecret(kUserInfoRongyun, rongyun.isUndefined() ? QVariant() : rongyun.toVariant());
}

void SessionDefaults::clearUserInfo() {
    setObject(QString(QLatin1String("")), kUserInfo);
}

QJsonObject SessionDefaults::rcinfo() {
    return toObject(readSecret(kRcInfo));
}

void SessionDefaults::setRcinfo(const QJsonObject& rcinfo) {
    writeSecret(kRcInfo, rcinfo.isEmpty() ? QVariant() : QVariant(rcinfo.toVariantMap()));
}

QJsonObject SessionDefaults::headerDe() {
    return toObject(readSecret(kHeaderDe));
}

void SessionDefaults::setHeaderDe(const QJsonObject& headers) {
    writeSecret(kHeaderDe, headers.isEmpty() ? QVariant() : QVariant(headers.toVariantMap()));
}

QString SessionDefaults::appUserId() {
    return defaults().stringForKey(kAppUserId);
}

void SessionDefaults::setAppUserId(const QString& id) {
    defaults().setObject(id, kAppUserId);
}

QString SessionDefaults::appUserToken() {
    return readSecret(kAppUserToken).toString();
}

void SessionDefaults::setAppUserToken(const QString& token) {
    writeSecret(kAppUserToken, token);
}

qint64 SessionDefaults::messageCount() {
    return defaults().integerForKey(kMessageCount);
}

void SessionDefaults::setMessageCount(qint64 count) {
    defaults().setInteger(count, kMessageCount);
}

bool SessionDefaults::hasCityCode() {
    return defaults().contains(kCityCode);
}

QString SessionDefaults::cityCode() {
    return defaults().stringForKey(kCityCode);
}

void SessionDefaults::setCityCode(const QString& code) {
    defaults().setObject(code, kCityCode);
}

QString SessionDefaults::cityName() {
    return defaults().stringForKey(kCityName);
}

void SessionDefaults::setCityName(const QString& name) {
    defaults().setObject(name, kCityName);
}

QByteArray SessionDefaults::userCookies() {
    return QByteArray::fromBase64(readSecret(kUserCookies).toString().toLatin1());
}

void SessionDefaults::setUserCookies(const QByteArray& cookies) {
    writeSecret(kUserCookies,
                cookies.isEmpty() ? QVariant() : QVariant(QString::fromLatin1(cookies.toBase64())));
}

}  // namespace core
