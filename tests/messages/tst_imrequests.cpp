// The group and friend request layer on the wire: method codes, form encoding, the relative
// paths, what is and is not sent, the "text/html" rule, the layer's cookie and the 60-second end.
#include <QFile>
#include <QPointer>

#include "IMSourceTestSupport.h"
#include "messages/AFHttpTool.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"

using imsource::imReply;
using messages::AFHttpTool;

namespace {

// Counts both outcomes and keeps the last value of each, so a test can see a second call as well
// as a missing one.
struct Calls {
    int successes = 0;
    int failures = 0;
    QJsonValue reply;
    QString error;
    int total() const { return successes + failures; }
};

// The callback shares ownership of the counts, so a reply that comes late still has somewhere to
// write, even if the test has let go of its own pointer.
AFHttpTool::Success onSuccess(const std::shared_ptr<Calls>& calls) {
    return [calls](const QJsonValue& reply) {
        ++calls->successes;
        calls->reply = reply;
    };
}

AFHttpTool::Failure onFailure(const std::shared_ptr<Calls>& calls) {
    return [calls](const QString& error) {
        ++calls->failures;
        calls->error = error;
    };
}

// Calls the lowest entry of the layer, by method code and path, and returns the counts at once;
// they fill up as replies arrive. The receiver is optional and matters where its deletion is
// tested.
std::shared_ptr<Calls> send(int method, const QString& path, const QVariantMap& params = {},
                            const QObject* receiver = nullptr) {
    auto calls = std::make_shared<Calls>();
    AFHttpTool::requestWihtMethod(method, path, params, receiver, onSuccess(calls),
                                  onFailure(calls));
    return calls;
}

// Everything logged while it lives.
class LogCapture {
public:
    // The handler must be a plain function pointer, so the lambda can't capture anything and the
    // lines live in a static list instead. The list is cleared first, since it outlasts each
    // capture. Messages are not passed on to the previous handler.
    LogCapture() {
        lines().clear();
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { lines() << text; });
    }
    // Puts the earlier handler back, so that later tests log as usual.
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    static QStringList& lines() {
        static QStringList captured;
        return captured;
    }

private:
    QtMessageHandler m_previous = nullptr;
};

// Each part breaks a careless encoding: a bare + is read as a space in a form, & and = split
// fields, # ends a query, %41 turns into A if the percent sign is not escaped, and the Chinese
// text has to go through UTF-8.
const QString kAwkward = QStringLiteral("a+b&c=d e%41#中文");

}  // namespace

// The tests send through AFHttpTool and look at two things: the request as the server recorded it
// and the counts kept by the callbacks. The count given to settle is the number of replies
// expected so far in the test. Replies can be held back to change the user, the receiver or the
// clock while a request is under way.
class TestIMRequests : public QObject {
    Q_OBJECT

private:
    imsource::Fixture f;
    sandbox::Server& server() { return f.server(); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.start()); }
    // User headers and a city are set on purpose: the tests can then show that this layer leaves
    // them out although the session has them.
    void init() {
        f.reset();
        core::Session::shared().userHeaders =
            QJsonObject{{"appuserid", f.userId}, {"appusertoken", "USER-TOKEN"}};
        core::Session::shared().currentCityCode = QStringLiteral("310000");
    }

    // An empty "sent" stands for a method code that must not lead to a request.
    void methodCodes_data() {
        QTest::addColumn<int>("method");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("1 posts a form") << 1 << QByteArray("POST");
        QTest::newRow("2 gets a query") << 2 << QByteArray("GET");
        QTest::newRow("0 sends nothing") << 0 << QByteArray();
        QTest::newRow("3 sends nothing") << 3 << QByteArray();
    }
    void methodCodes() {
        QFETCH(int, method);
        QFETCH(QByteArray, sent);
        server().reply("/update_group", imReply(200, QString()));
        server().reply("/sentinel", imReply(200, QString()));
        const QVariantMap params{{"name", kAwkward}, {"id", 12}, {"flag", true}};
        auto calls = send(method, "update_group", params);
        // A request sent after it has surely arrived once this one has.
        auto sentinel = send(AFHttpTool::RequestMethodTypeGet, "sentinel");
        // When nothing should be sent, only the sentinel's reply is awaited; otherwise there are
        // two.
        f.settle(sent.isEmpty() ? 1 : 2);
        QCOMPARE(sentinel->successes, 1);

        if (sent.isEmpty()) {
            QCOMPARE(server().requestCount("/update_group"), 0);
            // An unknown method code is silent: not even the failure callback runs.
            QCOMPARE(calls->total(), 0);
            return;
        }
        QCOMPARE(calls->successes, 1);
        const sandbox::RecordedRequest request = server().lastRequest("/update_group");
        QCOMPARE(request.method, sent);
        // The same parameters travel in the body for a POST and in the query for a GET, and the
        // other place must be empty. True is sent as "1", not as the word "true".
        if (sent == "POST") {
            QCOMPARE(request.header("content-type"), "application/x-www-form-urlencoded");
            QVERIFY(request.query.isEmpty());
            QCOMPARE(request.formValue("name"), kAwkward);
            QCOMPARE(request.formValue("id"), "12");
            QCOMPARE(request.formValue("flag"), "1");
        } else {
            QVERIFY(request.body.isEmpty());
            QCOMPARE(request.queryValue("name"), kAwkward);
            QCOMPARE(request.queryValue("id"), "12");
            QCOMPARE(request.queryValue("flag"), "1");
        }
        // None of the main road's fields: no device or user headers, no city, no cookie yet.
        for (const char* field :
             {"citycode", "deviceid", "deviceagent", "appuserid", "appusertoken", "cookie"}) {
            QVERIFY2(!request.hasHeader(field), field);
        }
    }

    void operationsUseTheirPathsAndParameters() {
        // One operation, the path and method it must use and the fields it must send. The expected
        // values are text, as they appear on the wire: the number 3 as "3", false as "0".
        struct Case {
            const char* path;
            QByteArray method;
            std::function<void()> call;
            QVariantMap expected;
        };
        const QList<Case> cases = {
            {"/email_login_token",
             "POST",
             [] { AFHttpTool::loginWithEmail("a@b.c", "pw+1", 3, nullptr, {}, {}); },
             {{"email", "a@b.c"}, {"password", "pw+1"}, {"env", "3"}}},
            {"/reg",
             "POST",
             [] {
                 AFHttpTool::registerWithEmail("a@b.c", "13800138000", "小王", "pw", nullptr, {},
                                               {});
             },
             {{"email", "a@b.c"},
              {"mobile", "13800138000"},
              {"username", "小王"},
              {"password", "pw"}}},
            {"/token", "GET", [] { AFHttpTool::getTokenSuccess(nullptr, {}, {}); }, {}},
            {"/friends", "GET", [] { AFHttpTool::getFriendsSuccess(nullptr, {}, {}); }, {}},
            {"/get_all_group", "GET", [] { AFHttpTool::getAllGroupsSuccess(nullptr, {}, {}); }, {}},
            {"/get_my_group", "GET", [] { AFHttpTool::getMyGroupsSuccess(nullptr, {}, {}); }, {}},
            {"/get_group",
             "GET",
             [] { AFHttpTool::getGroupByID("g1", nullptr, {}, {}); },
             {{"id", "g1"}}},
            {"/create_group",
             "POST",
             [] { AFHttpTool::createGroupWithName("新群", nullptr, {}, {}); },
             {{"name", "新群"}}},
            {"/join_group",
             "GET",
             [] { AFHttpTool::joinGroupByID(5, nullptr, {}, {}); },
             {{"id", "5"}}},
            {"/quit_group",
             "GET",
             [] { AFHttpTool::quitGroupByID(6, nullptr, {}, {}); },
             {{"id", "6"}}},
            {"/get_friend",
             "GET",
             [] { AFHttpTool::getFriendListFromServerSuccess(nullptr, {}, {}); },
             {}},
            {"/seach_email",
             "GET",
             [] { AFHttpTool::searchFriendListByEmail("x@y.z", nullptr, {}, {}); },
             {{"email", "x@y.z"}}},
            {"/seach_name",
             "GET",
             [] { AFHttpTool::searchFriendListByName("王", nullptr, {}, {}); },
             {{"username", "王"}}},
            {"/request_friend",
             "POST",
             [] { AFHttpTool::requestFriend("8", nullptr, {}, {}); },
             {{"id", "8"}, {"message", ""}}},
            {"/process_request_friend",
             "POST",
             [] { AFHttpTool::processRequestFriend("8", false, nullptr, {}, {}); },
             {{"id", "8"}, {"is_access", "0"}}},
            {"/delete_friend",
             "POST",
             [] { AFHttpTool::deleteFriend("8", nullptr, {}, {}); },
             {{"id", "8"}}},
            {"/profile",
             "GET",
             [] { AFHttpTool::getUserById("8", nullptr, {}, {}); },
             {{"id", "8"}}},
            {"/update_profile",
             "POST",
             [] { AFHttpTool::updateName("新名", nullptr, {}, {}); },
             {{"username", "新名"}}},
        };
        // All operations are sent before any is checked. That works because each case has a path
        // of its own, so lastRequest finds the right one.
        for (const Case& c : cases) {
            server().reply(c.path, imReply(200, QString()));
            c.call();
        }
        f.settle(int(cases.size()));
        for (const Case& c : cases) {
            const sandbox::RecordedRequest request = server().lastRequest(c.path);
            QVERIFY2(request.method == c.method, c.path);
            // The fields are read from the body for a POST and from the query for a GET, to be
            // counted below.
            const QList<QPair<QString, QString>> items =
                c.method == "POST" ? QUrlQuery(QString::fromLatin1(request.body)).queryItems()
                                   : request.query.queryItems();
            // The count catches a field too many or too few. "/request_friend", for example, must
            // send two: the id and a message that is empty but present.
            QCOMPARE(items.size(), c.expected.size());
            for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it) {
                const QString value =
                    c.method == "POST" ? request.formValue(it.key()) : request.queryValue(it.key());
                QVERIFY2(value == it.value().toString(), c.path);
            }
        }
    }

    // The base path has no slash at its end. Plain URL resolution would replace "api" and ask for
    // "/friends"; the layer has to append and ask for "/api/friends".
    void pathsAreRelativeToTheBase() {
        QUrl base = server().baseUrl();
        base.setPath(QStringLiteral("/api"));
        core::Session::shared().apiBaseURL = base;
        server().reply("/api/friends", imReply(200, QJsonArray()));
        auto calls = send(2, "friends");
        f.settle();
        QCOMPARE(calls->successes, 1);
        // No request may have gone to the root path.
        QCOMPARE(server().requestCount("/friends"), 0);
    }

    // A reply counts as a success only with HTTP status 200, the type text/html in any letter case
    // and with or without a charset, and a body that is a JSON object or list. Each refused row
    // breaks one of these conditions.
    void onlyTextHtmlIsAccepted_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");
        const QByteArray object = R"({"code":200,"result":[]})";
        QTest::newRow("text/html") << 200 << QByteArray("text/html") << object << true;
        QTest::newRow("with charset")
            << 200 << QByteArray("text/html; charset=utf-8") << object << true;
        QTest::newRow("upper case") << 200 << QByteArray("Text/HTML") << object << true;
        QTest::newRow("a list") << 200 << QByteArray("text/html") << QByteArray("[1,2]") << true;
        QTest::newRow("application/json")
            << 200 << QByteArray("application/json") << object << false;
        QTest::newRow("text/plain") << 200 << QByteArray("text/plain") << object << false;
        QTest::newRow("not JSON") << 200 << QByteArray("text/html")
                                  << QByteArray("<html>busy</html>") << false;
        QTest::newRow("no content type") << 200 << QByteArray() << object << false;
        QTest::newRow("empty") << 200 << QByteArray("text/html") << QByteArray() << false;
        // 200 is a valid JSON value, but neither an object nor a list, so it is refused.
        QTest::newRow("a bare number")
            << 200 << QByteArray("text/html") << QByteArray("200") << false;
        // The body says code 200, but the HTTP status comes first.
        QTest::newRow("HTTP 500") << 500 << QByteArray("text/html") << object << false;
    }
    void onlyTextHtmlIsAccepted() {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, accepted);
        server().reply("/friends", sandbox::Response::raw(body, contentType, status));
        auto calls = send(2, "friends");
        f.settle();
        QCOMPARE(calls->total(), 1);
        QCOMPARE(calls->successes, accepted ? 1 : 0);
        if (accepted) {
            // The callback gets the whole parsed body, code included, as an object or a list
            // according to what was sent.
            QCOMPARE(calls->reply, QJsonDocument::fromJson(body).isArray()
                                       ? QJsonValue(QJsonDocument::fromJson(body).array())
                                       : QJsonValue(QJsonDocument::fromJson(body).object()));
        } else {
            QVERIFY(!calls->error.isEmpty());
        }
    }

    void theCookieIsSetSentAndRemoved() {
        LogCapture log;
        // Sends one POST whose reply carries the given cookie, or none if it is empty. A type
        // other than text/html turns the same reply into a failure.
        auto post = [this](const QByteArray& setCookie, const QByteArray& type = "text/html") {
            sandbox::Response reply = imReply(200, QString(), type);
            if (!setCookie.isEmpty()) {
                reply.headers.insert("Set-Cookie", setCookie);
            }
            server().reply("/update_profile", reply);
            auto calls = std::make_shared<Calls>();
            AFHttpTool::updateName("名", nullptr, onSuccess(calls), onFailure(calls));
            return calls;
        };
        auto getFriends = [this] {
            server().reply("/friends", imReply(200, QJsonArray()));
            return send(2, "friends");
        };
        // Running total for settle, raised by one before each wait, since the test sends one
        // request at a time.
        int replies = 0;

        // A successful POST keeps the cookie it sets (its value, not its attributes)...
        auto calls = post("sid=SECRET-1; Path=/; HttpOnly");
        f.settle(++replies);
        QCOMPARE(calls->successes, 1);
        QCOMPARE(core::SessionDefaults::userCookies(), QByteArray("sid=SECRET-1"));
        // ...and every request carries it.
        getFriends();
        f.settle(++replies);
        QCOMPARE(server().lastRequest("/friends").header("cookie"), "sid=SECRET-1");

        // A GET's cookie and a failed POST's change nothing.
        sandbox::Response getReply = imReply(200, QJsonArray());
        getReply.headers.insert("Set-Cookie", "sid=FROM-GET");
        server().reply("/friends", getReply);
        send(2, "friends");
        f.settle(++replies);
        calls = post("sid=FROM-FAILURE", "application/json");
        f.settle(++replies);
        QCOMPARE(calls->failures, 1);
        QCOMPARE(core::SessionDefaults::userCookies(), QByteArray("sid=SECRET-1"));

        // A successful POST without one removes it: the next request has no Cookie at all.
        calls = post(QByteArray());
        f.settle(++replies);
        QCOMPARE(calls->successes, 1);
        // The missing header is itself a change: the stored cookie is dropped rather than kept
        // from before.
        QVERIFY(core::SessionDefaults::userCookies().isEmpty());
        getFriends();
        f.settle(++replies);
        QVERIFY(!server().lastRequest("/friends").hasHeader("cookie"));

        // Never logged, never in the settings file.
        for (const QString& line : LogCapture::lines()) {
            QVERIFY2(!line.contains("SECRET-1"), qPrintable(line));
        }
        // The file may not exist if nothing has been saved; then there is nothing to search.
        QFile settings(platform::UserDefaults::standard().filePath());
        if (settings.open(QIODevice::ReadOnly)) {
            QVERIFY(!settings.readAll().contains("SECRET-1"));
        }
    }

    void severalCookiesGoBackTogether() {
        sandbox::Response reply = imReply(200, QString());
        // Two Set-Cookie fields (the sandbox writes header values as they are).
        reply.headers.insert("Set-Cookie", "sid=A1; Path=/\r\nSet-Cookie: lang=zh; HttpOnly");
        server().reply("/create_group", reply);
        server().reply("/friends", imReply(200, QJsonArray()));
        auto calls = std::make_shared<Calls>();
        AFHttpTool::createGroupWithName("群", nullptr, onSuccess(calls), onFailure(calls));
        f.settle();
        QCOMPARE(calls->successes, 1);
        // The pairs are joined in the order they came, without Path and HttpOnly, in the form a
        // Cookie header takes.
        QCOMPARE(core::SessionDefaults::userCookies(), QByteArray("sid=A1; lang=zh"));
        send(2, "friends");
        f.settle(2);
        QCOMPARE(server().lastRequest("/friends").header("cookie"), "sid=A1; lang=zh");
    }

    void aCookieArrivingForAnotherUserIsNotKept() {
        sandbox::Response reply = imReply(200, QString());
        reply.headers.insert("Set-Cookie", "sid=LAST-USERS");
        server().reply("/update_profile", reply);
        server().holdReplies("/update_profile");
        auto calls = std::make_shared<Calls>();
        AFHttpTool::updateName("名", nullptr, onSuccess(calls), onFailure(calls));
        // The reply is waiting on the server at this point, so the sign-out below falls between
        // request and reply.
        QTRY_COMPARE(server().heldCount("/update_profile"), 1);
        // Signed out (the sign-out cleared the cookie) before the reply came.
        core::Session::shared().userInfo = QJsonObject();
        QVERIFY(server().releaseHeld("/update_profile"));
        f.settle();
        // The caller still hears of the success; only the cookie is dropped, because the user it
        // was meant for is no longer signed in.
        QCOMPARE(calls->successes, 1);
        QVERIFY(core::SessionDefaults::userCookies().isEmpty());
    }

    void aReplyThatNeverComesFailsAfterSixtySeconds() {
        server().replyNever("/get_my_group");
        auto calls = send(2, "get_my_group");
        // The clock is moved only after the request has arrived, so the waiting time is that of a
        // request under way.
        QTRY_COMPARE(server().requestCount("/get_my_group"), 1);
        // No idle time-out of ten seconds: only the overall end.
        platform::Clock::advance(10000);
        QCOMPARE(calls->total(), 0);
        // Stops one millisecond short of the end: with sixty seconds, 10000 + 49999 = 59999. The
        // next step of 1 reaches it.
        platform::Clock::advance(AFHttpTool::kDeadlineMs - 10000 - 1);
        QCOMPARE(calls->total(), 0);
        platform::Clock::advance(1);
        QTRY_COMPARE(calls->failures, 1);
        QCOMPARE(calls->successes, 0);
        // A second full period must not bring another call: the failure is reported once.
        platform::Clock::advance(AFHttpTool::kDeadlineMs);
        QCOMPARE(calls->total(), 1);
    }

    // Once the receiver is deleted, neither the held reply nor the passing of the deadline may
    // call back. The counts belong to the test, not to the receiver, so they can still be read.
    void aGoneReceiverHearsNothing() {
        server().reply("/friends", imReply(200, QJsonArray()));
        server().holdReplies("/friends");
        auto* receiver = new QObject;
        auto calls = send(2, "friends", {}, receiver);
        QTRY_COMPARE(server().heldCount("/friends"), 1);
        delete receiver;
        server().releaseHeld("/friends");
        f.settle();
        platform::Clock::advance(AFHttpTool::kDeadlineMs);
        QCOMPARE(calls->total(), 0);
    }

    void requestsWaitForTheRestoredSession() {
        // With the gate closed the call is accepted but the request waits.
        core::RequestGate::close();
        server().reply("/friends", imReply(200, QJsonArray()));
        auto calls = send(2, "friends");
        // The launch reads the cookie from the secret store, then opens the gate.
        core::SessionDefaults::setUserCookies("sid=RESTORED");
        QCOMPARE(server().requestCount("/friends"), 0);
        core::RequestGate::open();
        f.settle();
        QCOMPARE(calls->successes, 1);
        // The cookie was set after the call was made, so finding it here shows that it is read
        // when the request leaves, not when the call is made.
        QCOMPARE(server().lastRequest("/friends").header("cookie"), "sid=RESTORED");
    }
};

BROKER_TEST_MAIN(TestIMRequests)
#include "tst_imrequests.moc"
