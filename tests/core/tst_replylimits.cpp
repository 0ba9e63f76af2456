// Replies that never end or never stop growing: the overall deadline and the size cap of the
// request road, against replies the sandbox writes bit by bit.
#include <QJsonObject>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "core/ApiRequest.h"
#include "core/Global.h"
#include "platform/Clock.h"
#include "platform/Network.h"
#include "sandbox/lib/ReplyStream.h"
#include "sandbox/lib/Server.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"

using core::ApiRequest;
using core::Global;

namespace {

struct Outcome {
    int backs = 0;
    int errors = 0;
    QJsonValue data;
    QString message;
    int total() const { return backs + errors; }
};

// An envelope padded with blanks (still JSON) to exactly size bytes.
QByteArray paddedEnvelope(qint64 size) {
    QByteArray body = R"({"code":0,"data":{"list":[]}})";
    body.append(QByteArray(size - body.size(), ' '));
    return body;
}

}  // namespace

class TestReplyLimits : public QObject {
    Q_OBJECT

private:
    testsupport::SandboxFixture m_sandbox;
    sandbox::Server& m_server = m_sandbox.server();

    std::shared_ptr<Outcome> getData(const QString& path) {
        auto outcome = std::make_shared<Outcome>();
        Global::getData(
            path, {}, this,
            [outcome](const QJsonValue& data) {
                ++outcome->backs;
                outcome->data = data;
            },
            [outcome](const QString& message) {
                ++outcome->errors;
                outcome->message = message;
            });
        return outcome;
    }

    // The client's reply in flight (a manager owns it until it is done), on either road.
    static QNetworkReply* replyInFlight() {
        for (QNetworkAccessManager* manager :
             {platform::Network::manager(), platform::Network::freshConnectionManager()}) {
            for (QNetworkReply* reply : manager->findChildren<QNetworkReply*>()) {
                if (!reply->isFinished()) {
                    return reply;
                }
            }
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_sandbox.start()); }

    void init() { m_sandbox.resetSession("6F9619FF-8B86-D011-B42D-00C04FC964FF"); }

    // One byte a second keeps the idle time-out from firing, but not the deadline: after 60
    // seconds the request fails with the network text, and the connection is dropped.
    void tricklingReplyMeetsTheDeadline() {
        auto stream = m_server.replyStream("/sms2/login");
        auto outcome = getData("/sms2/login");
        QTRY_VERIFY(stream->isConnected());
        QNetworkReply* reply = nullptr;
        QTRY_VERIFY((reply = replyInFlight()) != nullptr);
        QPointer<QNetworkReply> watched(reply);

        const QByteArray body = paddedEnvelope(200);
        for (int second = 0; second < 59; ++second) {
            QVERIFY(stream->write(body.mid(second, 1)));
            QTRY_COMPARE(watched->bytesAvailable(), qint64(second + 1));
            platform::Clock::advance(1000);
            QVERIFY2(outcome->total() == 0,
                     qPrintable(QString("second %1: %2").arg(second).arg(outcome->message)));
        }
        platform::Clock::advance(999);
        QCOMPARE(outcome->total(), 0);
        platform::Clock::advance(1);
        QTRY_COMPARE(outcome->errors, 1);
        QCOMPARE(outcome->backs, 0);
        QCOMPARE(outcome->message, core::kNetworkErrorText);
        QTRY_VERIFY(!stream->isConnected());

        // Nothing more arrives later.
        platform::Clock::advance(ApiRequest::kDeadlineMs);
        QCOMPARE(outcome->total(), 1);
    }

    // A reply that ends before the deadline is read as usual, however slowly it came.
    void slowReplyWithinTheDeadlineIsRead() {
        auto stream = m_server.replyStream("/product2/list");
        auto outcome = getData("/product2/list");
        QTRY_VERIFY(stream->isConnected());
        QNetworkReply* reply = nullptr;
        QTRY_VERIFY((reply = replyInFlight()) != nullptr);
        QPointer<QNetworkReply> watched(reply);

        const QByteArray body = R"({"code":0,"data":{"list":[]}})";
        for (qsizetype i = 0; i < body.size(); ++i) {
            QVERIFY(stream->write(body.mid(i, 1)));
            QTRY_COMPARE(watched->bytesAvailable(), qint64(i + 1));
            platform::Clock::advance(2000);  // 58 seconds in all
            QCOMPARE(outcome->total(), 0);
        }
        stream->finish();
        QTRY_COMPARE(outcome->backs, 1);
        QCOMPARE(outcome->data.toObject().value("list").isArray(), true);
        QCOMPARE(outcome->errors, 0);
    }

    // A 300 MB announcement is refused as soon as the head arrives: no virtual time passes,
    // nothing of the body is waited for, and the client drops the connection.
    void announcedOversizeIsRefusedAtOnce() {
        auto stream = m_server.replyStream("/sms2/login", 300LL * 1024 * 1024);
        auto outcome = getData("/sms2/login");
        QTRY_VERIFY(stream->wasRequested());
        QTRY_COMPARE(outcome->errors, 1);
        QCOMPARE(outcome->message, core::kNetworkErrorText);
        QCOMPARE(outcome->backs, 0);
        QTRY_VERIFY(!stream->isConnected());
        QCOMPARE(stream->bytesWritten(), qint64(0));
    }

    // Without a length the body is counted as it comes: past the cap the client stops reading
    // and closes the connection, though the service never ends the reply.
    void streamedOversizeIsCutOff() {
        auto stream = m_server.replyStream("/sms2/login");
        auto outcome = getData("/sms2/login");
        QTRY_VERIFY(stream->isConnected());
        QNetworkReply* reply = nullptr;
        QTRY_VERIFY((reply = replyInFlight()) != nullptr);
        QPointer<QNetworkReply> watched(reply);

        const QByteArray chunk(512 * 1024, ' ');
        qint64 body = 0;
        QVERIFY(stream->write("{\"code\":0,\"data\":\""));
        body += 18;
        QTRY_COMPARE(watched->bytesAvailable(), body);
        // Bit by bit, each waited for: the client reads on while it is under the cap.
        while (watched && !watched->isFinished()) {
            QVERIFY(body <= ApiRequest::kMaxReplyBytes);
            QVERIFY(stream->write(chunk));
            body += chunk.size();
            QTRY_VERIFY(!watched || watched->isFinished() || watched->bytesAvailable() == body);
        }
        QVERIFY(body > ApiRequest::kMaxReplyBytes);
        QTRY_COMPARE(outcome->errors, 1);
        QCOMPARE(outcome->message, core::kNetworkErrorText);
        QCOMPARE(outcome->backs, 0);
        // The client closed the connection; the service never ended the reply.
        QTRY_VERIFY(!stream->isConnected());
    }

    // Whole replies of exactly the cap pass; one byte more is a transport failure.
    void sizeCap_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("1 KiB") << qint64(1024) << true;
        QTest::newRow("exactly the cap") << ApiRequest::kMaxReplyBytes << true;
        QTest::newRow("one byte over") << ApiRequest::kMaxReplyBytes + 1 << false;
        QTest::newRow("5 MiB") << qint64(5 * 1024 * 1024) << false;
    }

    void sizeCap() {
        QFETCH(qint64, size);
        QFETCH(bool, accepted);
        m_server.reply("/product2/list",
                       sandbox::Response::raw(paddedEnvelope(size), "application/json"));
        auto outcome = getData("/product2/list");
        QTRY_COMPARE_WITH_TIMEOUT(outcome->total(), 1, 20000);
        QCOMPARE(outcome->backs, accepted ? 1 : 0);
        QCOMPARE(outcome->errors, accepted ? 0 : 1);
        if (!accepted) {
            QCOMPARE(outcome->message, core::kNetworkErrorText);
        }
    }

    // A reply that has failed already (a 502 page here) is on its way to its end: nothing cuts
    // it on top, neither a time-out nor its owner going away meanwhile, which would report a
    // second error (Qt warns "QNetworkReplyImplPrivate::error: ... must only be called once").
    void failedReplyIsNotCutAgain_data() {
        QTest::addColumn<bool>("ownerGoes");
        QTest::newRow("time-out") << false;
        QTest::newRow("owner gone") << true;
    }
    void failedReplyIsNotCutAgain() {
        QFETCH(bool, ownerGoes);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("must only be called once")));
        const QString path = QStringLiteral("/quick2/getproducttype");
        m_server.reply(path, sandbox::Response::raw(QByteArray(100000, 'x'), "text/html", 502));
        m_server.holdReplies(path);
        auto owner = std::make_unique<QObject>();
        auto outcome = std::make_shared<Outcome>();
        Global::getData(
            path, {}, owner.get(), [outcome](const QJsonValue&) { ++outcome->backs; },
            [outcome](const QString& message) {
                ++outcome->errors;
                outcome->message = message;
            });
        QTRY_COMPARE(m_server.heldCount(path), 1);
        QNetworkReply* reply = replyInFlight();
        QVERIFY(reply);
        bool failed = false;
        connect(reply, &QNetworkReply::errorOccurred, this, [&] {
            failed = true;
            if (ownerGoes) {
                owner.reset();
            } else {
                platform::Clock::advance(ApiRequest::kDeadlineMs);
            }
        });
        m_server.holdReplies(path, false);
        QVERIFY(m_server.releaseHeld(path));
        QTRY_VERIFY(failed);
        QTRY_VERIFY(!replyInFlight());
        QCoreApplication::processEvents();
        QCOMPARE(outcome->backs, 0);
        QCOMPARE(outcome->errors, ownerGoes ? 0 : 1);
        m_server.removeHandler(path);
    }

    // The raw reply of getHttpRequest has the same cap.
    void wholeReplyHasTheCapToo() {
        m_server.reply("/open/login",
                       sandbox::Response::raw(paddedEnvelope(ApiRequest::kMaxReplyBytes + 100),
                                              "application/json"));
        int backs = 0;
        QString error;
        Global::getHttpRequest(
            "/open/login", {}, this, [&backs](const QJsonValue&) { ++backs; },
            [&error](const QString& message) { error = message; });
        QTRY_VERIFY(!error.isEmpty());
        QCOMPARE(backs, 0);
    }
};

BROKER_TEST_MAIN(TestReplyLimits)
#include "tst_replylimits.moc"
