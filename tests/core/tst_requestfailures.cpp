// How a request that asks the service to act failed: refused by the service, never sent, or sent
// with no readable answer (the service may have acted), against the ways a real network fails.
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <functional>
#include <memory>

#include "core/ApiRequest.h"
#include "core/Envelope.h"
#include "core/Global.h"
#include "core/Session.h"
#include "platform/Clock.h"
#include "sandbox/lib/ReplyStream.h"
#include "sandbox/lib/Server.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"

using core::Global;
using core::RequestFailure;

namespace {

const QString kPath = QStringLiteral("/withdraw/apply");

struct Heard {
    int backs = 0;
    QList<RequestFailure> failures;
    QStringList messages;  // what getData's errorback heard for the same reply
};

// How the sandbox answers the request.
enum Setup {
    Reply,           // the scripted reply
    NothingListens,  // the connection is refused
    Dropped,         // closed after reading the request, before a byte of answer
    CutMidAnswer,    // the head announces a body that never comes whole
    Stalled,         // no answer until the client's time-out
};

QByteArray json(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

}  // namespace

class TestRequestFailures : public QObject {
    Q_OBJECT

private:
    testsupport::SandboxFixture m_sandbox;
    sandbox::Server& m_server = m_sandbox.server();

    std::shared_ptr<Heard> send() {
        auto heard = std::make_shared<Heard>();
        Global::submit(
            kPath, {{"money", "20000"}}, this, [heard](const QJsonValue&) { ++heard->backs; },
            [heard](const RequestFailure& failure) { heard->failures << failure; });
        return heard;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_sandbox.start()); }

    void init() { m_sandbox.resetSession("6F9619FF-8B86-D011-B42D-00C04FC964FF"); }

    void kinds_data() {
        QTest::addColumn<int>("setup");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");

        const QString net = core::kNetworkErrorText;
        const QString none = core::Envelope::kRefusalText;
        const int refused = int(RequestFailure::Kind::Refused);
        const int neverSent = int(RequestFailure::Kind::NeverSent);
        const int unknown = int(RequestFailure::Kind::Unknown);

        QTest::newRow("connection refused")
            << int(NothingListens) << 0 << QByteArray() << neverSent << net;
        QTest::newRow("closed after sending")
            << int(Dropped) << 0 << QByteArray() << unknown << net;
        QTest::newRow("closed in the middle of the answer")
            << int(CutMidAnswer) << 0 << QByteArray() << unknown << net;
        QTest::newRow("time-out") << int(Stalled) << 0 << QByteArray() << unknown << net;
        QTest::newRow("502 page") << int(Reply) << 502 << QByteArray("<html>Bad Gateway</html>")
                                  << unknown << net;
        QTest::newRow("500 with an envelope")
            << int(Reply) << 500 << json({{"code", 0}, {"data", QJsonObject{}}}) << unknown << net;
        QTest::newRow("200 that is not the envelope")
            << int(Reply) << 200 << QByteArray("<html>busy</html>") << unknown << net;
        QTest::newRow("200 empty") << int(Reply) << 200 << QByteArray() << unknown << net;
        QTest::newRow("refusal") << int(Reply) << 200 << json({{"code", 1}, {"msg", "余额不足"}})
                                 << refused << QStringLiteral("余额不足");
        QTest::newRow("refusal without msg")
            << int(Reply) << 200 << json({{"code", 1}}) << refused << none;
        QTest::newRow("refusal with an empty msg")
            << int(Reply) << 200 << json({{"code", 1}, {"msg", ""}}) << refused << none;
        QTest::newRow("refusal with a blank msg")
            << int(Reply) << 200 << json({{"code", 1}, {"msg", " \n"}}) << refused << none;
        QTest::newRow("refusal with msg null")
            << int(Reply) << 200 << QByteArray(R"({"code":1,"msg":null})") << refused << none;
        QTest::newRow("refusal with msg a list")
            << int(Reply) << 200 << QByteArray(R"({"code":1,"msg":["x"]})") << refused << none;
        QTest::newRow("refusal with msg a number")
            << int(Reply) << 200 << QByteArray(R"({"code":1,"msg":404})") << refused
            << QStringLiteral("404");
        // Without a whole code the reply tells nothing of what the service did.
        QTest::newRow("no code, no msg") << int(Reply) << 200 << QByteArray("{}") << unknown << net;
        QTest::newRow("data without code")
            << int(Reply) << 200 << QByteArray(R"({"data":{}})") << unknown << net;
        QTest::newRow("code null")
            << int(Reply) << 200 << QByteArray(R"({"code":null,"msg":"x"})") << unknown << net;
        QTest::newRow("code a word")
            << int(Reply) << 200 << QByteArray(R"({"code":"ok","msg":"x"})") << unknown << net;
        QTest::newRow("code with a fraction")
            << int(Reply) << 200 << QByteArray(R"({"code":1.5,"msg":"x"})") << unknown << net;
        QTest::newRow("code a numeric text")
            << int(Reply) << 200 << QByteArray(R"({"code":"7","msg":"x"})") << refused
            << QStringLiteral("x");
    }

    // The kind, and the message getData gives for the same reply: screens that do not ask for
    // the kind keep their texts, and no refusal reaches them without one.
    void kinds() {
        QFETCH(int, setup);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        QFETCH(QString, message);

        // Sets the sandbox up, lets request go, and waits until it has ended.
        auto run = [&](const std::function<void()>& request, const std::function<bool()>& ended) {
            std::shared_ptr<sandbox::ReplyStream> stream;
            switch (Setup(setup)) {
                case Reply:
                    m_server.reply(kPath, sandbox::Response::raw(body, "application/json", status));
                    break;
                case NothingListens: {
                    sandbox::Server gone;
                    QVERIFY(gone.start());
                    core::Session::shared().apiBaseURL = gone.baseUrl();
                    break;  // nothing listens on that port any more
                }
                case Dropped:
                    m_server.reply(kPath, sandbox::Response::drop());
                    break;
                case CutMidAnswer:
                    stream = m_server.replyStream(kPath, 100);
                    break;
                case Stalled:
                    m_server.replyNever(kPath);
                    break;
            }
            m_server.clearRequests();
            request();
            if (stream) {
                QTRY_VERIFY(stream->isConnected());
                stream->write(R"({"code":0,)");
                stream->finish();
            }
            if (Setup(setup) == Stalled) {
                QTRY_COMPARE(m_server.requestCount(kPath), 1);
                platform::Clock::advance(core::ApiRequest::kTimeoutMs);
            }
            QTRY_VERIFY(ended());
            // Nothing more arrives later, not even from the deadline.
            platform::Clock::advance(core::ApiRequest::kDeadlineMs);
            QCoreApplication::processEvents();
        };

        auto heard = std::make_shared<Heard>();
        run([&] { heard = send(); }, [&] { return !heard->failures.isEmpty(); });
        // However the connection ended, the service saw the request at most once: the network
        // stack did not write it again by itself.
        QCOMPARE(m_server.requestCount(kPath), Setup(setup) == NothingListens ? 0 : 1);
        QCOMPARE(heard->failures.size(), 1);
        QCOMPARE(heard->backs, 0);
        QCOMPARE(int(heard->failures.first().kind), kind);
        QCOMPARE(heard->failures.first().message, message);

        QStringList plain;
        run(
            [&] {
                Global::getData(
                    kPath, {}, this, [](const QJsonValue&) {},
                    [&plain](const QString& text) { plain << text; });
            },
            [&] { return !plain.isEmpty(); });
        QCOMPARE(plain, QStringList{message});
    }

    // A success is a success: no failure is heard, one request each time, each on a connection
    // of its own, which is not kept open after its answer.
    void successCallsBack() {
        sandbox::Server own;
        QVERIFY(own.start());
        core::Session::shared().apiBaseURL = own.baseUrl();
        own.replyEnvelope(kPath, 0, QJsonObject{});
        for (int i = 1; i <= 2; ++i) {
            auto heard = send();
            QTRY_COMPARE(heard->backs, 1);
            QVERIFY(heard->failures.isEmpty());
            QCOMPARE(own.requestCount(kPath), i);
        }
        QCOMPARE(own.lastRequest(kPath).method, QByteArray("GET"));
        QCOMPARE(own.lastRequest(kPath).queryValue("money"), QStringLiteral("20000"));
        QVERIFY(own.requests(kPath).at(0).connection != own.requests(kPath).at(1).connection);
        QTRY_COMPARE(own.openConnections(), 0);
    }
};

BROKER_TEST_MAIN(TestRequestFailures)
#include "tst_requestfailures.moc"
