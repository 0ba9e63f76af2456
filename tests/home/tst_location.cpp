/*
 * Drives the city chooser through its widgets and checks what a choice leaves behind in the
 * session, the user defaults and the requests the test server received. A test seeds the session
 * and opens the chooser with present(), then taps rows, types in the search bar or touches the
 * index strip. The session and the defaults are shared state, so the harness is set up and torn
 * down around each test and each data row. Results that depend on a reply or on the chooser
 * closing are polled with the QTRY macros.
 */
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>

#include "core/ResourceTables.h"
#include "home/HomeTestSupport.h"
#include "home/LocationViewController.h"
#include "platform/SearchBar.h"
#include "platform/SectionIndexBar.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "support/TestEnvironment.h"

using accounttest::Fixture;
using home::LocationViewController;

class TestLocation : public QObject {
    Q_OBJECT

private:
    hometest::Harness h;
    // Turns null by itself when the controller is destroyed, so waiting for !chooser is how a test
    // sees that the chooser has closed.
    QPointer<LocationViewController> chooser;

    // The session is filled before the controller is built, so the chooser finds its city list and
    // located city from the start. Called without arguments it leaves both located fields empty,
    // which the chooser shows as a failed location.
    void present(const QString& locatedName = QString(), const QString& locatedCode = QString()) {
        core::Session& session = core::Session::shared();
        session.cityList = core::ResourceTables::array(QStringLiteral("cityCode"));
        session.locatedCityName = locatedName;
        session.locatedCityCode = locatedCode;
        chooser = new LocationViewController;
        QVERIFY(h.f.root->presentViewController(chooser, false));
        QTRY_VERIFY(chooser->isVisible());
    }
    platform::TableView* table() const { return chooser->dataList(); }
    // Asks the controller for the cell of every row, section by section, so rows scrolled out of
    // view are listed too. The head row is part of the list while no search is running.
    QStringList shownNames() const {
        QStringList names;
        for (int s = 0; s < table()->numberOfSections(); ++s) {
            for (int r = 0; r < table()->numberOfRowsInSection(s); ++r) {
                names << chooser->cellForRowAtIndexPath(table(), {s, r})->textLabel()->text();
            }
        }
        return names;
    }
    void tapRow(int section, int row) {
        // The click goes to a point in the viewport taken from the cell's geometry, so the row has
        // to be scrolled into view before its cell is looked up.
        table()->scrollToRowAtIndexPath({section, row}, platform::TableView::ScrollPosition::Top);
        platform::TableViewCell* cell = table()->cellForRowAtIndexPath({section, row});
        QVERIFY(cell);
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cell->geometry().center());
    }

private Q_SLOTS:
    void init() { h.setUp(); }
    void cleanup() { h.tearDown(); }

    void layout() {
        present("上海市", "310000");
        QVERIFY(h.f.showsText("当前城市"));
        QVERIFY(h.f.visible<QPushButton>("cancelButton"));
        const QStringList titles = table()->sectionIndexTitles();
        QCOMPARE(titles.first(), platform::SectionIndexBar::kSearch);
        QCOMPARE(titles.at(1), QString("当"));
        QCOMPARE(titles.at(2), QString("A"));
        // The strip has the search glass first and then one title per section, so entry n belongs
        // to section n - 1: "当" at 1 is the head section 0 and "A" at 2 is section 1.
        QCOMPARE(titles.size(), chooser->dataSrouce().size() + 1);
        QCOMPARE(table()->numberOfRowsInSection(0), 1);
        QCOMPARE(chooser->cellForRowAtIndexPath(table(), {0, 0})->textLabel()->text(),
                 QString("上海市"));
        QCOMPARE(table()->tableHeaderView(), static_cast<QWidget*>(chooser->searchBar()));
    }

    // The head row chooses the located city: session, defaults, request, closed.
    void chooseLocatedCity() {
        present("广州市", "440100");
        tapRow(0, 0);
        QTRY_VERIFY(!chooser);
        QCOMPARE(core::Session::shared().currentCityCode, QString("440100"));
        QCOMPARE(core::Session::shared().currentCityName, QString("广州市"));
        QCOMPARE(platform::UserDefaults::standard().stringForKey("citycode"), QString("440100"));
        QCOMPARE(platform::UserDefaults::standard().stringForKey("cityname"), QString("广州市"));
        QTRY_COMPARE(h.f.server->lastRequest("/index2/changecity").queryValue("citycode"),
                     QString("440100"));
        // This value comes with the reply to the request above, later than the city code and name,
        // so it is polled for.
        QTRY_COMPARE(platform::UserDefaults::standard().stringForKey("kf_team_code"),
                     QString("kf_3001_team"));
        QCOMPARE(platform::UserDefaults::standard().stringForKey("isassesscity"), QString("1"));
        QVERIFY(!core::Session::shared().isCitySwitched);
    }

    // Location failed: the head row asks; "取消" stays, "切换" chooses 北京市.
    void failedHead() {
        present();
        QCOMPARE(chooser->cellForRowAtIndexPath(table(), {0, 0})->textLabel()->text(),
                 QString("定位失败"));
        tapRow(0, 0);
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::buttonTitles(Fixture::topAlert()), (QStringList{"取消", "切换"}));
        // answerAlert() presses the named button and returns the text the alert showed, so one
        // line both checks the question and declines it.
        QCOMPARE(Fixture::answerAlert("取消"), QString("定位失败，是否切换至默认位置北京市？"));
        QVERIFY(chooser);
        QCOMPARE(h.f.server->requestCount("/index2/changecity"), 0);
        tapRow(0, 0);
        QTRY_VERIFY(Fixture::topAlert());
        Fixture::answerAlert("切换");
        QTRY_VERIFY(!chooser);
        QCOMPARE(core::Session::shared().currentCityCode, QString("110000"));
        QCOMPARE(core::Session::shared().currentCityName, QString("北京市"));
        QCOMPARE(platform::UserDefaults::standard().stringForKey("cityname"), QString("北京市"));
        QTRY_COMPARE(h.f.server->lastRequest("/index2/changecity").queryValue("citycode"),
                     QString("110000"));
    }

    void search_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");  // -1: every city of the table
        QTest::newRow("州") << "州" << 0;
        QTest::newRow("no match") << "zz" << 0;
        QTest::newRow("cleared") << "" << -1;
    }
    // A plain, case-sensitive substring over every section but the head.
    void search() {
        QFETCH(QString, text);
        present("杭州市", "330100");
        int all = 0;
        int matching = 0;
        // The expected counts are taken from the same table the chooser was given, so the test
        // holds when cities are added to it. Element 1 of the table holds the sections, each with
        // its own "citylist".
        const QJsonArray sections = core::Session::shared().cityList.at(1).toArray();
        for (const QJsonValue& section : sections) {
            for (const QJsonValue& city : section.toObject().value("citylist").toArray()) {
                ++all;
                matching += city.toObject().value("name").toString().contains(text) ? 1 : 0;
            }
        }
        // A first search is run so that the second text changes a search in progress. For the
        // empty text this means going back from results to the full list.
        Fixture::type(chooser->searchBar()->textField(), "州");
        Fixture::type(chooser->searchBar()->textField(), text);
        if (text.isEmpty()) {
            QVERIFY(!chooser->isSearch());
            // The extra one is the head row with the located city, which is not among the counted
            // cities.
            QCOMPARE(shownNames().size(), all + 1);
            return;
        }
        QVERIFY(chooser->isSearch());
        QCOMPARE(table()->numberOfSections(), 1);
        QCOMPARE(shownNames().size(), matching);
        QVERIFY(!shownNames().contains("杭州市") || matching > 0);
        for (const QString& name : shownNames()) {
            QVERIFY(name.contains(text));
        }
        auto* header = table()->headerViewForSection(0);
        QCOMPARE(hometest::Harness::labelText(header), QString("当前位置"));
        if (text == "zz") {
            QCOMPARE(shownNames().size(), 0);
        }
        // The search key hides the keyboard.
        QTest::keyClick(chooser->searchBar()->textField(), Qt::Key_Return);
        QVERIFY(!chooser->searchBar()->isFirstResponder());
    }

    // The glass shows the search bar; a letter jumps to its section.
    void sectionIndex() {
        present("上海市", "310000");
        // Entry 5 of the strip is section 4, because entry 0 is the search glass.
        table()->touchSectionIndex(5);
        QVERIFY(table()->contentOffset().y() > 0);
        QCOMPARE(table()->indexPathsForVisibleRows().first().section, 4);
        table()->touchSectionIndex(0);
        QCOMPARE(table()->contentOffset().y(), 0);
        QVERIFY(chooser->searchBar()->isVisible());
    }

    // The reply lands after the chooser closed: only the defaults change.
    void lateReply() {
        // Replies are held before the tap, so the request cannot be answered before the chooser
        // has closed.
        h.f.server->holdReplies("/index2/changecity");
        present("深圳市", "440300");
        tapRow(0, 0);
        QTRY_VERIFY(!chooser);
        QTRY_COMPARE(h.f.server->heldCount("/index2/changecity"), 1);
        // The request has reached the server and its reply is still held, so an empty value here
        // shows that the code is not written ahead of the reply.
        QVERIFY(platform::UserDefaults::standard().stringForKey("kf_team_code").isEmpty());
        QVERIFY(h.f.server->releaseHeld("/index2/changecity"));
        QTRY_COMPARE(platform::UserDefaults::standard().stringForKey("kf_team_code"),
                     QString("kf_3002_team"));
    }

    void cancelChangesNothing() {
        present("上海市", "310000");
        Fixture::tap(h.f.visible<QPushButton>("cancelButton"));
        QTRY_VERIFY(!chooser);
        QVERIFY(core::Session::shared().currentCityCode.isEmpty());
        // Requests still under way are given time to arrive; without this a count of zero could
        // just mean that the check came too early.
        h.f.settleRequests();
        QCOMPARE(h.f.server->requestCount("/index2/changecity"), 0);
    }
};

BROKER_TEST_MAIN(TestLocation)
#include "tst_location.moc"
