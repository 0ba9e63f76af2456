#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "core/ApiRequest.h"
#include "core/Global.h"
#include "platform/AlertView.h"
#include "platform/Clock.h"
#include "platform/Network.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "sandbox/lib/Server.h"
#include "support/SandboxFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/FormRequest.h"
#include "ui/Loding.h"

using platform::AlertView;
using platform::Clock;
using ui::FormRequest;

namespace {

const QString kPath = QStringLiteral("/form/submit");
// An acting path: it goes out once, so a lost answer stays lost.
const QString kActPath = QStringLiteral("/shuai2/publish");
const QString kReadPath = QStringLiteral("/form/state");
const QString kLostText = QStringLiteral(
    "未能收到提交结果，这次提交可能已经生效。请先到记录中查看，确认没有后再重新提交。");

// A form with one submit button, built the way a screen uses the kit: the busy check first,
// then the send; the callbacks write down what they heard.
class FormScreen : public platform::ViewController {
public:
    FormRequest request;
    QPushButton* submit = nullptr;
    QStringList heard;
    bool whole = false;
    bool acting = false;   // sends through submit, reading kReadPath again after a lost answer
    bool readEnds = true;  // that read reports its end
    FormRequest::Failure failure = FormRequest::Failure::Alert;

    FormScreen() {
        setObjectName(QStringLiteral("FormScreen"));
        submit = new QPushButton(QStringLiteral("提交"), this);
        submit->setObjectName(QStringLiteral("submit"));
        submit->setGeometry(20, 100, 200, 50);
        connect(submit, &QPushButton::clicked, this, [this] { send(); });
    }

    void send() {
        if (request.isBusy()) {
            heard << QStringLiteral("busy");
            return;
        }
        const auto fail = [this](const QString& message) { heard << "error:" + message; };
        if (acting) {
            FormRequest::Lost lost(kLostText);
            lost.readAgain = [this](const FormRequest::ReadDone& done) {
                if (!readEnds) {
                    return;
                }
                core::Global::getData(
                    kReadPath, {}, this, [done](const QJsonValue&) { done(); },
                    [done](const QString&) { done.failed(); });
            };
            request.submit(
                kActPath, {{QStringLiteral("n"), QStringLiteral("1")}},
                [this](const QJsonValue& data) {
                    heard << "data:" + data.toObject().value("id").toString();
                },
                lost);
        } else if (whole) {
            request.getHttpRequest(
                kPath, {{QStringLiteral("n"), QStringLiteral("1")}},
                [this](const QJsonValue& reply) {
                    heard << "reply:" + QString::number(reply.toObject().value("code").toInt());
                },
                fail, failure);
        } else {
            request.getData(
                kPath, {{QStringLiteral("n"), QStringLiteral("1")}},
                [this](const QJsonValue& data) {
                    heard << "data:" + data.toObject().value("id").toString();
                },
                fail, failure);
        }
    }
};

}  // namespace

class TestFormRequest : public QObject {
    Q_OBJECT

private:
    testsupport::SandboxFixture m_sandbox;
    sandbox::Server& m_server = m_sandbox.server();
    platform::Window* m_window = nullptr;
    QPointer<FormScreen> m_screen;

    bool overlayShown() const {
        const QList<QWidget*> loading = m_window->overlays(platform::OverlayKind::Loading);
        return loading.size() == 1 && ui::isEALoading(loading.first());
    }
    bool overlaysClear() const {
        return m_window->overlays(platform::OverlayKind::Loading).isEmpty();
    }
    static AlertView* topAlert() {
        const QList<AlertView*> alerts = AlertView::visibleAlerts();
        return alerts.isEmpty() ? nullptr : alerts.last();
    }
    // A key on the alert on top, once it has come in (it takes none before).
    void keyOnAlert(Qt::Key key) {
        testsupport::ScreenFixture::waitForArrival(topAlert());
        QTest::keyClick(m_window->windowHandle(), key);
    }
    // A finger on the button: through the window, so whatever covers the button takes it.
    void tapSubmit() {
        const QPoint at = m_screen->submit->mapTo(m_window, m_screen->submit->rect().center());
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, at);
    }
    // Waits until a request sent now has come back: any request sent before it has arrived too.
    static void settleRequests() { testsupport::settleRequests(); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_sandbox.start()); }

    void init() {
        m_sandbox.resetSession("6F9619FF-8B86-D011-B42D-00C04FC964FF");
        m_window = testsupport::openTestWindow();
        m_screen = new FormScreen;
        m_window->setRootViewController(m_screen);
    }

    void cleanup() {
        for (AlertView* alert : AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(-1, false);
        }
        testsupport::closeTestWindow(m_window);
        m_server.removeHandler(kPath);
        m_server.removeHandler(kActPath);
        m_server.removeHandler(kReadPath);
        m_server.holdReplies(kReadPath, false);
    }

    // While the request is in flight the overlay covers the window and holds the keyboard: a
    // second tap lands on it and a key press for the button goes nowhere. Nothing is sent.
    void oneSubmitAtATime() {
        m_server.replyNever(kPath);
        tapSubmit();
        QCOMPARE(m_screen->heard, QStringList());
        QVERIFY(m_screen->request.isBusy());
        QVERIFY(overlayShown());
        QTRY_COMPARE(m_server.requestCount(kPath), 1);

        tapSubmit();
        QTest::keyClick(m_screen->submit, Qt::Key_Space);
        QCOMPARE(m_screen->heard, QStringList());
        QVERIFY(!m_screen->request.getData(kPath, {}, {}));  // the form itself refuses too
        settleRequests();
        QCOMPARE(m_server.requestCount(kPath), 1);

        // The 10-second time-out: the failure alert, the overlay gone, the form free again.
        Clock::advance(core::ApiRequest::kTimeoutMs);
        QTRY_VERIFY(topAlert());
        QCOMPARE(topAlert()->title(), QString("提示"));
        QCOMPARE(topAlert()->message(), core::kNetworkErrorText);
        QCOMPARE(topAlert()->numberOfButtons(), 1);
        QCOMPARE(topAlert()->buttonTitleAtIndex(0), QString("确定"));
        QVERIFY(overlaysClear());
        QVERIFY(!m_screen->request.isBusy());
        QCOMPARE(m_screen->heard.last(), "error:" + core::kNetworkErrorText);
        topAlert()->dismissWithClickedButtonIndex(0, false);

        m_server.replyEnvelope(kPath, 0, QJsonObject{{"id", "7"}});
        tapSubmit();
        QTRY_COMPARE(m_screen->heard.last(), QString("data:7"));
        QCOMPARE(m_server.requestCount(kPath), 2);
    }

    void everyEndTakesTheOverlayAway_data() {
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("heard");  // what the callbacks heard; empty for nothing
        QTest::addColumn<QString>("alert");  // the failure alert's message; empty for none
        QTest::addColumn<int>("sessionEnds");

        const QString net = core::kNetworkErrorText;
        QTest::newRow("data") << false << false << 200
                              << QByteArray(R"({"code":0,"data":{"id":"9"}})") << "data:9"
                              << "" << 0;
        QTest::newRow("refusal") << false << false << 200
                                 << QByteArray(R"({"code":3,"msg":"已提交过"})") << "error:已提交过"
                                 << "已提交过" << 0;
        QTest::newRow("quiet refusal")
            << false << true << 200 << QByteArray(R"({"code":3,"msg":"已提交过"})")
            << "error:已提交过"
            << "" << 0;
        QTest::newRow("HTTP 500") << false << false << 500 << QByteArray("{}") << "error:" + net
                                  << net << 0;
        QTest::newRow("not JSON") << false << false << 200 << QByteArray("<html>") << "error:" + net
                                  << net << 0;
        QTest::newRow("session ends") << false << false << 200 << QByteArray(R"({"code":-2})") << ""
                                      << "" << 1;
        QTest::newRow("whole reply, any code")
            << true << false << 200 << QByteArray(R"({"code":-10000})") << "reply:-10000"
            << "" << 0;
        QTest::newRow("whole reply, session code not read")
            << true << false << 200 << QByteArray(R"({"code":-2})") << "reply:-2"
            << "" << 0;
        QTest::newRow("whole reply, transport failure")
            << true << false << 502 << QByteArray("down") << "" << net << 0;
        QTest::newRow("whole reply, quiet failure")
            << true << true << 502 << QByteArray("down") << ""
            << "" << 0;
    }

    void everyEndTakesTheOverlayAway() {
        QFETCH(bool, whole);
        QFETCH(bool, quiet);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, heard);
        QFETCH(QString, alert);
        QFETCH(int, sessionEnds);

        m_server.reply(kPath, sandbox::Response::raw(body, "application/json", status));
        m_screen->whole = whole;
        m_screen->failure = quiet ? FormRequest::Failure::Quiet : FormRequest::Failure::Alert;
        tapSubmit();
        QVERIFY(overlayShown());
        QTRY_VERIFY(!m_screen->request.isBusy());
        QVERIFY(overlaysClear());
        if (whole && status != 200) {
            // The transport's own text, for the screen's log; the person reads the alert.
            QCOMPARE(m_screen->heard.size(), 1);
            QVERIFY(m_screen->heard.first().startsWith("error:"));
        } else {
            QCOMPARE(m_screen->heard.join(','), heard);
        }
        QCOMPARE(topAlert() ? topAlert()->message() : QString(), alert);
        QCOMPARE(m_sandbox.sessionEnded(), sessionEnds);
        QCOMPARE(m_server.lastRequest(kPath).queryValue("n"), QString("1"));
    }

    // Sign-out takes the overlays away while the service works on the request: that attempt is
    // given up, its reply is dropped although it says success, and the form can send again.
    void signOutDropsTheReply() {
        int served = 0;
        m_server.setHandler(kPath, [this, &served](const sandbox::RecordedRequest&) {
            if (++served == 1) {
                m_window->removeOverlays(platform::OverlayKind::Loading |
                                         platform::OverlayKind::Blocker);
            }
            return sandbox::Response::envelope(0, QJsonObject{{"id", QString::number(served)}});
        });
        tapSubmit();
        QTRY_COMPARE(served, 1);
        QVERIFY(!m_screen->request.isBusy());
        settleRequests();
        QCOMPARE(m_screen->heard, QStringList());
        QVERIFY(!topAlert());

        tapSubmit();
        QTRY_COMPARE(m_screen->heard, QStringList{"data:2"});
        QVERIFY(overlaysClear());
    }

    // The screen closes while its request runs: the transfer is aborted, nothing is called on
    // the screen, and its overlay goes with it.
    void closedScreenAbortsItsRequest() {
        QObject watcher;
        QList<QNetworkReply::NetworkError> errors;
        connect(platform::Network::manager(), &QNetworkAccessManager::finished, &watcher,
                [&errors](QNetworkReply* reply) { errors << reply->error(); });
        m_server.setHandler(kPath, [this](const sandbox::RecordedRequest&) {
            delete m_screen.data();
            return sandbox::Response::envelope(0, QJsonObject{{"id", "1"}});
        });
        tapSubmit();
        QTRY_COMPARE(errors.size(), 1);
        QVERIFY(!m_screen);
        QCOMPARE(errors.first(), QNetworkReply::OperationCanceledError);
        QVERIFY(overlaysClear());
        QVERIFY(!topAlert());
    }

    // An acting request's answer is lost: the alert says it may have been done and the state
    // is read again under the overlay. Only a read that shows the state lets the next press act
    // by itself. A read that fails or never ends says, after the lost alert, that the state
    // could not be checked; then a press asks first, and only "确定" sends.
    void aLostAnswerStaysUnknownUntilAReadShowsIt_data() {
        QTest::addColumn<QString>("read");
        QTest::newRow("the read shows the state") << "shown";
        QTest::newRow("the read fails") << "502";
        QTest::newRow("the read never reports") << "silent";
    }
    void aLostAnswerStaysUnknownUntilAReadShowsIt() {
        QFETCH(QString, read);
        m_screen->acting = true;
        m_screen->readEnds = read != QLatin1String("silent");
        m_server.replyEnvelope(kActPath, 0, QJsonObject{{"id", "1"}});
        m_server.spoilNextReply(kActPath,
                                [](const sandbox::Response&) { return sandbox::Response::drop(); });
        m_server.replyEnvelope(kReadPath, 0, QJsonObject{});
        m_server.holdReplies(kReadPath);
        tapSubmit();
        QTRY_VERIFY(topAlert());
        QCOMPARE(topAlert()->message(), kLostText);
        // The read runs under the overlay, the alert over both.
        QVERIFY(overlayShown());
        QVERIFY(m_screen->request.isBusy());
        QVERIFY(m_screen->request.isUnknown());
        if (read == QLatin1String("silent")) {
            Clock::advance(FormRequest::kReadAgainMs);
        } else {
            QTRY_COMPARE(m_server.heldCount(kReadPath), 1);
            if (read == QLatin1String("502")) {
                m_server.reply(kReadPath, sandbox::Response::raw("down", "text/plain", 502));
            }
            QVERIFY(m_server.releaseHeld(kReadPath));
        }
        QTRY_VERIFY(!m_screen->request.isBusy());
        QVERIFY(overlaysClear());
        // Nothing covers the lost alert; what follows comes once it is read.
        QCOMPARE(AlertView::visibleAlerts().size(), 1);
        keyOnAlert(Qt::Key_Return);
        QTRY_VERIFY(topAlert() == nullptr || topAlert()->message() != kLostText);
        if (read == QLatin1String("shown")) {
            QVERIFY(!topAlert());
            QVERIFY(!m_screen->request.isUnknown());
            tapSubmit();
            QTRY_COMPARE(m_screen->heard, QStringList{"data:1"});
            QCOMPARE(m_server.requestCount(kActPath), 2);
            return;
        }
        QVERIFY(topAlert());
        QCOMPARE(topAlert()->message(),
                 QStringLiteral("未能查到最新状态，这次提交可能已经生效。请先到记录中查看，"
                                "确认没有后再重新提交。"));
        keyOnAlert(Qt::Key_Return);
        QTRY_VERIFY(!topAlert());
        QVERIFY(m_screen->request.isUnknown());

        // Each press asks; Return keeps the safe answer.
        for (const Qt::Key answer : {Qt::Key_Return, Qt::Key_Escape}) {
            tapSubmit();
            QVERIFY(topAlert());
            QCOMPARE(topAlert()->message(),
                     QStringLiteral("这次提交可能已经生效，确定仍要继续吗？"));
            QCOMPARE(topAlert()->buttonTitleAtIndex(0), QStringLiteral("取消"));
            QCOMPARE(topAlert()->buttonTitleAtIndex(1), QStringLiteral("确定"));
            keyOnAlert(answer);
            QTRY_VERIFY(!topAlert());
            settleRequests();
            QCOMPARE(m_server.requestCount(kActPath), 1);
        }
        tapSubmit();
        QVERIFY(topAlert());
        topAlert()->buttonAt(1)->click();
        QTRY_COMPARE(m_screen->heard, QStringList{"data:1"});
        QCOMPARE(m_server.requestCount(kActPath), 2);
        // Answered: the next press acts by itself.
        QVERIFY(!m_screen->request.isUnknown());
        tapSubmit();
        QTRY_COMPARE(m_server.requestCount(kActPath), 3);
    }

    void cancelGivesUpTheAttempt() {
        m_server.replyEnvelope(kPath, 0, QJsonObject{{"id", "1"}});
        tapSubmit();
        QVERIFY(m_screen->request.isBusy());
        m_screen->request.cancel();
        QVERIFY(!m_screen->request.isBusy());
        QVERIFY(overlaysClear());
        settleRequests();
        QCOMPARE(m_screen->heard, QStringList());
        QVERIFY(!topAlert());
    }
};

BROKER_TEST_MAIN(TestFormRequest)
#include "tst_formrequest.moc"
