#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace core {

// The session's user defaults, and the one place that knows which of them are secrets.
// "appusertoken", "headerDe", "rcinfo", "UserCookies" and the "rongyun" part of "userinfo" (it
// holds the IM token) live in the keychain; every other key in the settings file. Callers use
// the same keys either way.
class SessionDefaults {
public:
    static const QString kLogin;         // flag
    static const QString kUserInfo;      // dictionary (without "rongyun" in the settings file)
    static const QString kRcInfo;        // dictionary holding the IM "token"; secret
    static const QString kHeaderDe;      // {"appuserid", "appusertoken"}; secret
    static const QString kAppUserId;     // text
    static const QString kAppUserToken;  // text; secret
    static const QString kMessageCount;  // integer
    static const QString kCityCode;      // text
    static const QString kCityName;      // text
    static const QString kUserCookies;   // the web pages' cookies; secret
    static const QString kRongyun;       // the part of "userinfo" kept in the keychain

    static bool isSecretKey(const QString& key);
    // The keychain item that holds a secret key ("com.rbk.defaults.<key>").
    static QString keychainItemName(const QString& key);
    // Every keychain item the session may read, for the launch's one preload.
    static QStringList keychainItemNames();

    // Generic access, routed by key. An empty string or null stored under a secret key removes
    // its keychain item (sign-out writes empty strings).
    static QVariant objectForKey(const QString& key);
    static void setObject(const QVariant& value, const QString& key);
    static void removeObjectForKey(const QString& key);

    static bool login();
    static void setLogin(bool login);
    // The stored user with its "rongyun" part put back; empty when none is stored.
    static QJsonObject userInfo();
    // Stores the user: "rongyun" goes to the keychain, the rest to the settings file.
    static void setUserInfo(const QJsonObject& userInfo);
    // Sign-out: "userinfo" becomes the empty string and the "rongyun" part goes.
    static void clearUserInfo();
    static QJsonObject rcinfo();
    static void setRcinfo(const QJsonObject& rcinfo);
    static QJsonObject headerDe();
    static void setHeaderDe(const QJsonObject& headers);
    static QString appUserId();
    static void setAppUserId(const QString& id);
    static QString appUserToken();
    static void setAppUserToken(const QString& token);
    static qint64 messageCount();
    static void setMessageCount(qint64 count);
    static bool hasCityCode();
    static QString cityCode();
    static void setCityCode(const QString& code);
    static QString cityName();
    static void setCityName(const QString& name);
    static QByteArray userCookies();
    static void setUserCookies(const QByteArray& cookies);  // empty removes them
};

}  // namespace core
