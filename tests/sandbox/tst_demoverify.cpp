// The demo service's verifications: the consultant application, the verification states and the
// demo page's reviewer, over real HTTP.
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTest>
#include <memory>

#include "core/Global.h"
#include "core/Session.h"
#include "sandbox/HttpHelpers.h"
#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoReviewDesk.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/Server.h"
#include "support/TestEnvironment.h"

using core::Global;
using core::Session;
using sandbox::DemoAccounts;
using namespace sandboxtest;

namespace {

// Result of one request: done tells that a callback ran, ok which one. The callbacks fill it by
// position, so the field order must match their initializer lists.
struct Outcome {
    bool done = false;
    bool ok = false;
    QJsonObject data;
    QString message;
};

}  // namespace

// Each test starts signed in as the new user, whose consultant state is "1". Applications go
// through the app's network code, decisions through plain requests to the review desk, and results
// are read from the accounts.
class TestDemoVerify : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<sandbox::Server> m_server;
    std::unique_ptr<sandbox::DemoService> m_demo;
    // Works on the accounts owned by m_demo through a raw pointer, so it is created after the
    // service and destroyed before it.
    std::unique_ptr<sandbox::DemoReviewDesk> m_desk;
    QNetworkAccessManager m_nam;
    QString m_userId;

    // Waits in the event loop for one of the two callbacks. They share ownership of the outcome,
    // so one that fires after the timeout does not write to a dead stack variable.
    Outcome get(const QString& path, const QVariantMap& params) {
        auto outcome = std::make_shared<Outcome>();
        Global::getData(
            path, params, this,
            [outcome](const QJsonValue& data) {
                *outcome = {true, true, data.toObject(), {}};
            },
            [outcome](const QString& message) {
                *outcome = {true, false, {}, message};
            });
        // Wrapped in a void lambda because the macro returns without a value on failure, which
        // get() itself cannot do.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 10000); }();
        return *outcome;
    }

    // A failed check leaves this helper but not its caller; the test is still reported as failed.
    void signIn(const QString& mobile) {
        QVERIFY(get("/sms2/login", {{"mobile", mobile}, {"type", "sms"}}).ok);
        const Outcome login =
            get("/user2/login", {{"mobile", mobile}, {"smscode", DemoAccounts::kDemoCode}});
        QVERIFY(login.ok);
        m_userId = login.data.value("appuserid").toString();
        // Puts id and token into the session, from which the following get() calls take their
        // identity.
        Session::shared().userHeaders = QJsonObject{
            {"appuserid", m_userId}, {"appusertoken", login.data.value("appusertoken")}};
    }

    // Returns the reply's data object, which has both the file's address and its thumbnail's,
    // because the tests need to tell the two apart.
    QJsonObject upload() {
        auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        multipart->append(formPart("upfile", "photo bytes", "image.jpg", "image/jpeg"));
        const auto reply =
            post(m_nam, m_server->baseUrl().resolved(QUrl("/upload/static")), multipart);
        return jsonOf(reply->readAll()).value("data").toObject();
    }

    // Reads a field from the account store directly, so a check does not depend on the status
    // request being right.
    QString state(const QString& key) {
        return m_demo->accounts().user(m_userId).value(key).toString();
    }

private Q_SLOTS:
    void init() {
        m_server = std::make_unique<sandbox::Server>();
        QVERIFY(m_server->start());
        m_demo = std::make_unique<sandbox::DemoService>(m_server.get());
        QVERIFY(m_demo->loadData());
        m_demo->install();
        m_desk = std::make_unique<sandbox::DemoReviewDesk>(m_server.get(), &m_demo->accounts());
        m_desk->install();
        Session::shared().reset();
        Session::shared().apiBaseURL = m_server->baseUrl();
        // Comes last because signing in already needs the installed service and the base URL set
        // above.
        signIn(DemoAccounts::kDemoNewUserMobile);
    }

    void cleanup() {
        m_desk.reset();
        m_demo.reset();
        m_server.reset();
    }

    void refusedApplications_data() {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("adcode");
        QTest::addColumn<QString>("photos");  // "A": an upload's file, "T": its thumbnail
        QTest::newRow("no company") << ""
                                    << "440300"
                                    << "A";
        QTest::newRow("no city") << "银行"
                                 << ""
                                 << "A";
        QTest::newRow("no photo") << "银行"
                                  << "440300"
                                  << "";
        QTest::newRow("not uploaded here") << "银行"
                                           << "440300"
                                           << "https://elsewhere.test/a.jpg";
        // A thumbnail comes from the same upload but is not accepted as a card photo; the file's
        // own address is required.
        QTest::newRow("a thumbnail") << "银行"
                                     << "440300"
                                     << "T";
        // Three addresses are too many, even though all of them are valid; the test below shows
        // that two are fine.
        QTest::newRow("three photos") << "银行"
                                      << "440300"
                                      << "A,A,A";
        // One bad address refuses the whole application, and the good one beside it does not save
        // it.
        QTest::newRow("one good, one not") << "银行"
                                           << "440300"
                                           << "A,/files/x.jpg";
    }

    void refusedApplications() {
        QFETCH(QString, company);
        QFETCH(QString, adcode);
        QFETCH(QString, photos);
        const QJsonObject uploaded = upload();
        // The placeholders are filled in here because the real addresses exist only after the
        // upload.
        photos.replace("A", uploaded.value("fileurl").toString());
        photos.replace("T", uploaded.value("thumburl").toString());
        const Outcome sent = get("/userbase/consultantverify",
                                 {{"company", company}, {"adcode", adcode}, {"cardphoto", photos}});
        QVERIFY(!sent.ok);
        QVERIFY(!sent.message.isEmpty());
        // A refused application must not move the user out of state "1".
        QCOMPARE(state("consultantstatus"), QString("1"));
    }

    void applicationThenReview() {
        const QString first = upload().value("fileurl").toString();
        const QString second = upload().value("fileurl").toString();
        const QString photos = first + "," + second;
        const QVariantMap application{
            {"company", "银行"}, {"adcode", "440300"}, {"cardphoto", photos}};
        // An accepted application moves the state from "1" to "2" and stores the photo list
        // exactly as it was sent.
        QVERIFY(get("/userbase/consultantverify", application).ok);
        QCOMPARE(state("consultantstatus"), QString("2"));
        QCOMPARE(m_demo->accounts().consultantApplication(m_userId).value("cardphoto").toString(),
                 photos);
        // Under review: refused.
        const Outcome again = get("/userbase/consultantverify", application);
        QVERIFY(!again.ok);
        QCOMPARE(again.message, QString("顾问认证审核中，请耐心等待。"));

        // The client's view must agree with the store, and the real-name state stays at "1": the
        // two verifications are independent.
        Outcome status = get("/userbase/getverifystatus", {});
        QCOMPARE(status.data.value("consultantstatus").toString(), QString("2"));
        QCOMPARE(status.data.value("realnameverify").toString(), QString("1"));

        // The reviewer's page lists it; a GET never decides, a POST does.
        const auto page = send(m_nam, m_server->baseUrl().resolved(QUrl("/demo/review")));
        const QString html = QString::fromUtf8(page->readAll());
        QVERIFY(html.contains(m_userId));
        QVERIFY(html.contains("金融顾问认证"));
        // The decision is carried entirely in the query: the user, the kind of verification and
        // the new state, here "4".
        const QUrl decide = m_server->baseUrl().resolved(
            QUrl("/demo/review/decide?userid=" + m_userId + "&kind=consultant&result=4"));
        // A GET on this address answers 405, so merely opening or preloading the link cannot
        // decide anything.
        QCOMPARE(httpStatus(*send(m_nam, decide)), 405);
        QCOMPARE(state("consultantstatus"), QString("2"));
        send(m_nam, decide, "POST");
        QCOMPARE(state("consultantstatus"), QString("4"));
        status = get("/userbase/getverifystatus", {});
        QCOMPARE(status.data.value("consultantstatus").toString(), QString("4"));
        // Nothing is pending any more: a second decision changes nothing.
        const QUrl reject = m_server->baseUrl().resolved(
            QUrl("/demo/review/decide?userid=" + m_userId + "&kind=consultant&result=3"));
        // With the state already at "4", asking for "3" must have no effect, so a decision sent
        // late or twice cannot overturn the first.
        send(m_nam, reject, "POST");
        QCOMPARE(state("consultantstatus"), QString("4"));
        // The decided user is no longer listed on the review page.
        QVERIFY(!QString::fromUtf8(
                     send(m_nam, m_server->baseUrl().resolved(QUrl("/demo/review")))->readAll())
                     .contains(m_userId));
    }

    void realNameReview() {
        // Sets the pending state "2" directly instead of going through an application, because a
        // decision applies only to something pending.
        m_demo->accounts().setRealNameState(m_userId, "2");
        const QUrl reject = m_server->baseUrl().resolved(
            QUrl("/demo/review/decide?userid=" + m_userId + "&kind=realname&result=3"));
        send(m_nam, reject, "POST");
        QCOMPARE(state("realnameverify"), QString("3"));
    }
};

// The moc include has to follow, since a class with Q_OBJECT defined in a source file needs its
// generated code in the same unit.
BROKER_TEST_MAIN(TestDemoVerify)
#include "tst_demoverify.moc"
