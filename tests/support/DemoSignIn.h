#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QTest>

#include "account/SignInSession.h"
#include "core/Global.h"
#include "core/Session.h"

namespace testsupport {

// Signs the account of mobile in through the service with code, as the sign-in screen does:
// the code request, the sign-in, and the session saved with its headers.
//
// The replies are heard through a receiver that lives in this frame: when a wait gives up (a
// failed QTRY returns at once), the requests go with it, so a reply that comes later never writes
// into the frame of whatever runs on this stack by then.
inline void signInThroughService(const QString& mobile, const QString& code) {
    QObject receiver;
    bool sent = false;
    core::Global::getData(
        QStringLiteral("/sms2/login"),
        {{QStringLiteral("mobile"), mobile}, {QStringLiteral("type"), QStringLiteral("sms")}},
        &receiver, [&sent](const QJsonValue&) { sent = true; }, {});
    QTRY_VERIFY(sent);
    QJsonValue data;
    bool done = false;
    core::Global::getData(QStringLiteral("/user2/login"),
                          {{QStringLiteral("mobile"), mobile}, {QStringLiteral("smscode"), code}},
                          &receiver,
                          [&](const QJsonValue& reply) {
                              data = reply;
                              done = true;
                          },
                          {});
    QTRY_VERIFY(done);
    QVERIFY(account::saveSignInSession(data));
    QVERIFY(core::Session::shared().isLogin);
}

}  // namespace testsupport
