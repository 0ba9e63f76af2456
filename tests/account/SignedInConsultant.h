#pragma once

// Signs a demo account in through the service, as the sign-in screen would, for the tests of
// screens that need a signed-in consultant.
#include <QTest>

#include "account/AccountTestSupport.h"

namespace accounttest {

inline QString signIn(Fixture& f, const QString& mobile) {
    f.demo->accounts().setFixedCode(QStringLiteral("123456"));
    // Replies are heard only while this frame lives: a wait that gives up takes its requests
    // with it.
    QObject receiver;
    bool done = false;
    core::Global::getData(QStringLiteral("/sms2/login"),
                          {{QStringLiteral("mobile"), mobile}, {QStringLiteral("type"), "sms"}},
                          &receiver, [&](const QJsonValue&) { done = true; }, {});
    [&] { QTRY_VERIFY(done); }();
    done = false;
    core::Global::getData(
        QStringLiteral("/user2/login"),
        {{QStringLiteral("mobile"), mobile}, {QStringLiteral("smscode"), "123456"}}, &receiver,
        [&](const QJsonValue& data) {
            account::saveSignInSession(data);
            done = true;
        },
        {});
    [&] { QTRY_VERIFY(done); }();
    return core::Session::shared().userId();
}

}  // namespace accounttest
