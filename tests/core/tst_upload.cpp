/*
 * Drives the three photo upload calls against a sandbox server and checks the request as received,
 * the address picked from the reply, and the failure paths. uploadForm() starts an upload and
 * hands back a shared Result that the callbacks fill in later, so the tests wait with QTRY macros
 * before they judge it. Tests that expect a request set the server's reply before uploading. Time
 * limits are tested by advancing platform::Clock by hand instead of sleeping.
 */
#include <QBuffer>
#include <QImage>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <memory>

#include "core/ApiRequest.h"
#include "core/Global.h"
#include "core/PhotoUpload.h"
#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/Network.h"
#include "sandbox/lib/Server.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"

using core::PhotoUpload;
using core::Session;

namespace {

// Counts calls instead of keeping a flag, so a callback that runs twice, or a success followed by
// a failure, shows up in the totals.
struct Result {
    int successes = 0;
    int failures = 0;
    QString url;
    QJsonObject photo;
    int total() const { return successes + failures; }
};

// Gives the same pixels each time, so requestAsTheServiceReceivesIt() can encode a second copy and
// compare it byte for byte with the uploaded part.
QImage testImage() {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    return image;
}

}  // namespace

class TestUpload : public QObject {
    Q_OBJECT

private:
    testsupport::SandboxFixture m_sandbox;
    // Must stay below m_sandbox: members are initialised in declaration order, and this reference
    // is taken from it.
    sandbox::Server& m_server = m_sandbox.server();
    const QJsonObject m_urls{{"fileurl", "https://img.example.cn/f/1.jpg"},
                             {"thumburl", "https://img.example.cn/t/1.jpg"}};

    // Starts an upload and returns before its outcome is known. The callbacks hold the Result by
    // shared pointer, so one that runs after the calling test has returned still writes to live
    // memory. Any form other than thumb or back takes the photo form.
    std::shared_ptr<Result> uploadForm(const QString& form, const QImage& image,
                                       const QObject* receiver = nullptr) {
        auto result = std::make_shared<Result>();
        auto fail = [result] { ++result->failures; };
        auto gotUrl = [result](const QString& url) {
            ++result->successes;
            result->url = url;
        };
        const QObject* target = receiver ? receiver : this;
        if (form == "thumb") {
            PhotoUpload::uploadImg(image, target, gotUrl, fail);
        } else if (form == "back") {
            PhotoUpload::uploadImgBack(image, target, gotUrl, fail);
        } else {
            PhotoUpload::uploadImgKey(
                image, "idcard_front", target,
                [result](const QJsonObject& photo) {
                    ++result->successes;
                    result->photo = photo;
                    result->url = photo.value("url").toString();
                },
                fail);
        }
        return result;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_sandbox.start()); }

    void init() {
        m_sandbox.resetSession("ID-1");
        Session::shared().userHeaders = {{"appuserid", "88"}, {"appusertoken", "tok"}};
        Session::shared().currentCityCode = "310000";  // must not be sent with uploads
    }

    void forms_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("expectedUrl");
        // The reply is the same for each row and its two addresses differ, so a form that reads
        // the wrong field fails.
        QTest::newRow("avatar: thumburl") << "thumb"
                                          << "https://img.example.cn/t/1.jpg";
        QTest::newRow("verification: fileurl") << "back"
                                               << "https://img.example.cn/f/1.jpg";
        QTest::newRow("photo form: key and fileurl") << "key"
                                                     << "https://img.example.cn/f/1.jpg";
    }

    void forms() {
        QFETCH(QString, form);
        QFETCH(QString, expectedUrl);
        m_server.replyEnvelope(PhotoUpload::kPath, 0, m_urls);
        auto result = uploadForm(form, testImage());
        QTRY_COMPARE(result->successes, 1);
        QCOMPARE(result->failures, 0);
        QCOMPARE(result->url, expectedUrl);
        if (form == "key") {
            // The key comes from the call's own argument, as the reply built from m_urls has none.
            QCOMPARE(result->photo, (QJsonObject{{"key", "idcard_front"}, {"url", expectedUrl}}));
        }
    }

    void requestAsTheServiceReceivesIt() {
        m_server.replyEnvelope(PhotoUpload::kPath, 0, m_urls);
        auto result = uploadForm("key", testImage());
        QTRY_COMPARE(result->successes, 1);

        const sandbox::RecordedRequest request = m_server.lastRequest(PhotoUpload::kPath);
        QCOMPARE(request.method, QByteArray("POST"));
        QVERIFY(request.query.isEmpty());
        QVERIFY(request.header("content-type").startsWith("multipart/form-data"));
        // With one part and an empty query, the photo's key idcard_front travels in neither; only
        // the file is sent as form data.
        QCOMPARE(request.parts.size(), 1);
        const sandbox::MultipartPart& part = request.parts.first();
        QCOMPARE(part.name, QByteArray("upfile"));
        QCOMPARE(part.fileName, QByteArray("image.jpg"));
        QCOMPARE(part.contentType, QByteArray("image/jpeg"));
        const QImage decoded = QImage::fromData(part.data, "JPEG");
        QVERIFY(!decoded.isNull());
        QCOMPARE(decoded.size(), QSize(64, 48));
        QCOMPARE(part.data, PhotoUpload::jpegData(testImage()));

        for (const char* field :
             {"deviceagent", "devicetype", "deviceid", "appversion", "appchannel", "appid"}) {
            QVERIFY2(request.hasHeader(field), field);
        }
        QCOMPARE(request.header("deviceid"), QByteArray("ID-1"));
        QCOMPARE(request.header("appuserid"), QByteArray("88"));
        QCOMPARE(request.header("appusertoken"), QByteArray("tok"));
        QVERIFY(!request.hasHeader("citycode"));
    }

    void jpegQualityIsSeventy() {
        // A noisy image makes the size depend on the quality.
        QImage image(120, 120, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // For example, pixel (10, 3) gets red 403 % 256 = 147, green 30 and blue 10 ^ 3 =
                // 9, and the next pixel in the row already has red 184.
                image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) % 256));
            }
        }
        QByteArray at70;
        QBuffer buffer(&at70);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "JPEG", 70));
        // The reference is encoded in the same run, so the comparison does not depend on the bytes
        // a particular JPEG library produces.
        QCOMPARE(PhotoUpload::jpegData(image), at70);
    }

    void failures_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The rows about the code and the HTTP 500 row carry an address the form could use, so the
        // code or the status alone must cause the failure.
        QTest::newRow("refused with an address")
            << "key" << 200 << QByteArray(R"({"code":1,"msg":"too big","data":{"fileurl":"u"}})");
        QTest::newRow("session code is just a failure")
            << "key" << 200 << QByteArray(R"({"code":-1,"data":{"fileurl":"u"}})");
        QTest::newRow("missing code") << "key" << 200 << QByteArray(R"({"data":{"fileurl":"u"}})");
        QTest::newRow("code as text that is no number")
            << "key" << 200 << QByteArray(R"({"code":"0k","data":{"fileurl":"u"}})");
        // Neither address stands in for the other: this row has only fileurl, and the photo form's
        // row below only thumburl.
        QTest::newRow("avatar without thumburl")
            << "thumb" << 200 << QByteArray(R"({"code":0,"data":{"fileurl":"u"}})");
        QTest::newRow("form without fileurl")
            << "key" << 200 << QByteArray(R"({"code":0,"data":{"thumburl":"u"}})");
        QTest::newRow("verification with empty fileurl")
            << "back" << 200 << QByteArray(R"({"code":0,"data":{"fileurl":""}})");
        QTest::newRow("fileurl not text")
            << "back" << 200 << QByteArray(R"({"code":0,"data":{"fileurl":12}})");
        QTest::newRow("data is a list") << "key" << 200 << QByteArray(R"({"code":0,"data":[]})");
        QTest::newRow("no data") << "key" << 200 << QByteArray(R"({"code":0})");
        QTest::newRow("not JSON") << "key" << 200 << QByteArray("<html/>");
        QTest::newRow("JSON array") << "key" << 200 << QByteArray("[]");
        QTest::newRow("HTTP 500") << "key" << 500
                                  << QByteArray(R"({"code":0,"data":{"fileurl":"u"}})");
        QTest::newRow("HTTP 413") << "thumb" << 413 << QByteArray();
    }

    // The service's one envelope reader takes a code sent as text.
    void codeAsTextIsRead() {
        // Sent as raw text so that the code stays a JSON string. "0" counts as success here, while
        // "0k" in failures_data() fails.
        m_server.reply(
            PhotoUpload::kPath,
            sandbox::Response::raw(R"({"code":"0","data":{"fileurl":"u"}})", "application/json"));
        auto result = uploadForm("key", testImage());
        QTRY_COMPARE(result->successes, 1);
        QCOMPARE(result->url, QString("u"));
    }

    void failures() {
        QFETCH(QString, form);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_server.reply(PhotoUpload::kPath,
                       sandbox::Response::raw(body, "application/json", status));
        QSignalSpy finished(platform::Network::freshConnectionManager(),
                            &QNetworkAccessManager::finished);
        auto result = uploadForm(form, testImage());
        QTRY_COMPARE(result->failures, 1);
        QTRY_COMPARE(finished.count(), 1);
        // Goes well past the ten-second limit: a timeout still armed after the failure would
        // report a second one.
        platform::Clock::advance(30000);
        QCOMPARE(result->successes, 0);
        QCOMPARE(result->failures, 1);
        // Even the row with code -1 must not end the session.
        QCOMPARE(m_sandbox.sessionEnded(), 0);
    }

    void stalledUploadFailsAfterTenSeconds() {
        m_server.replyNever(PhotoUpload::kPath);
        auto result = uploadForm("key", testImage());
        // The request has to be under way before the clock moves, or the time could be advanced
        // with no limit running yet.
        QTRY_COMPARE(m_server.requestCount(PhotoUpload::kPath), 1);
        // Pins the limit from both sides: nothing at 9999 ms, failure at 9999 + 1 = 10000 ms.
        platform::Clock::advance(9999);
        QCOMPARE(result->total(), 0);
        platform::Clock::advance(1);
        QTRY_COMPARE(result->failures, 1);
        platform::Clock::advance(30000);
        QCOMPARE(result->total(), 1);
    }

    void imageThatCannotBeEncodedFailsWithoutARequest() {
        // A null image gives the encoder nothing to write. The failure arrives through the event
        // loop, which QTRY_COMPARE runs.
        auto result = uploadForm("key", QImage());
        QCOMPARE(result->total(), 0);  // never synchronously
        QTRY_COMPARE(result->failures, 1);
        QCOMPARE(m_server.requestCount(PhotoUpload::kPath), 0);
    }

    // The upload goes with its receiver: one that dies while its photo is being encoded (off
    // the GUI thread) sends nothing; one that dies while the request runs aborts the transfer;
    // nothing is called either way.
    void deadReceiversUploadIsAborted_data() {
        QTest::addColumn<bool>("whileEncoding");
        QTest::newRow("while the photo is encoded") << true;
        QTest::newRow("while the request runs") << false;
    }

    void deadReceiversUploadIsAborted() {
        QFETCH(bool, whileEncoding);
        m_server.replyEnvelope(PhotoUpload::kPath, 0, m_urls);
        m_server.holdReplies(PhotoUpload::kPath);
        QObject watcher;
        QList<QNetworkReply::NetworkError> errors;
        // The connection ends with watcher when the test returns, so the lambda, which holds
        // errors by reference, is not called in a later test.
        connect(platform::Network::freshConnectionManager(), &QNetworkAccessManager::finished,
                &watcher, [&errors](QNetworkReply* reply) { errors << reply->error(); });
        auto* screen = new QObject;
        auto result = uploadForm("key", testImage(), screen);
        // The encoding counts as a request in flight: no loading view looks forgotten meanwhile.
        QVERIFY(core::ApiRequest::inFlight() > 0);
        // In the encoding case nothing runs the event loop between the upload and the delete, so a
        // result queued for this thread has not been handled yet.
        if (!whileEncoding) {
            QTRY_COMPARE(m_server.heldCount(PhotoUpload::kPath), 1);
        }
        delete screen;
        if (whileEncoding) {
            // The worker must be finished and its queued result delivered before a count of zero
            // requests means anything.
            QTRY_COMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
            QCoreApplication::processEvents();
            QCOMPARE(m_server.requestCount(PhotoUpload::kPath), 0);
            QVERIFY(errors.isEmpty());
        } else {
            QTRY_COMPARE(errors.size(), 1);
            QCOMPARE(errors.first(), QNetworkReply::OperationCanceledError);
        }
        QTRY_COMPARE(core::ApiRequest::inFlight(), 0);
        // Any reply still held is let go and the clock is run past the limit, so a callback that
        // was merely delayed would show up in the total.
        m_server.holdReplies(PhotoUpload::kPath, false);
        while (m_server.releaseHeld(PhotoUpload::kPath)) {
        }
        QCoreApplication::processEvents();
        platform::Clock::advance(30000);
        QCOMPARE(result->total(), 0);
    }
};

BROKER_TEST_MAIN(TestUpload)
#include "tst_upload.moc"
