#pragma once

// What the tests of the IM user and group source and its group and friend requests share: a
// sandbox service whose paths a test scripts, a signed-in user with a database file of their own
// per test, and replies in the group and friend service's format.
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "core/DBHelper.h"
#include "core/RCDataBaseManager.h"
#include "core/RequestGate.h"
#include "core/Session.h"
#include "core/SessionDefaults.h"
#include "platform/Network.h"
#include "sandbox/lib/Server.h"
#include "support/SandboxFixture.h"
#include "support/SqliteFile.h"

namespace imsource {

// {"code": code, "result": result} served as "text/html" (result left out when undefined).
inline sandbox::Response imReply(int code, const QJsonValue& result = QJsonValue::Undefined,
                                 const QByteArray& contentType = "text/html") {
    QJsonObject object{{QStringLiteral("code"), code}};
    if (!result.isUndefined()) {
        object.insert(QStringLiteral("result"), result);
    }
    return sandbox::Response::raw(QJsonDocument(object).toJson(QJsonDocument::Compact),
                                  contentType);
}

inline QJsonObject userObject(const QJsonValue& id, const QString& name,
                              const QJsonValue& status = QJsonValue::Undefined) {
    QJsonObject user{{QStringLiteral("id"), id},
                     {QStringLiteral("username"), name},
                     {QStringLiteral("portrait"), QStringLiteral("https://img.example/") + name},
                     {QStringLiteral("email"), name + QStringLiteral("@example.com")}};
    if (!status.isUndefined()) {
        user.insert(QStringLiteral("status"), status);
    }
    return user;
}

inline QJsonObject groupObject(const QString& id, const QString& name) {
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("portrait"), QStringLiteral("https://img.example/g") + id},
                       {QStringLiteral("introduce"), name + QStringLiteral("的介绍")},
                       {QStringLiteral("number"), QStringLiteral("3")},
                       {QStringLiteral("max_number"), QStringLiteral("500")},
                       {QStringLiteral("create_user_id"), QStringLiteral("7")},
                       {QStringLiteral("creat_datetime"), QStringLiteral("2016-05-03")}};
}

// A sandbox service and a fresh signed-in user for each test.
class Fixture : public testsupport::SandboxFixture {
public:
    QString userId;

    // For init: the session on the service, no cookie kept, a user of its own (a new database
    // file), or nobody when signedIn is false.
    void reset(bool signedIn = true) {
        resetSession(QStringLiteral("DEVICE-1"));
        server().clearHandlers();
        // A test that held a path's replies leaves it held.
        for (const char* path : {"/friends",
                                 "/get_all_group",
                                 "/get_my_group",
                                 "/get_group",
                                 "/get_friend",
                                 "/profile",
                                 "/join_group",
                                 "/quit_group",
                                 "/update_group",
                                 "/create_group",
                                 "/seach_email",
                                 "/seach_name",
                                 "/request_friend",
                                 "/process_request_friend",
                                 "/delete_friend",
                                 "/update_profile",
                                 "/token",
                                 "/reg",
                                 "/email_login_token",
                                 "/userbase/getuserbaseinfo"}) {
            server().holdReplies(QString::fromLatin1(path), false);
        }
        core::RequestGate::reset();
        core::SessionDefaults::setUserCookies(QByteArray());
        static int serial = 0;
        userId = signedIn ? QStringLiteral("u%1").arg(++serial) : QString();
        core::Session::shared().isLogin = signedIn;
        core::Session::shared().userInfo =
            signedIn ? QJsonObject{{QStringLiteral("userid"), userId}} : QJsonObject();
        finished = std::make_unique<QSignalSpy>(platform::Network::manager(),
                                                &QNetworkAccessManager::finished);
        // Requests that act end on the at-most-once road.
        finishedOnce = std::make_unique<QSignalSpy>(platform::Network::freshConnectionManager(),
                                                    &QNetworkAccessManager::finished);
    }

    // What is really in the user's file.
    QList<QStringList> rows(const QString& sql) const {
        testsupport::RawDb db(core::DBHelper::databasePathForUser(userId));
        return db.rows(sql);
    }
    QStringList column(const QString& sql) const {
        testsupport::RawDb db(core::DBHelper::databasePathForUser(userId));
        return db.column(sql);
    }

    // Waits until n replies (counted from reset) have ended and been handled.
    void settle(int n = 1) {
        QTRY_COMPARE_WITH_TIMEOUT(finished->count() + finishedOnce->count(), n, 10000);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QSignalSpy> finished;
    std::unique_ptr<QSignalSpy> finishedOnce;
};

}  // namespace imsource

Q_DECLARE_METATYPE(sandbox::Response)
