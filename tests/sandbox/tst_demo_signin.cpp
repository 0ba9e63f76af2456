// The demo service's sign-in road, driven through the app's own request road (core::Global)
// over real HTTP.
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <memory>

#include "core/Global.h"
#include "core/Session.h"
#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/Server.h"
#include "support/TestEnvironment.h"

using core::Global;
using core::Session;
using sandbox::DemoAccounts;

namespace {

// What came back from one request. done stays false if neither callback ran, that is after a
// session end or a timeout, so a test for a refusal should check done as well as ok. With
// getWhole, ok just means that a reply arrived; the service's verdict is then in data under
// "code".
struct Outcome {
    bool done = false;
    bool ok = false;
    QJsonObject data;  // getData: "data"; getHttpRequest: the whole reply
    QString message;
};

}  // namespace

// Each test gets its own demo service behind a real local HTTP server and talks to it through
// core::Global, as the app does. get() and getWhole() turn the callbacks into a blocking call that
// returns an Outcome. accounts() reaches into the running service for what a user would get
// another way, such as the code sent to a phone, and for changing its state. Who is signed in
// lives in the shared Session: a test sends no sign-in headers until it calls useSignIn, and
// init() clears them again. m_sessionEnded counts the times the app was told that its session is
// over.
class TestDemoSignIn : public QObject {
    Q_OBJECT

private:
    // m_demo holds a plain pointer to this server, so the server must outlive it. The declaration
    // order gives that on destruction; init and cleanup keep to it by hand.
    std::unique_ptr<sandbox::Server> m_server;
    std::unique_ptr<sandbox::DemoService> m_demo;
    // Raised by the handler from initTestCase and set to 0 by init, so it counts within one test.
    int m_sessionEnded = 0;

    // The reference belongs to the current m_demo and must not be kept beyond one test.
    DemoAccounts& accounts() { return m_demo->accounts(); }

    // Global::getData; waits on real I/O. A session-ending code calls no callback, so the wait
    // also ends when the session-ended handler ran.
    Outcome get(const QString& path, const QVariantMap& params) {
        // Shared with the callbacks, because after a timeout one of them may still run when this
        // function has returned. A plain local would be gone by then.
        auto outcome = std::make_shared<Outcome>();
        // Sessions may have ended earlier in the same test, so the wait looks for a rise over this
        // count and not for a value above 0.
        const int endedBefore = m_sessionEnded;
        Global::getData(
            path, params, this,
            [outcome](const QJsonValue& data) {
                *outcome = {true, true, data.toObject(), {}};
            },
            [outcome](const QString& message) {
                *outcome = {true, false, {}, message};
            });
        // QTRY_VERIFY leaves its function with a bare return on failure, which does not compile in
        // one that returns an Outcome, hence the lambda. It leaves just the lambda, so after a
        // timeout the test is marked failed, but the caller carries on with an Outcome whose done
        // is false.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(outcome->done || m_sessionEnded > endedBefore, 10000); }();
        return *outcome;
    }

    // Like get(), but through the call that hands over the whole reply, so a test can read a code
    // other than 0 together with its data. The wait does not watch for a session end.
    Outcome getWhole(const QString& path, const QVariantMap& params) {
        auto outcome = std::make_shared<Outcome>();
        Global::getHttpRequest(
            path, params, this,
            [outcome](const QJsonValue& reply) {
                *outcome = {true, true, reply.toObject(), {}};
            },
            [outcome](const QString& message) {
                *outcome = {true, false, {}, message};
            });
        [&] { QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 10000); }();
        return *outcome;
    }

    // Has the service send a sign-in code to the number. The code itself is not in the reply,
    // which carries its MD5; tests read it with accounts().lastCode().
    Outcome askCode(const QString& mobile, const QString& type = QStringLiteral("sms")) {
        return get(QStringLiteral("/sms2/login"), {{"mobile", mobile}, {"type", type}});
    }

    // The headers a signed-in app sends, from the sign-in data.
    static void useSignIn(const QJsonObject& data) {
        // Replaces all user headers at once, so whoever was signed in before is gone. The headers
        // last until the next useSignIn or the reset in init().
        Session::shared().userHeaders = QJsonObject{{"appuserid", data.value("appuserid")},
                                                    {"appusertoken", data.value("appusertoken")}};
    }

    // The whole road of a number that already has an account: ask for a code, read it from the
    // service, sign in with it. If the code is refused, that refusal is returned and no sign-in is
    // tried. A number without an account would need profile fields that are not sent here.
    Outcome signIn(const QString& mobile) {
        const Outcome code = askCode(mobile);
        if (!code.ok) {
            return code;
        }
        return get(QStringLiteral("/user2/login"),
                   {{"mobile", mobile}, {"smscode", accounts().lastCode(mobile)}});
    }

private Q_SLOTS:
    void initTestCase() {
        // One handler serves the whole run; init() resets the count and leaves the handler in
        // place.
        Global::setSessionEndedHandler([this] { ++m_sessionEnded; });
    }

    // A fresh service for every test: accounts and codes are state.
    void init() {
        // The assignment below destroys any old server, and a service still alive would then point
        // to a dead one.
        m_demo.reset();
        m_server = std::make_unique<sandbox::Server>();
        QVERIFY(m_server->start());
        m_demo = std::make_unique<sandbox::DemoService>(m_server.get());
        // The data is loaded before the service is installed on the server, and a failure to load
        // stops the test with the service's own message.
        QVERIFY2(m_demo->loadData(), qPrintable(m_demo->errorString()));
        m_demo->install();
        // Clears the headers of the previous test first. The address is set after the reset, so
        // that it is the new server's address that stays.
        Session::shared().reset();
        Session::shared().apiBaseURL = m_server->baseUrl();
        m_sessionEnded = 0;
    }

    void cleanup() {
        // The service goes before the server it points to.
        m_demo.reset();
        m_server.reset();
    }

    void knownNumberSignsIn() {
        const Outcome code = askCode(DemoAccounts::kDemoMobile);
        QVERIFY2(code.ok, qPrintable(code.message));
        // "2" stands for a number that has an account and "1" for a new one, as
        // newNumberSignsUpWithProfile shows.
        QCOMPARE(code.data.value("isregister").toString(), QString("2"));
        // The client compares its own MD5 of the typed code with this.
        QCOMPARE(code.data.value("hash").toString(), core::md5Encrypt(DemoAccounts::kDemoCode));

        const Outcome login = get("/user2/login", {{"mobile", DemoAccounts::kDemoMobile},
                                                   {"smscode", DemoAccounts::kDemoCode}});
        QVERIFY2(login.ok, qPrintable(login.message));
        const QString userId = login.data.value("appuserid").toString();
        QVERIFY(!userId.isEmpty());
        QVERIFY(!login.data.value("appusertoken").toString().isEmpty());
        const QJsonObject user = login.data.value("userinfo").toObject();
        QCOMPARE(user.value("userid").toString(), userId);
        QCOMPARE(user.value("phone").toString(), DemoAccounts::kDemoMobile);
        QCOMPARE(user.value("realnameverify").toString(), QString("4"));
        // The token is made from the user id, so the checks below can tell whose token came back.
        QCOMPARE(user.value("rongyun").toObject().value("token").toString(),
                 "demo-token-" + userId);

        // The same user in the headers: the IM token and the profile agree with the sign-in.
        useSignIn(login.data);
        // Sends no parameters, so the service can know the user from the headers alone.
        const Outcome im = get("/userbase/getrongyuntoken", {});
        QVERIFY(im.ok);
        QCOMPARE(im.data.value("rongyun").toObject().value("token").toString(),
                 "demo-token-" + userId);
        const Outcome profile = get("/userbase/getuserinfo", {{"userid", userId}});
        QVERIFY2(profile.ok, qPrintable(profile.message));
        QCOMPARE(profile.data.value("userinfo").toObject().value("userid").toString(), userId);
        QCOMPARE(m_sessionEnded, 0);

        // A code signs in once.
        const Outcome again = get("/user2/login", {{"mobile", DemoAccounts::kDemoMobile},
                                                   {"smscode", DemoAccounts::kDemoCode}});
        QVERIFY(!again.ok);
        // The code was right a moment ago, yet the answer is the one for an expired code and not
        // the one for a wrong code.
        QCOMPARE(again.message, QString("验证码已失效，请重新获取"));
    }

    void codeChecks_data() {
        QTest::addColumn<QString>("askFor");  // number the code was sent to; empty: none sent
        QTest::addColumn<QString>("signInAs");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");

        const QString known = DemoAccounts::kDemoMobile;
        QTest::newRow("wrong code") << known << known << "654321"
                                    << "验证码错误，请重新输入";
        QTest::newRow("empty code") << known << known << ""
                                    << "验证码错误，请重新输入";
        QTest::newRow("no code asked") << "" << known << "123456"
                                       << "验证码已失效，请重新获取";
        // A code was sent, but to another number. Codes are kept per number, so for this one it is
        // as if none had been asked for.
        QTest::newRow("code of another number")
            << DemoAccounts::kDemoNewUserMobile << known << "123456"
            << "验证码已失效，请重新获取";
        // The number is checked before the code, so the message is about the number.
        QTest::newRow("not a mobile number") << known << "12345"
                                             << "123456"
                                             << "请输入正确手机号码";
    }

    void codeChecks() {
        QFETCH(QString, askFor);
        QFETCH(QString, signInAs);
        QFETCH(QString, typed);
        QFETCH(QString, message);

        accounts().setFixedCode(QString());  // random: a guessed code must not pass
        if (!askFor.isEmpty()) {
            // A random code is written to the log. ignoreMessage has to come before the request,
            // and it also fails the test if the message never appears.
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^sms code for "));
            QVERIFY(askCode(askFor).ok);
        }
        const QString sent = accounts().lastCode(askFor);
        // The random code can by chance be the 123456 that some rows type, and the sign-in would
        // then rightly pass.
        if (typed == QLatin1String("123456") && sent == typed) {
            QSKIP("the random code happened to be 123456");
        }
        const Outcome refused = get("/user2/login", {{"mobile", signInAs}, {"smscode", typed}});
        // Without done, a timeout or a session end would look like a refusal.
        QVERIFY(refused.done && !refused.ok);
        QCOMPARE(refused.message, message);
        QCOMPARE(m_sessionEnded, 0);

        // A refusal does not use the code up.
        if (askFor == signInAs) {
            // Reached by the wrong and the empty code, the rows where the code went to the number
            // signing in. The real code must still work after the failed try.
            const Outcome login = get("/user2/login", {{"mobile", signInAs}, {"smscode", sent}});
            QVERIFY2(login.ok, qPrintable(login.message));
        }
    }

    void randomCodeGoesToTheLog_data() {
        QTest::addColumn<QString>("type");
        QTest::newRow("sms") << "sms";
        QTest::newRow("voice") << "voice";
    }

    void randomCodeGoesToTheLog() {
        QFETCH(QString, type);
        accounts().setFixedCode(QString());
        // The pattern is anchored at both ends, so the message must name the way of sending and
        // the number, end in exactly six digits and hold nothing more.
        QTest::ignoreMessage(
            QtInfoMsg,
            QRegularExpression(QString("^%1 code for 13800138000: [0-9]{6}$").arg(type)));
        const Outcome code = askCode(DemoAccounts::kDemoMobile, type);
        QVERIFY(code.ok);
        const QString sent = accounts().lastCode(DemoAccounts::kDemoMobile);
        QCOMPARE(sent.size(), 6);
        // With a random code the client still gets its MD5, so it can check what the user types
        // without being told the code.
        QCOMPARE(code.data.value("hash").toString(), core::md5Encrypt(sent));

        // Only the last code counts.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^sms code for "));
        QVERIFY(askCode(DemoAccounts::kDemoMobile).ok);
        const QString second = accounts().lastCode(DemoAccounts::kDemoMobile);
        // Two random codes may be equal. The old one would then be valid, and trying it would sign
        // in and use it up before the last check.
        if (second != sent) {
            const Outcome old =
                get("/user2/login", {{"mobile", DemoAccounts::kDemoMobile}, {"smscode", sent}});
            QVERIFY(!old.ok);
        }
        // Also shows that trying the old code did not use up the new one.
        QVERIFY(
            get("/user2/login", {{"mobile", DemoAccounts::kDemoMobile}, {"smscode", second}}).ok);
    }

    void codeRequestRefusals_data() {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        // Ten digits, one fewer than a valid number.
        QTest::newRow("short number") << "1380013800"
                                      << "sms"
                                      << "请输入正确手机号码";
        // Eleven characters, so a check of the length alone would let it through.
        QTest::newRow("letters") << "1380013800a"
                                 << "sms"
                                 << "请输入正确手机号码";
        QTest::newRow("no number") << ""
                                   << "sms"
                                   << "请输入正确手机号码";
        // The number is valid, so the way of sending is the sole reason to refuse.
        QTest::newRow("unknown type") << "13800138000"
                                      << "fax"
                                      << "不支持的发送方式";
    }

    void codeRequestRefusals() {
        QFETCH(QString, mobile);
        QFETCH(QString, type);
        QFETCH(QString, message);
        const Outcome refused = askCode(mobile, type);
        QVERIFY(refused.done && !refused.ok);
        QCOMPARE(refused.message, message);
        // A refused request must not leave a code behind that would work in a later sign-in.
        QVERIFY(accounts().lastCode(mobile).isEmpty());
    }

    void newNumberSignsUpWithProfile() {
        const QString mobile = "13712345678";
        const Outcome code = askCode(mobile);
        QVERIFY(code.ok);
        QCOMPARE(code.data.value("isregister").toString(), QString("1"));

        // Without the profile the account is not made and the code stays good.
        const Outcome bare = get("/user2/login", {{"mobile", mobile}, {"smscode", "123456"}});
        QVERIFY(!bare.ok);
        QCOMPARE(bare.message, QString("请先完善资料"));
        QVERIFY(accounts().userIdForMobile(mobile).isEmpty());

        // The same code again, now with the profile. The nickname contains spaces and an &, which
        // would cut the field short if the request were not encoded properly.
        const Outcome signUp = get("/user2/login", {{"gender", "2"},
                                                    {"regcode", "R10100"},
                                                    {"nickname", "小李 & 朋友"},
                                                    {"avatar", "http://127.0.0.1/a.jpg"},
                                                    {"mobile", mobile},
                                                    {"smscode", "123456"}});
        QVERIFY2(signUp.ok, qPrintable(signUp.message));
        const QJsonObject user = signUp.data.value("userinfo").toObject();
        QCOMPARE(user.value("nickname").toString(), QString("小李 & 朋友"));
        QCOMPARE(user.value("gender").toString(), QString("2"));
        QCOMPARE(user.value("avatar").toString(), QString("http://127.0.0.1/a.jpg"));
        // A new account starts at "1", while the demo account is already at "4". realNameReview
        // walks through the states between.
        QCOMPARE(user.value("realnameverify").toString(), QString("1"));
        QCOMPARE(user.value("userid").toString(), signUp.data.value("appuserid").toString());
        QCOMPARE(accounts().userIdForMobile(mobile), signUp.data.value("appuserid").toString());

        // Known from now on.
        QCOMPARE(askCode(mobile).data.value("isregister").toString(), QString("2"));
    }

    // The other sign-up road: the profile comes with the code in one request, and the name is sent
    // as realname. As on the first road, a wrong code is refused without using up the right one.
    void smsLoginSignsUp() {
        const QString mobile = "15012345678";
        QVERIFY(askCode(mobile).ok);
        const Outcome wrong = get("/user/smslogin", {{"mobile", mobile},
                                                     {"smscode", "000000"},
                                                     {"regcode", ""},
                                                     {"gender", "3"},
                                                     {"realname", "李先生"}});
        QCOMPARE(wrong.message, QString("验证码错误，请重新输入"));
        const Outcome ok = get("/user/smslogin", {{"mobile", mobile},
                                                  {"smscode", "123456"},
                                                  {"regcode", ""},
                                                  {"gender", "3"},
                                                  {"realname", "李先生"}});
        QVERIFY2(ok.ok, qPrintable(ok.message));
        const QJsonObject user = ok.data.value("userinfo").toObject();
        // The realname that was sent becomes the nickname of the new account.
        QCOMPARE(user.value("nickname").toString(), QString("李先生"));
        QCOMPARE(user.value("gender").toString(), QString("3"));
        QCOMPARE(user.value("rongyun").toObject().value("token").toString(),
                 "demo-token-" + ok.data.value("appuserid").toString());
    }

    void weChatLogin_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("openId");
        QTest::addColumn<QString>("token");
        // The code inside the reply: 0 is signed in, -10000 asks the client to bind a mobile
        // number, and 1 is a plain refusal.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");

        QTest::newRow("bound account") << "tencent_weixin" << DemoAccounts::kDemoBoundOpenId
                                       << DemoAccounts::kDemoBoundToken << 0 << "";
        QTest::newRow("no account yet")
            << "tencent_weixin" << DemoAccounts::kDemoWeChatOpenId << DemoAccounts::kDemoWeChatToken
            << -10000 << "请绑定手机号";
        // The right openid with a token that does not belong to it. An empty token, as in the last
        // row, gets a message of its own.
        QTest::newRow("another token") << "tencent_weixin" << DemoAccounts::kDemoBoundOpenId
                                       << "stolen" << 1 << "微信授权已过期，请重新授权";
        QTest::newRow("other source") << "qq" << DemoAccounts::kDemoBoundOpenId
                                      << DemoAccounts::kDemoBoundToken << 1 << "不支持的登录方式";
        QTest::newRow("no token") << "tencent_weixin" << DemoAccounts::kDemoWeChatOpenId << "" << 1
                                  << "微信授权失败，请重试";
    }

    void weChatLogin() {
        QFETCH(QString, source);
        QFETCH(QString, openId);
        QFETCH(QString, token);
        QFETCH(int, code);
        QFETCH(QString, message);

        // Needs the whole reply, because get() would report a refusal by its message alone and
        // lose the code and the data.
        const Outcome reply = getWhole(
            "/open/login", {{"source", source}, {"openid", openId}, {"access_token", token}});
        QVERIFY(reply.ok);
        QCOMPARE(reply.data.value("code").toInt(), code);
        QCOMPARE(reply.data.value("msg").toString(), message);
        const QJsonObject data = reply.data.value("data").toObject();
        if (code == 0) {
            QCOMPARE(data.value("appuserid").toString(),
                     accounts().userIdForMobile(DemoAccounts::kDemoMobile));
            QVERIFY(!data.value("appusertoken").toString().isEmpty());
        } else if (code == -10000) {
            // The reply gives openid and token back, the two values /open/bind has to be sent
            // along with the mobile number.
            const QJsonObject open = data.value("opendata").toObject();
            QCOMPARE(open.value("openid").toString(), openId);
            QCOMPARE(open.value("access_token").toString(), token);
            QCOMPARE(open.value("gender").toString(), QString("2"));
        }
    }

    void weChatBindCreatesThenSignsIn() {
        const QString mobile = "18612345678";
        const QVariantMap weChat{{"source", "tencent_weixin"},
                                 {"openid", DemoAccounts::kDemoWeChatOpenId},
                                 {"access_token", DemoAccounts::kDemoWeChatToken}};
        QCOMPARE(getWhole("/open/login", weChat).data.value("code").toInt(), -10000);

        QVERIFY(askCode(mobile).ok);
        QVariantMap bind = weChat;
        // Adds the account fields to the three WeChat values already in the map; weChat itself
        // stays as it was for the later sign-in.
        bind.insert({{"mobile", mobile},
                     {"smscode", "999999"},
                     {"regcode", ""},
                     {"nickname", "微信新用户"},
                     {"gender", "2"},
                     {"avatar", ""}});
        const Outcome wrong = getWhole("/open/bind", bind);
        QCOMPARE(wrong.data.value("code").toInt(), 1);
        QCOMPARE(wrong.data.value("msg").toString(), QString("验证码错误，请重新输入"));

        // Nothing but the code changes, and no new one was asked for, so this also shows that the
        // wrong try left the right code valid.
        bind["smscode"] = "123456";
        const Outcome bound = getWhole("/open/bind", bind);
        QCOMPARE(bound.data.value("code").toInt(), 0);
        const QJsonObject data = bound.data.value("data").toObject();
        const QString userId = data.value("appuserid").toString();
        QCOMPARE(accounts().userIdForMobile(mobile), userId);
        const QJsonObject user = data.value("userinfo").toObject();
        QCOMPARE(user.value("nickname").toString(), QString("微信新用户"));
        QCOMPARE(user.value("realnameverify").toString(), QString("1"));
        QCOMPARE(user.value("rongyun").toObject().value("token").toString(),
                 "demo-token-" + userId);

        // Now the WeChat user signs straight in, and cannot be bound twice.
        const Outcome again = getWhole("/open/login", weChat);
        QCOMPARE(again.data.value("code").toInt(), 0);
        QCOMPARE(again.data.value("data").toObject().value("appuserid").toString(), userId);
        // The bind above used up its code. A new one is needed so that the refusal can come from
        // the existing binding and not from the code; being fixed, it matches the one still in the
        // map.
        QVERIFY(askCode(mobile).ok);
        const Outcome twice = getWhole("/open/bind", bind);
        QCOMPARE(twice.data.value("code").toInt(), 1);
        // Refused even though the number is the one the WeChat user is already bound to.
        QCOMPARE(twice.data.value("msg").toString(), QString("该微信已绑定其他手机号"));
    }

    void weChatBindJoinsExistingNumber() {
        // A WeChat user made up for this test, so it starts without a binding whatever the demo
        // data holds.
        accounts().addWeChatUser("oScripted", "tok", "脚本用户", "", "1");
        QVERIFY(askCode(DemoAccounts::kDemoNewUserMobile).ok);
        const Outcome bound = getWhole("/open/bind", {{"source", "tencent_weixin"},
                                                      {"openid", "oScripted"},
                                                      {"access_token", "tok"},
                                                      {"mobile", DemoAccounts::kDemoNewUserMobile},
                                                      {"smscode", "123456"},
                                                      {"regcode", ""},
                                                      {"nickname", "不会覆盖"},
                                                      {"gender", "1"},
                                                      {"avatar", ""}});
        QCOMPARE(bound.data.value("code").toInt(), 0);
        const QJsonObject data = bound.data.value("data").toObject();
        // The bind must end in the account the number already had, not in a second one.
        QCOMPARE(data.value("appuserid").toString(),
                 accounts().userIdForMobile(DemoAccounts::kDemoNewUserMobile));
        // The account keeps its own nickname; the one sent with the bind would serve a new
        // account.
        QCOMPARE(data.value("userinfo").toObject().value("nickname").toString(), QString("新顾问"));
    }

    void realNameReview() {
        const Outcome login = signIn(DemoAccounts::kDemoNewUserMobile);
        QVERIFY2(login.ok, qPrintable(login.message));
        const QString userId = login.data.value("appuserid").toString();

        // Not signed in (no headers, or a token the service never gave): the session ends.
        const QVariantMap form{{"realname", "张三"}, {"idnum", "11010119900307451X"}};
        get("/userbase/realverify", form);
        QCOMPARE(m_sessionEnded, 1);
        // A real user id with a false token, so the service has to check the token and not just
        // whether the user exists.
        Session::shared().userHeaders =
            QJsonObject{{"appuserid", userId}, {"appusertoken", "demo-usertoken-forged"}};
        get("/userbase/realverify", form);
        QCOMPARE(m_sessionEnded, 2);
        // Neither of the two refused requests may have submitted anything.
        QCOMPARE(accounts().user(userId).value("realnameverify").toString(), QString("1"));

        useSignIn(login.data);
        // The same number as in form except for the small x at the end; the check letter has to be
        // a capital.
        const Outcome badId =
            get("/userbase/realverify", {{"realname", "张三"}, {"idnum", "11010119900307451x"}});
        QCOMPARE(badId.message, QString("请输入正确的身份证号"));
        // A name of one space counts as empty.
        const Outcome noName =
            get("/userbase/realverify", {{"realname", " "}, {"idnum", "11010119900307451X"}});
        QCOMPARE(noName.message, QString("请输入真实姓名"));

        QVERIFY(get("/userbase/realverify", form).ok);
        QJsonObject profile =
            get("/userbase/getuserinfo", {{"userid", userId}}).data.value("userinfo").toObject();
        // "2" means under review. While it lasts, a second submission is refused, as the next
        // check shows.
        QCOMPARE(profile.value("realnameverify").toString(), QString("2"));
        QCOMPARE(profile.value("realname").toString(), QString("张三"));
        QCOMPARE(profile.value("idnum").toString(), QString("11010119900307451X"));
        QCOMPARE(get("/userbase/realverify", form).message, QString("实名认证审核中，请耐心等待"));

        accounts().setRealNameState(userId, "3");  // rejected: may submit again
        // The older form of 15 digits is accepted too.
        QVERIFY(
            get("/userbase/realverify", {{"realname", "张三"}, {"idnum", "110101900307451"}}).ok);
        // The demo service has no reviewer, so the test sets the state itself. The profile read
        // afterwards must carry the new state and the number from the second submission.
        accounts().setRealNameState(userId, "4");
        profile =
            get("/userbase/getuserinfo", {{"userid", userId}}).data.value("userinfo").toObject();
        QCOMPARE(profile.value("realnameverify").toString(), QString("4"));
        QCOMPARE(profile.value("idnum").toString(), QString("110101900307451"));
        // Still the two from the start: the refusals after signing in came as messages and did not
        // end the session.
        QCOMPARE(m_sessionEnded, 2);
    }

    void profileEditAndMobileBinding() {
        const Outcome login = signIn(DemoAccounts::kDemoMobile);
        QVERIFY(login.ok);
        useSignIn(login.data);
        const QString userId = login.data.value("appuserid").toString();

        QVERIFY(get("/userbase/attsaveinfo", {{"nickname", "新名字"}, {"userid", userId}}).ok);
        // Sent without a userid, so the user is known from the headers. The check after it shows
        // that the refused empty name did not replace the new one.
        QCOMPARE(get("/userbase/attsaveinfo", {{"nickname", ""}}).message, QString("昵称不能为空"));
        QCOMPARE(accounts().user(userId).value("nickname").toString(), QString("新名字"));

        // Another account's number cannot be taken.
        QCOMPARE(get("/sms2/authenticationmobile",
                     {{"mobile", DemoAccounts::kDemoNewUserMobile}, {"type", "sms"}})
                     .message,
                 QString("该手机号已被其他账号绑定"));
        const QString mobile = "13612345678";
        // Binding takes two requests with similar paths: /sms2 sends the code to the new number,
        // and /user2 takes the code and changes the number.
        const Outcome code =
            get("/sms2/authenticationmobile", {{"mobile", mobile}, {"type", "voice"}});
        QVERIFY(code.ok);
        QCOMPARE(code.data.value("ismobile").toString(), QString("2"));
        QCOMPARE(code.data.value("hash").toString(), core::md5Encrypt("123456"));
        const Outcome bound =
            get("/user2/authenticationmobile", {{"mobile", mobile}, {"smscode", "123456"}});
        QVERIFY2(bound.ok, qPrintable(bound.message));
        QCOMPARE(bound.data.value("userinfo").toObject().value("phone").toString(), mobile);
        QCOMPARE(accounts().userIdForMobile(mobile), userId);
        // The old number is let go, so it no longer leads to any account.
        QVERIFY(accounts().userIdForMobile(DemoAccounts::kDemoMobile).isEmpty());
    }
};

BROKER_TEST_MAIN(TestDemoSignIn)
#include "tst_demo_signin.moc"
