// The demo service's system messages: each user's fifteen notices paged newest first, newer and
// older pages by cursor, reading and deleting, and the demo desk's "send a system message"
// pushing type 1 to the user's app through the kits' relay.
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "core/Global.h"
#include "core/Session.h"
#include "kits/KitCloud.h"
#include "kits/push/PushKit.h"
#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoMessages.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/DemoSystemMessages.h"
#include "sandbox/lib/KitRelay.h"
#include "sandbox/lib/Server.h"
#include "support/TestEnvironment.h"

using core::Global;
using core::Session;
using sandbox::DemoAccounts;
using sandbox::DemoSystemMessages;

namespace {
// Result of one request. Both callbacks set done, so a default Outcome with done and ok false
// means that neither has run yet.
struct Outcome {
    bool done = false;
    bool ok = false;
    QString message;
    QJsonObject data;
};

QStringList ids(const QJsonArray& page) {
    QStringList out;
    for (const QJsonValue& message : page) {
        out.append(message.toObject().value("msgid").toString());
    }
    return out;
}
QStringList ids(const QList<QJsonObject>& messages) {
    QStringList out;
    for (const QJsonObject& message : messages) {
        out.append(message.value("msgid").toString());
    }
    return out;
}
}  // namespace

// Runs a fresh server, push relay and demo service for every test function and data row. Requests
// go through the app's own Global::getData, while expected values are mostly read straight from
// the message module's store.
class TestDemoSystemMessages : public QObject {
    Q_OBJECT

    std::unique_ptr<sandbox::Server> m_server;
    std::unique_ptr<sandbox::DemoService> m_demo;
    std::unique_ptr<sandbox::KitRelay> m_relay;
    // Borrowed from m_demo, which owns the module. It dangles once cleanup() has reset m_demo,
    // until the next init() assigns it again.
    sandbox::DemoMessages* m_messages = nullptr;

    // Turns the callback call into a blocking one by running the event loop until a callback
    // arrives. The outcome is shared with both lambdas, so an answer that comes after the timeout
    // still writes to live memory.
    Outcome get(const QString& path, const QVariantMap& params) {
        auto outcome = std::make_shared<Outcome>();
        Global::getData(
            path, params, this,
            [outcome](const QJsonValue& data) {
                *outcome = {true, true, {}, data.toObject()};
            },
            [outcome](const QString& message) {
                *outcome = {true, false, message, {}};
            });
        // The QTRY macro expands to a bare return on failure, which would not compile in a
        // function returning a value. The void lambda takes that return. After 10 seconds the test
        // is marked failed and the default Outcome is returned.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 10000); }();
        return *outcome;
    }
    // Signs in as the demo user: the first call asks for the SMS code and its result is ignored,
    // the second trades the fixed demo code for a user id and token.
    QString signIn() {
        get("/sms2/login", {{"mobile", DemoAccounts::kDemoMobile}, {"type", "sms"}});
        const Outcome login = get("/user2/login", {{"mobile", DemoAccounts::kDemoMobile},
                                                   {"smscode", DemoAccounts::kDemoCode}});
        const QString userId = login.data.value("appuserid").toString();
        // Later get() calls act as this user through these session headers, so signIn() has to
        // come before any request that needs a user.
        Session::shared().userHeaders =
            QJsonObject{{"appuserid", userId}, {"appusertoken", login.data.value("appusertoken")}};
        return userId;
    }

private Q_SLOTS:
    // The order matters: the relay must be running before its address goes to KitCloud, the module
    // must be added before loadData() and install(), and the server must be up before its base URL
    // is copied into the session.
    void init() {
        m_server = std::make_unique<sandbox::Server>();
        QVERIFY(m_server->start());
        m_relay = std::make_unique<sandbox::KitRelay>();
        QVERIFY(m_relay->start());
        kits::KitCloud::reset();
        kits::KitCloud::setRelayBase(m_relay->baseUrl());
        m_demo = std::make_unique<sandbox::DemoService>(m_server.get());
        // addModule() takes ownership and hands back a pointer to the module, which is cast to its
        // real type so the tests can reach the store behind the HTTP paths.
        m_messages = static_cast<sandbox::DemoMessages*>(
            m_demo->addModule(std::make_unique<sandbox::DemoMessages>()));
        m_messages->setRelay(m_relay.get());
        QVERIFY(m_demo->loadData());
        m_demo->install();
        Session::shared().reset();
        // Set after the reset so that this address is the one left in force for the test's
        // requests.
        Session::shared().apiBaseURL = m_server->baseUrl();
    }
    // Goes from user to used: the push client first, then the demo service, which holds raw
    // pointers to the relay and the server, then those two. KitCloud is reset last so the next
    // test does not inherit a dead relay address.
    void cleanup() {
        kits::push::PushKit::resetShared();
        m_demo.reset();
        m_relay.reset();
        m_server.reset();
        kits::KitCloud::reset();
    }

    // Pages of the store: the newest first, then older ones by cursor, then none.
    void paging_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("fromRow");  // the stored row whose cursor is sent; -1 none
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("firstRow");  // the stored rows the page holds
        QTest::addColumn<int>("rows");
        QTest::newRow("first page") << "" << -1 << 6 << 0 << 6;
        // Without an action the cursor has no effect: row 9 is sent, yet the page still starts at
        // row 0.
        QTest::newRow("first page ignores the cursor") << "" << 9 << 6 << 0 << 6;
        QTest::newRow("history") << "history" << 5 << 6 << 6 << 6;
        // Fifteen messages are rows 0 to 14, so below row 11 just rows 12, 13 and 14 remain and
        // the page is shorter than the size asked for.
        QTest::newRow("last history") << "history" << 11 << 6 << 12 << 3;
        QTest::newRow("past the end") << "history" << 14 << 6 << 15 << 0;
        // Rows 0 to 7 are newer than row 8. A page of six takes those next to the cursor, rows 2
        // to 7, and not the newest six, so a client refreshing repeatedly skips nothing.
        QTest::newRow("new above row 8") << "new" << 8 << 6 << 2 << 6;
        QTest::newRow("new above row 3") << "new" << 3 << 6 << 0 << 3;
        QTest::newRow("nothing newer") << "new" << 0 << 6 << 0 << 0;
        QTest::newRow("huge size is capped") << "" << -1 << 100000 << 0 << 15;
        // A size of zero is raised to one, so this page holds row 0 alone.
        QTest::newRow("zero size is one") << "" << -1 << 0 << 0 << 1;
    }
    void paging() {
        QFETCH(QString, action);
        QFETCH(int, fromRow);
        QFETCH(int, size);
        QFETCH(int, firstRow);
        QFETCH(int, rows);
        // A store of its own, called without HTTP, so the paging rules are checked apart from the
        // service.
        DemoSystemMessages store;
        const QList<QJsonObject> all = store.messages("u1");
        // The row numbers in the data table are written for this seed count. Changing the count
        // means recomputing the rows near the end of the list.
        QCOMPARE(all.size(), DemoSystemMessages::kSeedCount);
        const QString cursor = fromRow < 0 ? QString() : all.at(fromRow).value("cursor").toString();
        const QJsonArray page = store.page("u1", action, cursor, size);
        // Comparing ids in order checks which messages the page holds as well as how they are
        // sorted.
        QCOMPARE(ids(page), ids(all.mid(firstRow, rows)));
    }

    void badCursorsGiveNothing_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("cursor");
        QTest::newRow("history without cursor") << "history"
                                                << "";
        QTest::newRow("new with text") << "new"
                                       << "abc";
        QTest::newRow("unknown action") << "older"
                                        << "5";
    }
    // A cursor that is missing or not a number, or an action the store does not know, must yield
    // an empty page and not fall back to the first one.
    void badCursorsGiveNothing() {
        QFETCH(QString, action);
        QFETCH(QString, cursor);
        DemoSystemMessages store;
        QVERIFY(store.page("u1", action, cursor, 6).isEmpty());
    }

    // Every message carries the fields the lists show; some wrap; users do not share them.
    void seedMessages() {
        DemoSystemMessages store;
        const QList<QJsonObject> all = store.messages("u1");
        int longOnes = 0;
        for (const QJsonObject& message : all) {
            for (const char* key :
                 {"msgid", "title", "cdate", "summary", "content", "unread", "cursor"}) {
                // The field name is passed as the failure message, so a failing run tells which
                // key was empty.
                QVERIFY2(!message.value(key).toString().isEmpty(), key);
            }
            QVERIFY(message.value("unread") == "1" || message.value("unread") == "2");
            // Counts contents of more than 60 characters; at least two are required, so that long
            // texts stay among the seeds.
            longOnes += message.value("content").toString().size() > 60 ? 1 : 0;
        }
        QVERIFY(longOnes >= 2);
        // The list above is a copy taken before this removal. Its second entry is therefore still
        // held by u1 when it is tried against u2 below.
        QVERIFY(store.remove("u1", all.first().value("msgid").toString()));
        QCOMPARE(store.messages("u1").size(), 14);
        QCOMPARE(store.messages("u2").size(), 15);
        // Ids are the user's own: another user's id deletes nothing.
        QVERIFY(!store.remove("u2", all.at(1).value("msgid").toString()));
        QCOMPARE(store.messages("u2").size(), 15);
    }

    // Read and delete through the service, an unknown id refused.
    void detailAndDelete_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("known");
        QTest::newRow("detail") << "/message/detail" << true;
        QTest::newRow("detail of an unknown id") << "/message/detail" << false;
        QTest::newRow("delete") << "/message/delete" << true;
        QTest::newRow("delete of an unknown id") << "/message/delete" << false;
    }
    void detailAndDelete() {
        QFETCH(QString, path);
        QFETCH(bool, known);
        const QString me = signIn();
        // Picks the first unread message, because opening one already marked "2" would not show
        // that the detail call changes the mark.
        const QJsonObject unread = [&] {
            for (const QJsonObject& m : m_messages->systemMessages().messages(me)) {
                if (m.value("unread") == "1") {
                    return m;
                }
            }
            return QJsonObject();
        }();
        const QString id = known ? unread.value("msgid").toString() : QStringLiteral("424242");
        const Outcome outcome = get(path, {{"msgid", id}});
        QCOMPARE(outcome.ok, known);
        // Read from the store and not through another request, so the check sees the state the
        // call really left behind.
        const QList<QJsonObject> after = m_messages->systemMessages().messages(me);
        if (!known) {
            QCOMPARE(outcome.message, QStringLiteral("消息不存在"));
            QCOMPARE(after.size(), 15);
        } else if (path == QLatin1String("/message/detail")) {
            QCOMPARE(after.at(ids(after).indexOf(id)).value("unread").toString(),
                     QStringLiteral("2"));
        } else {
            QVERIFY(!ids(after).contains(id));
        }
    }

    // The desk adds a message and pushes type 1 to the user's app; the next "new" page has it.
    void sendFromTheDesk() {
        const QString me = signIn();
        // Taken before the desk sends anything, so a "new" page from this cursor holds just what
        // was added since.
        const QString firstCursor =
            m_messages->systemMessages().messages(me).first().value("cursor").toString();
        kits::push::PushKit* push = kits::push::PushKit::shared();
        // The spy is attached before setup, otherwise a quick registration could be missed.
        QSignalSpy registered(m_relay.get(), &sandbox::KitRelay::pushClientRegistered);
        push->setupWithOption({}, "key", "Publish channel", true, "device");
        push->setAlias(me);
        QTRY_COMPARE(registered.size(), 1);
        // The alias reaches the relay asynchronously. Sending before the relay knows it could
        // leave the push without a receiver.
        QTRY_COMPARE(m_relay->pushAliases(), QStringList{me});
        QSignalSpy received(push, &kits::push::PushKit::remoteNotificationReceived);

        const Outcome sent = get(sandbox::DemoMessages::kSendPath,
                                 {{"userid", me}, {"title", "额度调整"}, {"content", "新内容"}});
        QVERIFY(sent.ok);
        // One app is connected under this alias, so the push reaches exactly one.
        QCOMPARE(sent.data.value("reached").toInt(), 1);
        QTRY_COMPARE(received.size(), 1);
        const QVariantMap payload = received.first().first().toMap();
        QCOMPARE(payload.value("type").toString(), QStringLiteral("1"));
        QCOMPARE(payload.value("aps").toMap().value("alert").toString(),
                 QStringLiteral("额度调整"));

        const Outcome page =
            get("/message/list", {{"cursor", firstCursor}, {"size", "6"}, {"action", "new"}});
        const QJsonArray list = page.data.value("list").toArray();
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().toObject().value("content").toString(), QStringLiteral("新内容"));
        QCOMPARE(list.first().toObject().value("unread").toString(), QStringLiteral("1"));
        // The push's txt field holds the id of the stored message, which ties the notification to
        // the row in the list.
        QCOMPARE(payload.value("txt").toString(),
                 list.first().toObject().value("msgid").toString());

        // Every connected app's user when none is named; an unknown user is refused.
        QVERIFY(get(sandbox::DemoMessages::kSendPath, {}).ok);
        QTRY_COMPARE(received.size(), 2);
        // Fifteen seeded messages, one sent by name and one sent to everybody make 17.
        QCOMPARE(m_messages->systemMessages().messages(me).size(), 17);
        const Outcome unknown = get(sandbox::DemoMessages::kSendPath, {{"userid", "nobody"}});
        QVERIFY(!unknown.ok);
        QCOMPARE(unknown.message, QStringLiteral("用户不存在"));
    }

    void signedOutGetsTheSessionEnd() {
        // The request carries no user headers and goes straight to the module. The reply must have
        // code -1, which is how the service ends a session.
        sandbox::RecordedRequest request;
        request.path = QStringLiteral("/message/list");
        const sandbox::Response response = m_messages->handle(request);
        QCOMPARE(QJsonDocument::fromJson(response.body).object().value("code").toInt(), -1);
    }
};

BROKER_TEST_MAIN(TestDemoSystemMessages)
#include "tst_demosystemmessages.moc"
