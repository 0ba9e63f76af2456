/*
 * Tests a WeChat login that answers through a callback: which code arrives, which account is
 * stored by then, and that nothing arrives once the presenter is gone. The kit keeps its script,
 * account and attempt count in static state, so each test and data row starts with a reset. A test
 * may set a script to decide the answer; without one the kit uses its demo account. Answers come
 * after login() has returned, so the tests run the event loop before they check. The last test
 * sends the demo account to a sandbox server to see that both sides agree on it.
 */
#include <QJsonObject>
#include <QTest>
#include <memory>

#include "core/Global.h"
#include "core/Session.h"
#include "kits/share/WeChatAuth.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/Server.h"
#include "support/TestEnvironment.h"

using kits::share::WeChatAccount;
using kits::share::WeChatAuth;

class TestWeChatAuth : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each data row too. The rows rely on it: each expects an attempt count of 1, and
    // the failing ones expect no account left over from the row before.
    void init() { WeChatAuth::reset(); }

    void results_data() {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("scripted");
        // Used when scripted is true; the 0 in the other rows is a filler.
        QTest::addColumn<int>("scriptCode");
        QTest::addColumn<int>("expectedCode");
        QTest::addColumn<QString>("storedOpenId");

        QTest::newRow("demo user")
            << "wxsession" << false << 0 << 200 << WeChatAuth::demoAccount().openId;
        QTest::newRow("scripted user") << "wxsession" << true << 200 << 200 << "oScripted";
        // The script hands over the account "oScripted" along with the cancel code, yet the stored
        // id is expected to be empty: an account that comes with this code must not be kept.
        QTest::newRow("cancelled") << "wxsession" << true << int(WeChatAuth::kResponseCancel)
                                   << int(WeChatAuth::kResponseCancel) << "";
        QTest::newRow("other platform")
            << "wxtimeline" << false << 0 << int(WeChatAuth::kResponseFail) << "";
    }

    void results() {
        QFETCH(QString, platform);
        QFETCH(bool, scripted);
        QFETCH(int, scriptCode);
        QFETCH(int, expectedCode);
        QFETCH(QString, storedOpenId);

        if (scripted) {
            // scriptCode is captured by value, so the script does not depend on this function's
            // locals when it runs.
            WeChatAuth::setScript([scriptCode] {
                return WeChatAuth::Result{scriptCode,
                                          {"oScripted", "tok", "名字", "https://x/i.png"}};
            });
        }
        QObject presenter;
        QList<int> codes;
        QString seenInside;
        // Reading the account inside the callback checks the order: it must be stored before the
        // caller hears of the result, since callers may use it at once.
        WeChatAuth::login(platform, &presenter, [&](int code) {
            codes.append(code);
            seenInside = WeChatAuth::accountFor("wxsession").openId;
        });
        QVERIFY(codes.isEmpty());  // never inside login()
        QTRY_COMPARE(codes.size(), 1);
        QCOMPARE(codes.first(), expectedCode);
        // QString treats null and empty as equal, so the rows that expect "" pass whether the id
        // is null or empty.
        QCOMPARE(seenInside, storedOpenId);
        QCOMPARE(WeChatAuth::accountFor("wxsession").openId, storedOpenId);
        QCOMPARE(WeChatAuth::attemptCount(), 1);
    }

    void failureKeepsEarlierAccount() {
        QObject presenter;
        int calls = 0;
        WeChatAuth::login("wxsession", &presenter, [&](int) { ++calls; });
        // The first answer has to be in before the script is set, so that the cancel applies to
        // the second login alone and there is a stored account to keep.
        QTRY_COMPARE(calls, 1);
        WeChatAuth::setScript([] { return WeChatAuth::Result{WeChatAuth::kResponseCancel, {}}; });
        WeChatAuth::login("wxsession", &presenter, [&](int) { ++calls; });
        QTRY_COMPARE(calls, 2);
        QCOMPARE(WeChatAuth::accountFor("wxsession").openId, WeChatAuth::demoAccount().openId);
    }

    void presenterGoneBeforeTheAnswer() {
        auto presenter = std::make_unique<QObject>();
        bool called = false;
        WeChatAuth::login("wxsession", presenter.get(), [&](int) { called = true; });
        // Destroyed before the event loop has run, so the answer is still pending when its
        // presenter goes.
        presenter.reset();
        // With no callback expected there is nothing to wait for; two passes give a queued answer,
        // and one queued by the first pass, their chance to run.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(!called);
    }

    // The kit's demo user is the sandbox's WeChat user without an account: "/open/login"
    // sends it to the new-user profile.
    void demoUserMatchesTheSandbox() {
        sandbox::Server server;
        QVERIFY(server.start());
        // Declared after the server whose pointer it holds, so it is destroyed first.
        sandbox::DemoService demo(&server);
        QVERIFY(demo.loadData());
        demo.install();
        core::Session::shared().reset();
        core::Session::shared().apiBaseURL = server.baseUrl();

        const WeChatAccount account = WeChatAuth::demoAccount();
        QJsonObject reply;
        bool done = false;
        // Both callbacks set done, so a failed request ends the wait early; reply then stays
        // empty, its code reads as 0 and the comparison with -10000 fails.
        core::Global::getHttpRequest(
            "/open/login",
            {{"source", "tencent_weixin"},
             {"openid", account.openId},
             {"access_token", account.accessToken}},
            this,
            [&](const QJsonValue& value) {
                reply = value.toObject();
                done = true;
            },
            [&](const QString&) { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        QCOMPARE(reply.value("code").toInt(), -10000);
        // Compared as a JSON value: a missing openid or one of another type fails instead of being
        // converted to a string.
        QCOMPARE(reply.value("data").toObject().value("opendata").toObject().value("openid"),
                 QJsonValue(account.openId));
    }
};

BROKER_TEST_MAIN(TestWeChatAuth)
#include "tst_wechatauth.moc"
