/*
 * Starts the whole application against local servers and checks what its main page does: tab
 * changes with their sign-in gate, the centre button's forms, titles that lead to the home page,
 * and the offer to change to the located city. Stored defaults and special replies are set before
 * launch, which fixes the location kit's answer and waits for the main page. locate then moves
 * virtual time past the kit's delay, while the city request runs on the real event loop and is
 * awaited with QTRY checks. The servers live for the whole class, the application for one test.
 */
#include <QAbstractButton>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "app/AppDelegate.h"
#include "app/PageController.h"
#include "app/SecondVC.h"
#include "core/Global.h"
#include "core/Session.h"
#include "core/SessionDefaults.h"
#include "home/HomeViewController.h"
#include "kits/location/LocationKit.h"
#include "platform/AlertView.h"
#include "platform/Clock.h"
#include "platform/FloatingOptionsButton.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/SceneRegistry.h"
#include "platform/TabBar.h"
#include "platform/TabBarItem.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "sandbox/lib/KitRelay.h"
#include "sandbox/lib/Server.h"
#include "support/AppFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestEnvironment.h"
#include "transfers/FindViewController.h"
#include "ui/PlaceholderScreen.h"

using app::AppDelegate;
using app::PageController;
using core::Session;
using platform::AlertView;
using platform::NavigationController;
using platform::ViewController;

class PageControllerTest : public QObject {
    Q_OBJECT

private:
    sandbox::Server m_server;
    sandbox::KitRelay m_relay;
    // Empty between tests: init and cleanup both reset it, so launch does not build a delegate
    // while an older one is alive.
    std::unique_ptr<AppDelegate> m_app;

    // Launches with the location kit reporting fix (a city key, or "fail").
    void launch(const QString& fix) {
        // The fix has to be set before the application exists, because locating starts during the
        // launch.
        kits::location::LocationKit::shared().setFix(fix);
        m_app = std::make_unique<AppDelegate>();
        m_app->didFinishLaunchingWithOptions();
        // The main page comes only after the event loop has run, so both conditions are waited
        // for; the tests use page() without checking it.
        QTRY_VERIFY(m_app->pageController());
        QTRY_VERIFY(m_app->isLaunchComplete());  // the location starts with the kits
    }
    // Asked of the delegate at each call and not kept, because a test may put a new main page into
    // the window.
    PageController* page() const { return m_app->pageController(); }
    home::HomeViewController* home() const {
        return qobject_cast<home::HomeViewController*>(page()->homePage());
    }
    // Null for the centre tab, which has no navigation stack, and for an index outside the list.
    NavigationController* nav(int index) const {
        return qobject_cast<NavigationController*>(page()->viewControllers().value(index));
    }
    // Screens are told apart by the scene they were made from. A null screen and one without the
    // property both give empty text, so an empty presentedScene means that no named scene is
    // presented.
    QString sceneOf(const ViewController* screen) const {
        return screen ? screen->property("sceneIdentifier").toString() : QString();
    }
    QString presentedScene() const { return sceneOf(page()->presentedViewController()); }
    // Clicks the real button in the bar, so the choice passes through the sign-in gate as a
    // person's would.
    void tap(int index) {
        QToolButton* button = page()->tabBar()->buttonAt(index);
        QVERIFY(button);
        button->click();
    }
    static AlertView* onlyAlert() { return testsupport::ScreenFixture::onlyAlert(); }
    // The home page's "房产评估", when its built content shows it.
    QPushButton* evaluationButton() const {
        for (auto* button : home()->findChildren<QPushButton*>("evaluationButton")) {
            // isVisibleTo asks whether the button would show if the home page did, so the answer
            // is the same while another tab covers that page.
            if (button->isVisibleTo(home())) {
                return button;
            }
        }
        return nullptr;
    }
    // The location kit answers after its delay in virtual time, then the city request goes out.
    void locate() {
        // Twice the kit's delay plus 100 ms, which leaves a margin beyond the one delay that has
        // to pass.
        testsupport::ScreenFixture::advance(2 * kits::location::LocationKit::kDefaultDelayMs + 100);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_server.start());
        QVERIFY(m_relay.start());
    }

    void init() {
        // The previous application goes first, so that it cannot react while replies and stored
        // state are being replaced.
        m_app.reset();
        m_server.clearRequests();
        m_server.replyEnvelope(
            "/index2/changecity", 0,
            QJsonObject{{"kefu", QJsonObject{{"kf_team_code", "kf_9"}}}, {"isassesscity", "2"}});
        // Tab 1's catalogue loads when the tab is shown: an empty one, so no alert of its own.
        m_server.replyEnvelope("/product2/list", 0, QJsonObject{{"list", QJsonArray()}});
        m_server.replyEnvelope("/quick2/getproducttype", 0, QJsonObject{{"list", QJsonArray()}});
        testsupport::resetApp(m_server.baseUrl(), m_relay.baseUrl());
    }

    void cleanup() {
        for (AlertView* alert : AlertView::visibleAlerts()) {
            // Button 0 is "稍后" in the location alerts, so an offer left open by a test does not
            // switch the city. Without animation the alerts are gone before the application is.
            alert->dismissWithClickedButtonIndex(0, false);
        }
        m_app.reset();
    }

    void tabsAndCentreButton() {
        // With "fail" no city can be found. Virtual time is not moved here either, so neither the
        // alert nor a city request gets in the way.
        launch("fail");
        QCOMPARE(page()->objectName(), "PageController");
        // The tags run with the position, 12340 plus the index, and the loop ties each one to its
        // tab.
        const QList<int> tags{12340, 12341, 12342, 12343, 12344};
        for (int i = 0; i < tags.size(); ++i) {
            QCOMPARE(page()->viewControllers().at(i)->tabBarItem()->tag(), tags.at(i));
        }
        QCOMPARE(sceneOf(page()->tabRoot(0)), "HomeViewController");
        QCOMPARE(sceneOf(page()->tabRoot(1)), "ProductViewController");
        QCOMPARE(sceneOf(page()->tabRoot(3)), "MessageViewController");
        QCOMPARE(sceneOf(page()->tabRoot(4)), "MyViewController");
        // The centre tab holds a SecondVC directly, which reports back to the main page as its
        // delegate; hence nav(2) is null.
        auto* second = qobject_cast<app::SecondVC*>(page()->viewControllers().at(2));
        QVERIFY(second);
        QCOMPARE(second->commonDelegate(), page());
        QVERIFY(!nav(2));
        QCOMPARE(page()->loading()->size(), QSize(375, 667));
        QCOMPARE(Session::shared().selectedTabIndex, 0);

        platform::FloatingOptionsButton* center = page()->centerButton();
        QVERIFY(center);
        // The order matters beyond the titles: centreButtonOpensForms finds the choices by their
        // index, 0 for "转单" and 1 for "报单".
        QCOMPARE(center->options().size(), 2);
        QCOMPARE(center->options().at(0).title, "转单");
        QCOMPARE(center->options().at(1).title, "报单");
        QVERIFY(!center->options().at(0).image.isNull());
    }

    void loginGate_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("signInScene");
        QTest::addColumn<QString>("isHomePage");
        // A refused tap leaves the home tab selected and brings up the sign-in scene. Signed in,
        // the same tab opens and nothing is presented.
        QTest::newRow("messages, signed out") << 3 << false << 0 << true << "NO";
        QTest::newRow("my, signed out") << 4 << false << 0 << true << "NO";
        QTest::newRow("messages, signed in") << 3 << true << 3 << false << "NO";
        QTest::newRow("my, signed in") << 4 << true << 4 << false << "NO";
        // Only tabs 3 and 4 ask for a sign-in; products and the centre open without one.
        QTest::newRow("products, signed out") << 1 << false << 1 << false << "NO";
        QTest::newRow("centre, signed out") << 2 << false << 2 << false << "NO";
        // The home page itself stores "YES" when it appears.
        QTest::newRow("home") << 0 << false << 0 << false << "YES";
    }
    void loginGate() {
        QFETCH(int, tab);
        QFETCH(bool, signedIn);
        QFETCH(int, shown);
        QFETCH(bool, signInScene);
        QFETCH(QString, isHomePage);
        launch("fail");
        Session::shared().isLogin = signedIn;
        if (signedIn) {
            // Being signed in takes a user record too: the "my" tab sends a session without one
            // back to the home tab.
            Session::shared().userInfo = QJsonObject{{"userid", "10100"}};
        }
        // Filled in beforehand so that clearing it can be seen. Only the product tab empties it;
        // the others leave "home" in place.
        Session::shared().productOpenFrom = "home";
        tap(tab);
        QCOMPARE(page()->selectedIndex(), shown);
        QCOMPARE(Session::shared().selectedTabIndex, shown);
        QCOMPARE(presentedScene(), signInScene ? QString("loginScene") : QString());
        QCOMPARE(platform::UserDefaults::standard().stringForKey("isHomePage"), isHomePage);
        QCOMPARE(Session::shared().productOpenFrom, tab == 1 ? QString() : QString("home"));
        if (tab != 0) {  // the tab already shown is not asked again
            // nowPage is the tab that was asked for, even if it was refused: signed out on tab 3,
            // the selected index is 0 while nowPage is the controller at index 3.
            QCOMPARE(page()->nowPage(), page()->viewControllers().at(tab));
        }
        // The refused tab leaves the ticker reachable; a second refusal stacks nothing.
        m_app->applicationDidEnterBackground();
        // Going to the background stops the ticker only while the home tab is shown. After a
        // refused tap that must hold as well, because the selection is back at 0.
        QCOMPARE(testsupport::homeCalls(home()).contains("stop"), shown == 0);
        if (signInScene) {
            tap(tab);
            QCOMPARE(presentedScene(), "loginScene");
            QVERIFY(!page()->presentedViewController()->presentedViewController());
        }
    }

    void centreButtonOpensForms_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("homeCall");
        QTest::addColumn<QString>("pushed");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("presented");
        QTest::newRow("转单") << 0 << true << "addZhuan"
                              << "FindViewController"
                              << "转单"
                              << "";
        // "转单" reaches the home page as addZhuan even when signed out, but ends at the sign-in
        // scene with nothing pushed. "报单" in the row below needs no sign-in.
        QTest::newRow("转单 signed out") << 0 << false << "addZhuan"
                                         << ""
                                         << ""
                                         << "loginScene";
        QTest::newRow("报单") << 1 << false << "openJS"
                              << "DeclarationViewController"
                              << "申请条件"
                              << "";
    }
    void centreButtonOpensForms() {
        QFETCH(int, option);
        QFETCH(bool, signedIn);
        QFETCH(QString, homeCall);
        QFETCH(QString, pushed);
        QFETCH(QString, title);
        QFETCH(QString, presented);
        launch("fail");
        Session::shared().isLogin = signedIn;
        // An extra screen on the product tab, so that the later count of 1 proves the stack was
        // taken back to its root.
        nav(1)->pushViewController(new ViewController(), false);
        // Starts away from home, otherwise the return to tab 0 would not be seen.
        tap(1);

        page()->centerButton()->click();
        // The panel with the choices is there once the centre button was clicked, so it has to be
        // looked up afterwards.
        QVERIFY(page()->centerButton()->optionsPanel());
        auto* choice = page()->centerButton()->optionsPanel()->findChild<QAbstractButton*>(
            QStringLiteral("centerOption%1").arg(option));
        QVERIFY(choice);
        choice->click();

        QCOMPARE(page()->selectedIndex(), 0);
        QCOMPARE(Session::shared().selectedTabIndex, 0);
        // The whole list is compared: the home page gets this one call and no other.
        QCOMPARE(testsupport::homeCalls(home()), QStringList{homeCall});
        QCOMPARE(nav(1)->viewControllers().size(), 1);  // the product tab went back to its root
        QCOMPARE(presentedScene(), presented);
        if (!pushed.isEmpty()) {
            ViewController* top = nav(0)->topViewController();
            QCOMPARE(sceneOf(top), pushed);
            QCOMPARE(top->title(), title);
            QVERIFY(top->hidesBottomBarWhenPushed());
            QVERIFY(page()->isTabBarHidden());
            if (pushed == "FindViewController") {
                // The market opens on its publish page.
                auto* market = qobject_cast<transfers::FindViewController*>(top);
                QVERIFY(market);
                // The form is chosen through pageType, a text, and the market's current page has
                // to agree with it as the number 1.
                QCOMPARE(market->pageType, QStringLiteral("1"));
                QCOMPARE(market->nowPage(), 1);
            }
        }
    }

    void changPageTitles_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("报单") << "我要报单"
                              << "" << QStringList{"openJS"};
        QTest::newRow("转单") << "我要转单"
                              << "find" << QStringList{"addZhuan"};
        // Each title has a mark that blocks it: "speed" stops "我要报单" and "add" stops "我要转单". The
        // row after next shows that "add" does not hold back "我要报单".
        QTest::newRow("报单 while speed") << "我要报单"
                                          << "speed" << QStringList{};
        QTest::newRow("转单 while add") << "我要转单"
                                        << "add" << QStringList{};
        QTest::newRow("报单 while add") << "我要报单"
                                        << "add" << QStringList{"openJS"};
        // A title that is not known does nothing: no call, and the "my" tab stays selected.
        QTest::newRow("接单") << "我要接单"
                              << "" << QStringList{};
    }
    void changPageTitles() {
        QFETCH(QString, title);
        QFETCH(QString, mark);
        QFETCH(QStringList, calls);
        launch("fail");
        Session::shared().isLogin = true;
        // The "my" tab hands a session without a user back to the home tab.
        Session::shared().userInfo = QJsonObject{{"userid", "10100"}};
        tap(4);
        // The mark is set last, right before the call that depends on it.
        Session::shared().currentPageMark = mark;
        m_app->changPage(title);
        QCOMPARE(testsupport::homeCalls(home()), calls);
        // A title that is carried out leads to the home tab; a blocked or unknown one must not
        // move the selection from 4.
        QCOMPARE(page()->selectedIndex(), calls.isEmpty() ? 4 : 0);
        QCOMPARE(Session::shared().selectedTabIndex, page()->selectedIndex());
    }

    void openLoginOnNotification() {
        launch("fail");
        platform::NotificationCenter::defaultCenter().postNotification("loginagainNotification");
        QCOMPARE(presentedScene(), "loginScene");
        // Neither a second notification nor a direct call may put another sign-in scene on top of
        // the one already presented.
        platform::NotificationCenter::defaultCenter().postNotification("loginagainNotification");
        m_app->openLogin();
        QVERIFY(!page()->presentedViewController()->presentedViewController());
    }

    // Another city located: the request goes out at once, and "切换" makes it the chosen city.
    void locatedCityOffered() {
        // Another city is chosen before the launch, so the fix 340800 differs from it and leads to
        // an offer.
        platform::UserDefaults::standard().setObject("110000", "citycode");
        platform::UserDefaults::standard().setObject("北京", "cityname");
        launch("340800");
        QCOMPARE(page()->locationManager()->desiredAccuracy(), 100.0);
        QVERIFY(!page()->locationManager()->pausesLocationUpdatesAutomatically());
        QVERIFY(!page()->locationManager()->allowsBackgroundLocationUpdates());
        locate();
        QTRY_COMPARE(m_server.requestCount("/index2/changecity"), 1);
        QCOMPARE(m_server.lastRequest("/index2/changecity").queryValue("citycode"), "340800");
        // Found inside "kefu" in the answer. Waiting for it means the answer has been handled, so
        // the values below can be compared at once.
        QTRY_COMPARE(platform::UserDefaults::standard().stringForKey("kf_team_code"), "kf_9");
        QCOMPARE(platform::UserDefaults::standard().stringForKey("isassesscity"), "2");
        QCOMPARE(Session::shared().locatedCityCode, "340800");
        QCOMPARE(Session::shared().locatedCityName, "安庆市");
        // Type "2" is the city offer; the failed fix in locationFailureAlert gives "1".
        QCOMPARE(page()->alertType(), "2");
        // The manager has lost its delegate after the first fix, so further fixes no longer reach
        // the page.
        QVERIFY(!page()->locationManager()->delegate());

        AlertView* alert = onlyAlert();
        QVERIFY(alert);
        QCOMPARE(alert->title(), "提示");
        QCOMPARE(alert->message(), "定位到您的城市是安庆市,是否切换到安庆市？");
        QCOMPARE(alert->buttonTitleAtIndex(0), "稍后");
        // Return takes the offer ("切换"), as its tap does.
        QCOMPARE(testsupport::ScreenFixture::answerAlertWithKey(Qt::Key_Return),
                 QStringLiteral("定位到您的城市是安庆市,是否切换到安庆市？"));
        // Accepting the offer changes three places that must agree: the session, the user defaults
        // for later starts, and the label on the home page.
        QCOMPARE(Session::shared().currentCityCode, "340800");
        QCOMPARE(Session::shared().currentCityName, "安庆市");
        QVERIFY(Session::shared().isCitySwitched);
        QCOMPARE(core::SessionDefaults::cityCode(), "340800");
        QCOMPARE(core::SessionDefaults::cityName(), "安庆市");
        QCOMPARE(testsupport::homeCalls(home()), QStringList{"setloctionText"});
        QCOMPARE(home()->cityButtonTitle(), "安庆市");

        // Once switched, a new main page does not locate again.
        m_server.clearRequests();
        // This builds a second main page in the same run. isCitySwitched is set by now, so the
        // page creates no location manager, and moving time on brings no request.
        m_app->window()->setRootViewController(platform::SceneRegistry::instantiate("mainPage"));
        QVERIFY(!page()->locationManager());
        locate();
        QCOMPARE(m_server.requestCount("/index2/changecity"), 0);
    }

    void locatedCityCases_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("fix");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("alert");
        QTest::addColumn<QString>("name");
        // The located city is already the chosen one: its data is still requested and stored, only
        // the question is left out.
        QTest::newRow("same city: no alert") << "340800"
                                             << "340800" << 0 << false << "安庆市";
        // For 310000 the name is that of the municipality itself, "上海市".
        QTest::newRow("municipality: province name") << "340800"
                                                     << "310000" << 0 << true << "上海市";
        QTest::newRow("later tab") << ""
                                   << "340800" << 1 << true << "安庆市";
    }
    void locatedCityCases() {
        QFETCH(QString, chosen);
        QFETCH(QString, fix);
        QFETCH(int, tab);
        QFETCH(bool, alert);
        QFETCH(QString, name);
        if (!chosen.isEmpty()) {
            platform::UserDefaults::standard().setObject(chosen, "citycode");
        }
        launch(fix);
        // The tab is changed before time moves, so the fix arrives while that tab is showing.
        tap(tab);
        locate();
        // The stored code proves that fix and answer have both been dealt with, so a missing alert
        // in the first row is not just one that is yet to come.
        QTRY_COMPARE(platform::UserDefaults::standard().stringForKey("kf_team_code"), "kf_9");
        QCOMPARE(m_server.requestCount("/index2/changecity"), 1);
        QCOMPARE(Session::shared().locatedCityName, name);
        QCOMPARE(onlyAlert() != nullptr, alert);
        if (alert) {
            QVERIFY(onlyAlert()->message().contains(name));
            onlyAlert()->buttonWithTitle("切换")->click();
            QCOMPARE(Session::shared().currentCityName, name);
            // Not on the home tab: the home page is not told.
            QCOMPARE(testsupport::homeCalls(home()).contains("setloctionText"), tab == 0);
        }
    }

    void laterLeavesCityAlone() {
        launch("340800");
        locate();
        // The service data of the located city is stored before the question is answered, and "稍后"
        // does not take it back. Only the choice of city stays empty.
        QTRY_COMPARE(platform::UserDefaults::standard().stringForKey("kf_team_code"), "kf_9");
        QVERIFY(onlyAlert());
        onlyAlert()->buttonWithTitle("稍后")->click();
        QVERIFY(Session::shared().currentCityCode.isEmpty());
        QVERIFY(!Session::shared().isCitySwitched);
        QVERIFY(!platform::UserDefaults::standard().contains("citycode"));
    }

    void failedCityRequestIsSilent() {
        // An older value, to show that a failed request does not overwrite it.
        platform::UserDefaults::standard().setObject("kf_1", "kf_team_code");
        m_server.replyEnvelope("/index2/changecity", 7, {}, "城市未开通");
        // The same city as the fix, so there is no offer, and any alert at the end could only come
        // from the failure.
        Session::shared().currentCityCode = "340800";
        launch("340800");
        locate();
        QTRY_COMPARE(m_server.requestCount("/index2/changecity"), 1);
        // A later request's answer comes after the city reply has been handled.
        m_server.replyEnvelope("/ping", 0, QJsonObject());
        bool answered = false;
        // Nothing visible marks the end of a silent failure, so a second request serves as the
        // marker. Once it is answered, the checks below no longer come too early.
        core::Global::getData("/ping", {}, this,
                              [&answered](const QJsonValue&) { answered = true; }, {});
        QTRY_VERIFY(answered);
        QCoreApplication::processEvents();
        QCOMPARE(platform::UserDefaults::standard().stringForKey("kf_team_code"), "kf_1");
        QVERIFY(AlertView::visibleAlerts().isEmpty());
    }

    // The first start with the service out of reach: the located city's request fails (nothing
    // said), and so does the home page. Once the service is back, 重试 brings the page and asks
    // for the city again, and the page follows its answer with "房产评估" in the same run.
    void aFailedCityChangeIsAskedAgain() {
        // An HTML page with status 502 and no envelope, so there is no service message that could
        // be shown.
        const sandbox::Response unreachable =
            sandbox::Response::raw("Bad Gateway", "text/html", 502);
        m_server.reply("/index2/changecity", unreachable);
        m_server.reply("/index2/index", unreachable);
        launch("340800");
        locate();
        QTRY_COMPARE(m_server.requestCount("/index2/changecity"), 1);
        // The offer depends on the fix alone; it is made although the request for the city's data
        // fails.
        QVERIFY(onlyAlert());
        QCOMPARE(testsupport::ScreenFixture::answerAlert("切换"),
                 "定位到您的城市是安庆市,是否切换到安庆市？");
        auto* retry = home()->findChild<QPushButton*>("reLoad");
        QTRY_VERIFY(retry && retry->isVisible());
        QVERIFY(AlertView::visibleAlerts().isEmpty());
        QVERIFY(!platform::UserDefaults::standard().contains("isassesscity"));

        // Both replies are exchanged before the click, because 重试 sends its requests from there.
        m_server.replyEnvelope("/index2/index", 0, QJsonObject());
        m_server.replyEnvelope(
            "/index2/changecity", 0,
            QJsonObject{{"kefu", QJsonObject{{"kf_team_code", "kf_9"}}}, {"isassesscity", "2"}});
        testsupport::ScreenFixture screen;
        screen.click(retry);
        QTRY_VERIFY(evaluationButton());
        // One failed request from the launch and one from 重试. The record was not cleared in
        // between, and the second has to name the same city.
        QCOMPARE(m_server.requestCount("/index2/changecity"), 2);
        QCOMPARE(m_server.lastRequest("/index2/changecity").queryValue("citycode"), "340800");
        QCOMPARE(platform::UserDefaults::standard().stringForKey("kf_team_code"), "kf_9");
    }

    // The city's answer arrives after the home page was built (a later start): the page lays
    // itself out again with the valuation strip, or without it when the city offers none.
    void theHomePageFollowsALateCityAnswer_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("answered");
        QTest::newRow("valuations offered") << ""
                                            << "2";
        QTest::newRow("no longer offered") << "2"
                                           << "1";
    }
    void theHomePageFollowsALateCityAnswer() {
        QFETCH(QString, before);
        QFETCH(QString, answered);
        if (!before.isEmpty()) {
            platform::UserDefaults::standard().setObject(before, "isassesscity");
        }
        // Holds the means to reply until the test uses it. The handler keeps a reference to this
        // variable, so it must not run once the test has returned.
        sandbox::Answer answer;
        sandbox::Response later;
        later.deferred = [&answer](sandbox::Answer a) { answer = std::move(a); };
        m_server.reply("/index2/changecity", later);
        m_server.replyEnvelope("/index2/index", 0, QJsonObject());
        launch("340800");
        // The page has to be built from the stored value first, or the answer would not be a late
        // one.
        QTRY_VERIFY(home()->findChild<QWidget*>("countersPanel"));
        // Only the value "2" shows the valuation strip; with nothing stored, and later with "1",
        // it is absent.
        QCOMPARE(evaluationButton() != nullptr, before == "2");
        locate();
        // Filled as soon as the city request has arrived, which makes it the sign that there is
        // something to answer.
        QTRY_VERIFY(answer);
        answer(sandbox::Response::envelope(0, QJsonObject{{"isassesscity", answered}}));
        QTRY_COMPARE(platform::UserDefaults::standard().stringForKey("isassesscity"), answered);
        QTRY_COMPARE(evaluationButton() != nullptr, answered == "2");
    }

    // A failed fix: "设置" opens the city chooser from the shown tab's root; "稍后" nothing.
    void locationFailureAlert() {
        launch("fail");
        // Leaves the home tab, so that the chooser is seen to open from another one.
        tap(1);
        locate();
        AlertView* alert = onlyAlert();
        QVERIFY(alert);
        QCOMPARE(alert->title(), "提示");
        QCOMPARE(alert->message(), "暂时无法获取您的位置，请手动设置.");
        QCOMPARE(alert->buttonTitleAtIndex(0), "稍后");
        QCOMPARE(page()->alertType(), "1");
        // Without a city there is nothing to ask the service for.
        QCOMPARE(m_server.requestCount("/index2/changecity"), 0);
        alert->buttonWithTitle("稍后")->click();
        QVERIFY(!page()->presentedViewController());

        // every failure report raises its own alert
        page()->didFailWithError(page()->locationManager(), {2, {}});
        onlyAlert()->buttonWithTitle("设置")->click();
        QCOMPARE(presentedScene(), "LocationViewController");
        QCOMPARE(page()->presentedViewController()->title(), "当前城市");
    }
};

BROKER_TEST_MAIN(PageControllerTest)
#include "tst_pagecontroller.moc"
