#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace core {

// The session's user defaults, and the one place that knows which of them are secrets.
// "appusertoken", "headerDe", "rcinfo", "UserCookies" and the private part of "userinfo" (its
// "rongyun", which holds the IM token, and the consultant's "idnum" and "realname") live in the
// keychain; every other key in the settings file. Callers use the same keys either way.
//
// A sign-in is stored as a whole (storeSignIn): its secrets first, then, once the store holds
// them all, its settings in one atomic write with "login" set. A sign-in whose secrets could not
// be stored lasts for the run only; a process killed half-way leaves no "login" behind.
class SessionDefaults {
public:
    // A sign-in to store: the user's id and token and the user record with its "rongyun" part.
    struct SignInRecord {
        QString appUserId;
        QString appUserToken;
        QJsonObject userInfo;
    };
    // What the launch finds stored.
    enum class StoredState {
        SignedOut,    // no "login"
        SignedIn,     // "login" with header fields that read back whole
        Broken,       // "login" without readable header fields: a half-written or lost sign-in
        Unavailable,  // "login", but the secret store cannot answer now (locked, or none)
    };
    struct StoredSignIn {
        StoredState state = StoredState::SignedOut;
        QJsonObject headers;  // {"appuserid", "appusertoken"} when SignedIn
    };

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
    static const QString kRongyun;       // a part of "userinfo" kept in the keychain
    // The fields of "userinfo" kept in the keychain, never in the settings file.
    static const QStringList kPrivateUserFields;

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

    // Stores a sign-in as described above; done(stored) tells whether the next launch will find
    // it. A later storeSignIn() or setLogin() supersedes one still waiting for the store (its
    // settings are never written, done is not called).
    static void storeSignIn(const SignInRecord& record, std::function<void(bool stored)> done = {});
    static StoredSignIn storedSignIn();
    // The settings of a sign-in that cannot be restored go, in one write; its secrets stay.
    static void forgetStoredSignIn();

    static bool login();
    static void setLogin(bool login);
    // The stored user with its private part put back; empty when none is stored.
    static QJsonObject userInfo();
    // Stores the user: the private fields go to the keychain, the rest to the settings file.
    static void setUserInfo(const QJsonObject& userInfo);
    // Sign-out: "userinfo" becomes the empty string and the private part goes.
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
