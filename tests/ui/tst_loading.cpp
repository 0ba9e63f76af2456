/*
 * Runs the loading overlay, its window-wide form and the photo upload that uses it, inside a real
 * window and against a local sandbox server. Animation steps and timeouts follow the virtual
 * Clock, while network replies and image encoding take real time, so tests advance the one and
 * poll with QTRY_COMPARE for the other. init() builds a new window and screen for each test and
 * points the session at the server; cleanup() takes down alerts, then the window, then objects
 * waiting for deletion.
 */
#include <QImage>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include "core/PhotoUpload.h"
#include "core/Session.h"
#include "platform/AlertView.h"
#include "platform/Animation.h"
#include "platform/Clock.h"
#include "platform/Network.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "sandbox/lib/Server.h"
#include "support/ScreenFixture.h"
#include "support/TestEnvironment.h"
#include "ui/EaseLoadingView.h"
#include "ui/Loding.h"
#include "ui/PhotoUploadFlow.h"
#include "ui/WindowLoading.h"

using platform::Clock;
using platform::OverlayKind;
using ui::EaseLoadingView;

namespace {

// A screen with one button, as the user sees it under the overlay.
class ButtonScreen : public platform::ViewController {
public:
    // Null until viewDidLoad() has run, so a test may use it only once the window has loaded the
    // screen.
    QPushButton* submit = nullptr;
    ui::WindowLoading loading;
    int taps = 0;

protected:
    void viewDidLoad() override {
        submit = new QPushButton(QStringLiteral("提交"), this);
        submit->setObjectName(QStringLiteral("submit"));
        submit->setGeometry(100, 300, 175, 44);
        connect(submit, &QPushButton::clicked, this, [this] { ++taps; });
    }
};

QImage photo() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

}  // namespace

class TestLoading : public QObject {
    Q_OBJECT

    std::unique_ptr<platform::Window> m_window;
    // Not owned here: it is valid only while it is the window's root controller, and a test that
    // replaces the root must not use it again.
    ButtonScreen* m_screen = nullptr;
    sandbox::Server m_server;

    // A finger on the glass at pos: the touch goes to whatever is on top there.
    void tapWindowAt(QPoint pos) {
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, pos);
    }
    QPoint submitCentre() const {
        return m_screen->submit->mapTo(m_window.get(), m_screen->submit->rect().center());
    }
    // Objects given to deleteLater() wait for the event loop, and a plain processEvents() leaves
    // them alone. Asking for this event type by name destroys them now.
    void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }

    void init() {
        // One test turns instant animations on, so each test starts by turning them off again.
        platform::Animation::setInstant(false);
        m_window = std::make_unique<platform::Window>();
        m_screen = new ButtonScreen;
        m_window->setRootViewController(m_screen);
        m_window->makeKeyAndVisible();
        core::Session::shared().reset();
        // Set after reset(), so that the reset cannot undo it.
        core::Session::shared().apiBaseURL = m_server.baseUrl();
        m_server.clearRequests();
    }
    void cleanup() {
        // Alerts go first, while their window still exists. Index -1 belongs to no button.
        for (platform::AlertView* alert : platform::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(-1, false);
        }
        m_window.reset();
        flushDeletes();
    }

    void stepsTurnTheRingAndPulseTheLogo() {
        QWidget host;
        host.resize(375, 667);
        QVERIFY(!ui::isEALoading(&host));
        QVERIFY(!ui::loadingView(&host));
        // Ending a host that never loaded must not create an overlay as a side effect.
        ui::endLoading(&host);  // never loaded: nothing happens
        QVERIFY(!ui::loadingView(&host));

        ui::beginLoading(&host);
        EaseLoadingView* overlay = ui::loadingView(&host);
        QVERIFY(overlay);
        QVERIFY(ui::isEALoading(&host));
        QCOMPARE(overlay->geometry(), host.rect());
        QCOMPARE(overlay->loadBGRect().size(), QSize(120, 120));
        QCOMPARE(overlay->loadBGRect().center(), host.rect().center());
        // Alpha starts at 1 and the first step is applied by beginLoading() itself, hence 0.85 at
        // once. It falls by 0.15 to 0.1 in six steps, climbs back to 1.0 in six more and then
        // turns down again.
        const QList<double> alphas{0.85, 0.7,  0.55, 0.4,  0.25, 0.1, 0.25,
                                   0.4,  0.55, 0.7,  0.85, 1.0,  0.85};
        for (int step = 0; step < alphas.size(); ++step) {
            QVERIFY2(qAbs(overlay->monkeyAlpha() - alphas.at(step)) < 1e-6,
                     qPrintable(QString::number(step)));
            // The angle is not wrapped at 360: after the 13th step it stands at 1560.
            QCOMPARE(overlay->loopAngle(), 120.0 * (step + 1));
            Clock::advance(EaseLoadingView::kStepMs);
        }
        // Beginning again while it runs starts no second chain.
        ui::beginLoading(&host);
        const double angle = overlay->loopAngle();
        Clock::advance(4 * EaseLoadingView::kStepMs);
        // Four steps add 480. A second chain running beside the first would add more.
        QCOMPARE(overlay->loopAngle(), angle + 4 * 120.0);
        QCOMPARE(ui::loadingView(&host), overlay);  // one overlay per host
    }

    void endLoadingHidesAtOnceAndResetsAfterTheStep() {
        QWidget host;
        host.resize(375, 667);
        host.show();
        ui::beginLoading(&host);
        EaseLoadingView* overlay = ui::loadingView(&host);
        Clock::advance(EaseLoadingView::kStepMs);  // into the second step
        ui::endLoading(&host);
        QVERIFY(!overlay->isVisible());
        QVERIFY(!ui::isEALoading(&host));
        // Hiding is immediate, but the step in progress runs to its end and only then detaches and
        // resets the overlay. Until then it is hidden and still attached.
        QVERIFY(overlay->isAttached());
        Clock::advance(EaseLoadingView::kStepMs);
        QVERIFY(!overlay->isAttached());
        QCOMPARE(overlay->loopAngle(), 0.0);
        QCOMPARE(overlay->monkeyAlpha(), 1.0);
        QCOMPARE(overlay->alphaStep(), 0.15);

        // A new begin starts from the beginning, at the host's new size.
        host.resize(320, 568);
        ui::beginLoading(&host);
        // The same overlay is used again, and 120 is the first step counted from the reset angle
        // of 0.
        QCOMPARE(overlay->loopAngle(), 120.0);
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->geometry(), QRect(0, 0, 320, 568));
        QCOMPARE(overlay->loopRect().center(), QRect(0, 0, 320, 568).center());
        QCOMPARE(overlay->logoRect().center(), QRect(0, 0, 320, 568).center());
        // The ring and the logo follow the host's new size; the background square keeps the centre
        // it was given at the first size.
        QCOMPARE(overlay->loadBGRect().center(), QRect(0, 0, 375, 667).center());

        // Begin again before the stopped step ended: the running step carries on, one chain.
        ui::endLoading(&host);
        // Less than one step, so the stopped step is still pending when loading begins again.
        Clock::advance(100);
        ui::beginLoading(&host);
        QVERIFY(ui::isEALoading(&host));
        Clock::advance(150);  // the old step ends and continues
        // 100 + 150 ms bring the old step to its end, and 120 becomes 240. Beginning again added
        // no turn of its own.
        QCOMPARE(overlay->loopAngle(), 240.0);
        Clock::advance(EaseLoadingView::kStepMs);
        QCOMPARE(overlay->loopAngle(), 360.0);
    }

    void instantAnimationsStillStepOnTheClock() {
        // Instant mode must not apply to these steps: each one starts the next, so steps without
        // duration would follow one another without end.
        platform::Animation::setInstant(true);
        QWidget host;
        ui::beginLoading(&host);
        QCOMPARE(ui::loadingView(&host)->loopAngle(), 120.0);
        Clock::advance(EaseLoadingView::kStepMs);
        QCOMPARE(ui::loadingView(&host)->loopAngle(), 240.0);
        ui::endLoading(&host);
        Clock::advance(EaseLoadingView::kStepMs);
        QCOMPARE(ui::loadingView(&host)->loopAngle(), 0.0);
    }

    void windowLoadingBlocksTouchesUntilItEnds() {
        // A first tap with no overlay proves that the position really hits the button, so the
        // unchanged counts below mean something.
        tapWindowAt(submitCentre());
        QCOMPARE(m_screen->taps, 1);

        m_screen->loading.beginLoading();
        QVERIFY(m_screen->loading.isLoading());
        QCOMPARE(m_window->overlays(OverlayKind::Loading).size(), 1);
        QWidget* host = m_screen->loading.view();
        QCOMPARE(host->geometry(), m_window->rect());
        QVERIFY(ui::loadingView(host)->isVisible());
        tapWindowAt(submitCentre());
        tapWindowAt(QPoint(10, 10));
        QCOMPARE(m_screen->taps, 1);
        // Several steps pass, to show that the overlay goes on catching touches while it animates.
        Clock::advance(1000);
        tapWindowAt(submitCentre());
        QCOMPARE(m_screen->taps, 1);

        m_screen->loading.endLoading();
        QVERIFY(!m_screen->loading.isLoading());
        // The window's list is empty at once, although the overlay may still be finishing its
        // step. The clock and the deletes below let it go completely before the next tap.
        QVERIFY(m_window->overlays(OverlayKind::Loading).isEmpty());
        Clock::advance(EaseLoadingView::kStepMs);
        flushDeletes();
        tapWindowAt(submitCentre());
        QCOMPARE(m_screen->taps, 2);

        // Sign-out clears loading views; the screen's next request gets a new one.
        m_screen->loading.beginLoading();
        m_window->removeOverlays(OverlayKind::Loading);
        flushDeletes();
        // The loading object notices that its view was destroyed from outside and reports null, so
        // the next beginLoading() builds a new one in place of using a dead pointer.
        QVERIFY(!m_screen->loading.view());
        m_screen->loading.beginLoading();
        QCOMPARE(m_window->overlays(OverlayKind::Loading).size(), 1);
        m_screen->loading.endLoading();
        m_screen->loading.endLoading();  // twice is harmless
        QVERIFY(m_window->overlays(OverlayKind::Loading).isEmpty());
    }

    void uploadFailureShowsTheAlertAndRemovesTheOverlay_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("reply");  // 0 refused envelope, 1 HTTP error, 2 not JSON
        // Three forms times three kinds of failure give nine rows, and all nine must end in the
        // same alert.
        for (const char* form : {"avatar", "back", "key"}) {
            QTest::addRow("%s, refused", form) << form << 0;
            QTest::addRow("%s, server error", form) << form << 1;
            QTest::addRow("%s, not JSON", form) << form << 2;
        }
    }

    void uploadFailureShowsTheAlertAndRemovesTheOverlay() {
        QFETCH(QString, form);
        QFETCH(int, reply);
        if (reply == 0) {
            m_server.replyEnvelope(core::PhotoUpload::kPath, 1, QJsonValue(), "busy");
        } else if (reply == 1) {
            m_server.reply(core::PhotoUpload::kPath,
                           sandbox::Response::raw("down", "text/plain", 500));
        } else {
            m_server.reply(core::PhotoUpload::kPath, sandbox::Response::raw("<html>"));
        }
        int continued = 0;
        // Generic in its parameter, so that one lambda serves all three upload functions, whatever
        // each passes on. It must not run in this test.
        auto next = [&continued](const auto&) { ++continued; };
        if (form == "avatar") {
            ui::PhotoUploadFlow::uploadImg(photo(), m_screen, &m_screen->loading, next);
        } else {
            // uploadImg() starts the overlay by itself and the other two do not. After this branch
            // exactly one overlay is up in each case.
            m_screen->loading.beginLoading();  // these forms' callers start the overlay
            if (form == "back") {
                ui::PhotoUploadFlow::uploadImgBack(photo(), m_screen, &m_screen->loading, next);
            } else {
                ui::PhotoUploadFlow::uploadImgKey(photo(), "idcard", m_screen, &m_screen->loading,
                                                  next);
            }
        }
        QCOMPARE(m_window->overlays(OverlayKind::Loading).size(), 1);
        QTRY_COMPARE(platform::AlertView::visibleAlerts().size(), 1);
        platform::AlertView* alert = platform::AlertView::visibleAlerts().first();
        QCOMPARE(alert->title(), QStringLiteral("提示"));
        // The text is the same for each failure; the server's own "busy" is not shown.
        QCOMPARE(alert->message(), QStringLiteral("上传图片失败，请检查您的网络设置，稍后重试"));
        QCOMPARE(alert->buttonTitleAtIndex(0), QStringLiteral("确定"));
        QCOMPARE(alert->numberOfButtons(), 1);
        QVERIFY(m_window->overlays(OverlayKind::Loading).isEmpty());
        QCOMPARE(continued, 0);
        // One request in all: a failed upload is not sent again by itself.
        QCOMPARE(m_server.requestCount(core::PhotoUpload::kPath), 1);
        testsupport::ScreenFixture::tap(alert->buttonAt(0));
        QVERIFY(platform::AlertView::visibleAlerts().isEmpty());
    }

    void uploadStallEndsInTheAlertAfterTenSeconds() {
        m_server.replyNever(core::PhotoUpload::kPath);
        int continued = 0;
        ui::PhotoUploadFlow::uploadImg(photo(), m_screen, &m_screen->loading,
                                       [&continued](const QString&) { ++continued; });
        // The clock may move only once the request has reached the server. Advanced earlier, the
        // time could pass while the photo is still being encoded.
        QTRY_COMPARE(m_server.requestCount(core::PhotoUpload::kPath), 1);
        Clock::advance(9000);
        QVERIFY(platform::AlertView::visibleAlerts().isEmpty());
        QCOMPARE(m_window->overlays(OverlayKind::Loading).size(), 1);
        // 9000 + 1500 = 10500 ms, just past the ten seconds; at 9000 the overlay was still up and
        // there was no alert.
        Clock::advance(1500);
        QTRY_COMPARE(platform::AlertView::visibleAlerts().size(), 1);
        QCOMPARE(platform::AlertView::visibleAlerts().first()->message(),
                 core::PhotoUpload::kFailureText);
        QVERIFY(m_window->overlays(OverlayKind::Loading).isEmpty());
        QCOMPARE(continued, 0);
    }

    void avatarUploadSuccessLeavesTheOverlayToTheNextStep() {
        m_server.replyEnvelope(core::PhotoUpload::kPath, 0,
                               QJsonObject{{"fileurl", "https://img.example.cn/f/2.jpg"},
                                           {"thumburl", "https://img.example.cn/t/2.jpg"}});
        QString address;
        ui::PhotoUploadFlow::uploadImg(photo(), m_screen, &m_screen->loading,
                                       [&address](const QString& url) { address = url; });
        // Of the two addresses in the reply, the thumbnail's is the one handed on.
        QTRY_COMPARE(address, QStringLiteral("https://img.example.cn/t/2.jpg"));
        QVERIFY(platform::AlertView::visibleAlerts().isEmpty());
        // Success leaves the overlay up, so whoever continues has to call endLoading(). Only
        // failure removes it from within the flow.
        QCOMPARE(m_window->overlays(OverlayKind::Loading).size(), 1);
        m_screen->loading.endLoading();
        QVERIFY(m_window->overlays(OverlayKind::Loading).isEmpty());
    }

    // The screen goes while its photo is being encoded for the upload: nothing is sent and
    // nothing is told. (One that goes while the request runs aborts it: tst_upload.)
    void screenClosedDuringTheUploadHearsNothing() {
        // A refusal is prepared on purpose: if a request did go out, it would bring up the alert
        // that is checked for below.
        m_server.replyEnvelope(core::PhotoUpload::kPath, 1, QJsonValue(), "busy");
        // Context object for the connection: when it goes at the end of the test, the shared
        // network manager no longer calls a lambda that refers to local variables.
        QObject watcher;
        QList<QNetworkReply::NetworkError> errors;
        connect(platform::Network::manager(), &QNetworkAccessManager::finished, &watcher,
                [&errors](QNetworkReply* reply) { errors << reply->error(); });
        int continued = 0;
        ui::PhotoUploadFlow::uploadImg(photo(), m_screen, &m_screen->loading,
                                       [&continued](const QString&) { ++continued; });
        m_window->setRootViewController(new platform::ViewController);  // the screen goes
        // Makes sure the old screen is really destroyed, and not just waiting for it, before the
        // encoded photo comes back.
        flushDeletes();
        // Encoding runs on the global thread pool. Once that is idle, processEvents() delivers
        // whatever the worker posted, so an upload that was still going to start would have had
        // its chance.
        QTRY_COMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(m_server.requestCount(core::PhotoUpload::kPath), 0);
        QVERIFY(errors.isEmpty());
        Clock::advance(100);
        QVERIFY(platform::AlertView::visibleAlerts().isEmpty());
        QCOMPARE(continued, 0);
        // Its loading view went with it.
        QVERIFY(m_window->overlays(OverlayKind::Loading).isEmpty());
    }
};

BROKER_TEST_MAIN(TestLoading)
#include "tst_loading.moc"
