/*
 * Presents the stored session as one key-value store split over two places: secrets go to the
 * keychain, the rest to the user defaults, and the user record is divided between both. The
 * generic accessors choose the place by key, and the typed ones use the same helpers. storeSignIn
 * clears the login flag, hands the secrets to the keychain and writes the settings, flag included,
 * from the callback. Two counters let that callback notice newer changes, and storedSignIn reads
 * the headers back only while the flag is set.
 */
#include "core/SessionDefaults.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonValue>
#include <QPair>
#include <algorithm>

#include "core/MyKeyChainManager.h"
#include "core/MyUUIDManager.h"
#include "platform/Keychain.h"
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
// splitUserInfo takes these fields out of the settings copy, and userInfo merges back only these
// names. A field added here is moved out of existing records by moveOutPrivateUserFields.
const QStringList SessionDefaults::kPrivateUserFields = {
    QStringLiteral("rongyun"), QStringLiteral("idnum"), QStringLiteral("realname")};

namespace {

platform::UserDefaults& defaults() {
    return platform::UserDefaults::standard();
}

// The private part of the user record is stored as if it were a key of its own.
const QString kUserInfoPrivate = QStringLiteral("userinfo.private");

// Sign-ins stored so far, and sign-in flags set since: one waiting for the store writes its
// settings only if nothing came after it.
quint64& signInGeneration() {
    static quint64 generation = 0;
    return generation;
}

// Changes of the stored user record: an edit made while a sign-in waits for the store is newer
// than the sign-in's record.
quint64& userInfoGeneration() {
    static quint64 generation = 0;
    return generation;
}

// The user record split into what the settings file may hold and what goes to the keychain.
QPair<QJsonObject, QJsonObject> splitUserInfo(const QJsonObject& userInfo) {
    QJsonObject plain = userInfo;
    QJsonObject secret;
    for (const QString& field : SessionDefaults::kPrivateUserFields) {
        const QJsonValue value = plain.take(field);
        // take gives Undefined only for an absent field, so one holding JSON null still moves to
        // the secret part and comes back on reading.
        if (!value.isUndefined()) {
            secret.insert(field, value);
        }
    }
    return {plain, secret};
}

bool isText(const QJsonValue& value) {
    return value.isString() && !value.toString().isEmpty();
}

// Decides when writeSecret deletes instead of saving. An empty map does not count as empty, which
// is why the setters turn an empty object into an invalid QVariant first.
bool isEmptyValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        return true;
    }
    return value.metaType().id() == QMetaType::QString && value.toString().isEmpty();
}

// A value that is not a map gives an empty object, so a secret that could not be read looks the
// same as one holding no fields.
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

// The user record is not listed, as only part of it is secret; the generic accessors handle that
// key before they ask here.
bool SessionDefaults::isSecretKey(const QString& key) {
    return key == kAppUserToken || key == kHeaderDe || key == kRcInfo || key == kUserCookies;
}

QString SessionDefaults::keychainItemName(const QString& key) {
    return QStringLiteral("com.rbk.defaults.") + key;
}

// Covers each keychain item written here plus the one of MyUUIDManager. A new secret key has to be
// added both here and in isSecretKey.
QStringList SessionDefaults::keychainItemNames() {
    return {MyUUIDManager::kItemName,       keychainItemName(kAppUserToken),
            keychainItemName(kHeaderDe),    keychainItemName(kRcInfo),
            keychainItemName(kUserCookies), keychainItemName(kUserInfoPrivate)};
}

QVariant SessionDefaults::objectForKey(const QString& key) {
    if (key == kUserInfo) {
        const QVariant stored = defaults().objectForKey(kUserInfo);
        // A value that is not a map, such as the string clearUserInfo stores, is returned as it
        // is, without reading the private part.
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
            // The private part must go along with the record it belonged to, or it would be merged
            // into the next map stored in the settings.
            writeSecret(kUserInfoPrivate, QVariant());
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
        writeSecret(kUserInfoPrivate, QVariant());
        return;
    }
    if (isSecretKey(key)) {
        writeSecret(key, QVariant());
        return;
    }
    defaults().removeObjectForKey(key);
}

void SessionDefaults::storeSignIn(const SignInRecord& record, std::function<void(bool)> done) {
    // Numbers this sign-in for the check in the callback. If a second sign-in raises the counter
    // from 1 to 2 while the first waits, the first finds 2, writes nothing and does not call done.
    const quint64 generation = ++signInGeneration();
    // The new secrets replace the stored ones before the settings follow: until then the stored
    // sign-in reads as absent, never as the new headers with the old user.
    if (login()) {
        defaults().setValues({{kLogin, false}});
    }
    const auto [plain, secret] = splitUserInfo(record.userInfo);
    const QJsonObject headers{{QStringLiteral("appuserid"), record.appUserId},
                              {QStringLiteral("appusertoken"), record.appUserToken}};
    // The rongyun object is stored twice: under the rcinfo item, for rcinfo(), and inside the
    // private part of the user record, for userInfo().
    const QJsonValue rongyun = record.userInfo.value(kRongyun);

    platform::Keychain::Writes writes{
        {keychainItemName(kAppUserToken), MyKeyChainManager::archive(record.appUserToken)},
        {keychainItemName(kHeaderDe), MyKeyChainManager::archive(headers.toVariantMap())}};
    QStringList removals;
    if (rongyun.isObject()) {
        writes.append({keychainItemName(kRcInfo),
                       MyKeyChainManager::archive(rongyun.toObject().toVariantMap())});
    } else {
        // An item this sign-in has no value for is removed, since one left by an earlier user
        // would otherwise be read together with the new headers.
        removals.append(keychainItemName(kRcInfo));
    }
    if (!secret.isEmpty()) {
        writes.append({keychainItemName(kUserInfoPrivate),
                       MyKeyChainManager::archive(secret.toVariantMap())});
    } else {
        removals.append(keychainItemName(kUserInfoPrivate));
    }

    // The callback may run after the caller's record is gone, so it captures copies and not the
    // reference.
    const QString appUserId = record.appUserId;
    const QVariantMap plainMap = plain.toVariantMap();
    // Raised before the store begins, so that a setUserInfo call made during the wait gives a
    // higher number and the callback can see it.
    const quint64 userGeneration = ++userInfoGeneration();
    platform::Keychain::instance().store(
        writes, removals, QCoreApplication::instance(),
        [generation, userGeneration, appUserId, plainMap, done = std::move(done)](bool stored) {
            if (generation != signInGeneration()) {
                return;  // signed out, or signed in again, since
            }
            if (stored) {
                QList<QPair<QString, QVariant>> values{{kAppUserId, appUserId}};
                // If this sign-in took 4 and setUserInfo has since made it 5, the edited record
                // stays and only the id, message count and flag are written.
                if (userGeneration == userInfoGeneration()) {
                    values.append({kUserInfo, plainMap});
                }
                values.append({kMessageCount, 0});
                // The flag is set only after the keychain reported success, because storedSignIn
                // takes it as the sign that headers should be there.
                values.append({kLogin, true});
                defaults().setValues(values);
            } else {
                // Whatever an earlier sign-in left is superseded by this one, which the next
                // launch cannot restore.
                defaults().setValues({{kAppUserId, QString()},
                                      {kUserInfo, QString()},
                                      {kMessageCount, 0},
                                      {kLogin, false}});
            }
            if (done) {
                done(stored);
            }
        });
}

// Rebuilds the header fields from the keychain, with the login flag as the gate: while it is false
// the keychain is not read and a default-made result is returned.
SessionDefaults::StoredSignIn SessionDefaults::storedSignIn() {
    if (!login()) {
        return {};
    }
    const MyKeyChainManager::Loaded loaded =
        MyKeyChainManager::loadItem(keychainItemName(kHeaderDe));
    switch (loaded.status) {
        case MyKeyChainManager::LoadStatus::Unavailable:
            // Kept apart from Broken so the caller can tell a keychain that cannot be read at the
            // moment from a sign-in whose headers are missing or unreadable.
            return {StoredState::Unavailable, {}};
        case MyKeyChainManager::LoadStatus::NotFound:
        case MyKeyChainManager::LoadStatus::Unreadable:
            return {StoredState::Broken, {}};
        case MyKeyChainManager::LoadStatus::Found:
            break;
    }
    const QJsonObject stored = toObject(loaded.value);
    const QJsonValue id = stored.value(QStringLiteral("appuserid"));
    const QJsonValue token = stored.value(QStringLiteral("appusertoken"));
    // Both fields must be non-empty strings; an id stored as a number also counts as Broken. The
    // result is built from these two fields alone, so other stored keys do not reach the headers.
    if (!isText(id) || !isText(token)) {
        return {StoredState::Broken, {}};
    }
    return {StoredState::SignedIn, QJsonObject{{QStringLiteral("appuserid"), id},
                                               {QStringLiteral("appusertoken"), token}}};
}

// Moves private fields still lying in the settings copy of the user record to the keychain. Once
// they are out, further calls return early without writing, so it can be repeated.
void SessionDefaults::moveOutPrivateUserFields() {
    const QVariantMap stored = defaults().dictionaryForKey(kUserInfo);
    const bool holdsPrivate =
        std::any_of(kPrivateUserFields.cbegin(), kPrivateUserFields.cend(),
                    [&stored](const QString& field) { return stored.contains(field); });
    if (!holdsPrivate) {
        return;
    }
    // What the settings file holds is newer than an older private part.
    QJsonObject user = toObject(readSecret(kUserInfoPrivate));
    // Settings values overwrite the private ones: idnum "1" in the settings and "2" in the
    // keychain gives "1", while a realname found only in the keychain is kept. setUserInfo then
    // splits the merged record again.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        user.insert(it.key(), QJsonValue::fromVariant(it.value()));
    }
    setUserInfo(user);
}

// Raising the counter makes a sign-in still waiting for the keychain write no settings when it
// finishes. The keychain items are not touched; with the flag false, storedSignIn does not read
// them.
void SessionDefaults::forgetStoredSignIn() {
    ++signInGeneration();
    defaults().setValues({{kAppUserId, QString()}, {kUserInfo, QString()}, {kLogin, false}});
}

bool SessionDefaults::login() {
    return defaults().boolForKey(kLogin);
}

void SessionDefaults::setLogin(bool login) {
    // Setting the flag either way supersedes a waiting sign-in, whose callback then neither
    // changes the settings nor calls done.
    ++signInGeneration();
    defaults().setBool(login, kLogin);
}

QJsonObject SessionDefaults::userInfo() {
    const QVariant stored = defaults().objectForKey(kUserInfo);
    // Without a map in the settings there is no record, and a private part left in the keychain is
    // not returned on its own.
    if (stored.metaType().id() != QMetaType::QVariantMap) {
        return {};
    }
    QJsonObject user = QJsonObject::fromVariantMap(stored.toMap());
    const QJsonObject secret = toObject(readSecret(kUserInfoPrivate));
    for (auto it = secret.begin(); it != secret.end(); ++it) {
        // Only the listed fields are merged, so another key in the private item cannot replace a
        // value from the settings.
        if (kPrivateUserFields.contains(it.key())) {
            user.insert(it.key(), it.value());
        }
    }
    return user;
}

void SessionDefaults::setUserInfo(const QJsonObject& userInfo) {
    ++userInfoGeneration();
    const auto [plain, secret] = splitUserInfo(userInfo);
    defaults().setObject(plain.toVariantMap(), kUserInfo);
    // A record without private fields deletes the item; otherwise userInfo would add the previous
    // record's fields to this one.
    writeSecret(kUserInfoPrivate, secret.isEmpty() ? QVariant() : QVariant(secret.toVariantMap()));
}

void SessionDefaults::clearUserInfo() {
    // Stores a string instead of removing the key: setObject then takes its branch for values that
    // are not maps, which also deletes the private part, and userInfo() gives an empty object.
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

// Tells a city code that was never stored from one stored as empty text, which cityCode() alone
// does not show.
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
    // Undoes the Base64 step of setUserCookies; a missing item reads as empty text and so gives an
    // empty array.
    return QByteArray::fromBase64(readSecret(kUserCookies).toString().toLatin1());
}

// The bytes are kept as Base64 text, so any byte value survives as a string: "a=1" is stored as
// "YT0x". An empty array deletes the item.
void SessionDefaults::setUserCookies(const QByteArray& cookies) {
    writeSecret(kUserCookies,
                cookies.isEmpty() ? QVariant() : QVariant(QString::fromLatin1(cookies.toBase64())));
}

}  // namespace core
