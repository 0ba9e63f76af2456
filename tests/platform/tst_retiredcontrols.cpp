/*
 * Taps one control per data row and checks what becomes of it when its own tap handler discards or
 * rebuilds it. A Scene value names the situation, and build() makes the widgets and fills the
 * shared members m_control, m_at, m_acted and m_rearm. The test body works from those members
 * alone, whatever the scene. Tapping and running the deferred deletions are separate steps, so the
 * control can be examined between them. init() empties the members before a row and cleanup()
 * closes the screen after it, so a scene has to set up all it needs itself.
 */
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "platform/AlertView.h"
#include "platform/BarButtonItem.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/PagingScrollView.h"
#include "platform/PickerWheel.h"
#include "platform/SegmentedControl.h"
#include "platform/TabBar.h"
#include "platform/TabBarController.h"
#include "platform/TabBarItem.h"
#include "platform/TableView.h"
#include "platform/Window.h"
#include "support/ScreenFixture.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

using namespace platform;
using testsupport::flushDeletes;
using testsupport::ScreenFixture;

namespace {

// What the tapped control's own tap does to it.
enum class Scene {
    BarButtonPushes,
    BarButtonPops,
    // This scene, TabChanges and CellReloadsTheTable expect the control to outlive its tap, so
    // these three also set m_rearm for a second one.
    BackButtonPops,
    AlertRaisesTheNext,
    AlertAddsAButton,
    WheelTapSetsFewerWheels,
    TabChanges,
    TabSetsNewTabs,
    SegmentRenamesTheSegments,
    PageTapSetsNewPages,
    TitleViewReplacesItself,
    CellReloadsTheTable,
};

// The screen has no parent when returned; the callers hand it to a navigation controller, as its
// root or by a push.
ViewController* namedScreen(const QString& name) {
    auto* screen = new ViewController;
    screen->setObjectName(name);
    screen->setTitle(name);
    return screen;
}

// The object name matters as much as the text: PageTapSetsNewPages finds its page by it.
QWidget* page(const QString& name) {
    auto* view = new QLabel(name);
    view->setObjectName(name);
    return view;
}

// Five rows of one kind, reused; a tap on one reloads the table.
class ReloadingRows : public QObject, public TableViewDataSource, public TableViewDelegate {
public:
    using QObject::QObject;
    // Must be set before a row is tapped, because didSelectRowAtIndexPath() calls it unchecked and
    // an empty std::function throws.
    std::function<void()> tapped;

    int numberOfRowsInSection(TableView*, int) override { return 5; }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& path) override {
        TableViewCell* cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        if (!cell) {
            cell = new TableViewCell(QStringLiteral("row"));
        }
        // Set on reused cells as well as new ones, since a dequeued cell may still carry the name
        // of the row it showed before.
        cell->setObjectName(QStringLiteral("row%1").arg(path.row));
        return cell;
    }
    void didSelectRowAtIndexPath(TableView* table, const IndexPath&) override {
        // The tap is counted first. The reload then runs while the table is still reporting the
        // tap on one of its cells, which is the situation under test.
        tapped();
        table->reloadData();
    }
};

}  // namespace

class RetiredControlsTest : public QObject {
    Q_OBJECT

private:
    // A scene opens this once, directly or through openStack() or openTabs(), before it uses the
    // window or makes children of root.
    ScreenFixture m_screen;
    // The control the tap may throw away, where on the window the finger goes, how often the
    // tap's action ran, and (for a control that stays) what makes a second tap act again.
    QPointer<QWidget> m_control;
    // A function and not a stored point, so the place is worked out afresh for the second tap,
    // after the first tap and m_rearm may have changed the layout.
    std::function<QPoint()> m_at;
    int m_acted = 0;
    std::function<void()> m_rearm;

    // mapTo() needs the window to be an ancestor of the widget, so this holds only while the
    // widget is in the window. A 40 by 20 widget whose corner lies at (100, 50) in the window
    // gives (119, 59), as QRect::center() rounds (19.5, 9.5) down.
    QPoint centreOf(QWidget* widget) const {
        return widget->mapTo(m_screen.window, widget->rect().center());
    }
    // The lambda reads m_control when it is called, not now. The control must therefore still
    // exist at the tap, which the test checks before both of its taps.
    void aimAtControl() {
        m_at = [this] { return centreOf(m_control); };
    }

    // The stack starts with one screen, so a push brings it to two and a pop back to one, the size
    // that BackButtonPops counts.
    NavigationController* openStack() {
        auto* nav = new NavigationController(namedScreen(QStringLiteral("first")));
        m_screen.open(nav);
        return nav;
    }
    // The tabs are set before the controller goes on screen, so both bar buttons exist when the
    // scenes look up button 1.
    TabBarController* openTabs() {
        auto* tabs = new TabBarController;
        tabs->setViewControllers(twoTabs());
        m_screen.open(tabs);
        return tabs;
    }
    // Builds new controllers on every call. TabSetsNewTabs relies on that: its second set has the
    // same titles but shares no object with the first.
    static QList<ViewController*> twoTabs() {
        QList<ViewController*> list;
        for (const QString& title : {QStringLiteral("首页"), QStringLiteral("我的")}) {
            auto* tab = new NavigationController(namedScreen(title));
            tab->tabBarItem()->setTitle(title);
            list.append(tab);
        }
        return list;
    }

    // Every case opens the screen, wires an action that adds to m_acted, and stores the control
    // with its aim. A control that cannot be found leaves m_control null, and the test stops at
    // its first check instead of tapping.
    void build(Scene scene) {
        switch (scene) {
            case Scene::BarButtonPushes: {
                NavigationController* nav = openStack();
                auto* next = new BarButtonItem(QStringLiteral("下一步"));
                nav->topViewController()->navigationItem()->setRightBarButtonItem(next);
                connect(next, &BarButtonItem::triggered, nav, [this, nav] {
                    ++m_acted;
                    nav->pushViewController(namedScreen(QStringLiteral("second")), true);
                });
                m_control =
                    nav->navigationBar()->findChild<QToolButton*>(QStringLiteral("rightBarButton"));
                aimAtControl();
                break;
            }
            case Scene::BarButtonPops: {
                NavigationController* nav = openStack();
                ViewController* second = namedScreen(QStringLiteral("second"));
                auto* back = new BarButtonItem(QStringLiteral("返回"));
                // The button belongs to the screen that its tap pops, so the handler removes the
                // very item it was triggered from.
                second->navigationItem()->setLeftBarButtonItem(back);
                connect(back, &BarButtonItem::triggered, nav, [this, nav] {
                    ++m_acted;
                    nav->popViewController(true);
                });
                // The push has to come before the lookup, because the left button is this screen's
                // and not the first one's.
                nav->pushViewController(second, false);
                m_control =
                    nav->navigationBar()->findChild<QToolButton*>(QStringLiteral("leftBarButton"));
                aimAtControl();
                break;
            }
            case Scene::BackButtonPops: {
                NavigationController* nav = openStack();
                // Pushes change the stack too, so only a return to one screen counts. Building
                // pushes to two and leaves m_acted at 0, the first tap makes it 1, the push in
                // m_rearm adds nothing, and the second tap makes it 2.
                connect(nav, &NavigationController::stackChanged, this, [this, nav] {
                    if (nav->viewControllers().size() == 1) {
                        ++m_acted;
                    }
                });
                m_rearm = [nav] {
                    nav->pushViewController(namedScreen(QStringLiteral("again")), false);
                };
                // The same step serves as setup: without a second screen there would be nothing to
                // go back to.
                m_rearm();
                m_control = nav->navigationBar()->backButton();
                aimAtControl();
                break;
            }
            case Scene::AlertRaisesTheNext: {
                m_screen.open();
                AlertView* alert = AlertView::showAlert(
                    QStringLiteral("提示"), QStringLiteral("第一个"), {QStringLiteral("确定")},
                    this, [this](int) {
                        ++m_acted;
                        // The second alert gets no handler, so nothing it does can raise m_acted
                        // above 1.
                        AlertView::showAlert(QStringLiteral("提示"), QStringLiteral("第二个"),
                                             {QStringLiteral("确定")});
                    });
                m_control = alert->buttonAt(0);
                // The alert has to be in its final place before the tap, or the finger could miss
                // the button.
                ScreenFixture::waitForArrival(alert);
                aimAtControl();
                break;
            }
            case Scene::AlertAddsAButton: {
                m_screen.open();
                AlertView* alert =
                    AlertView::showAlert(QStringLiteral("提示"), QStringLiteral("选择"),
                                         {QStringLiteral("取消"), QStringLiteral("确定")});
                // The tapped choice stays in the alert, yet its row expects the old button widget
                // to be replaced when another button is added.
                connect(alert, &AlertView::clicked, this, [this, alert](int) {
                    ++m_acted;
                    alert->addButtonWithTitle(QStringLiteral("稍后"));
                });
                m_control = alert->buttonAt(1);
                ScreenFixture::waitForArrival(alert);
                aimAtControl();
                break;
            }
            case Scene::WheelTapSetsFewerWheels: {
                m_screen.open();
                auto* wheel = new PickerWheel(m_screen.root);
                wheel->setGeometry(0, 200, 375, PickerWheel::DefaultHeight);
                const QStringList cities{QStringLiteral("北京"), QStringLiteral("上海"),
                                         QStringLiteral("广州")};
                wheel->setComponents(
                    {cities,
                     {QStringLiteral("东城"), QStringLiteral("西城"), QStringLiteral("朝阳")}});
                wheel->show();
                // A city without districts: the districts' wheel goes.
                connect(wheel, &PickerWheel::didSelectRow, this,
                        [this, wheel, cities](int, int component) {
                            // Selections in the cities' wheel are ignored, so one reported while
                            // the components are being replaced would neither count nor replace
                            // them again.
                            if (component == 1) {
                                ++m_acted;
                                wheel->setComponents({cities});
                            }
                        });
                // The rows of a QListWidget are items and not widgets, so the whole list is the
                // control that is watched.
                QListWidget* districts = wheel->componentView(1);
                m_control = districts;
                // The row under the chosen one.
                const QRect row = districts->visualItemRect(districts->item(1));
                // visualItemRect() answers in viewport coordinates, so the mapping starts at the
                // viewport and not at the list. The rectangle is copied now, which spares the
                // lambda from touching the item later.
                m_at = [this, districts, row] {
                    return districts->viewport()->mapTo(m_screen.window, row.center());
                };
                break;
            }
            case Scene::TabChanges: {
                TabBarController* tabs = openTabs();
                connect(tabs, &TabBarController::didSelectViewController, this,
                        [this] { ++m_acted; });
                // Goes back to the first tab so that the second tap is a real change again. The
                // final count of 2 also requires that this selection in code adds nothing.
                m_rearm = [tabs] { tabs->setSelectedIndex(0); };
                m_control = tabs->tabBar()->buttonAt(1);
                aimAtControl();
                break;
            }
            case Scene::TabSetsNewTabs: {
                TabBarController* tabs = openTabs();
                // The tabs are replaced while the controller is still announcing the selection of
                // one of the old ones.
                connect(tabs, &TabBarController::didSelectViewController, this, [this, tabs] {
                    ++m_acted;
                    tabs->setViewControllers(twoTabs());
                });
                m_control = tabs->tabBar()->buttonAt(1);
                aimAtControl();
                break;
            }
            case Scene::SegmentRenamesTheSegments: {
                m_screen.open();
                auto* segments = new SegmentedControl(
                    {QStringLiteral("全部"), QStringLiteral("热门")}, m_screen.root);
                segments->setGeometry(20, 100, 200, 29);
                segments->show();
                connect(segments, &SegmentedControl::valueChanged, this, [this, segments](int i) {
                    ++m_acted;
                    segments->setTitles({QStringLiteral("全部(3)"), QStringLiteral("热门(1)")});
                    // Puts the selection back after the renaming. If this announced valueChanged
                    // again, the handler would re-enter itself and m_acted would pass 1.
                    segments->setSelectedSegmentIndex(i);
                });
                m_control = segments->segmentButton(1);
                aimAtControl();
                break;
            }
            case Scene::PageTapSetsNewPages: {
                m_screen.open();
                auto* pages = new PagingScrollView(m_screen.root);
                pages->setGeometry(0, 100, 375, 200);
                pages->setPages({page(QStringLiteral("pageA")), page(QStringLiteral("pageB"))});
                pages->show();
                connect(pages, &PagingScrollView::pageTapped, this, [this, pages](int) {
                    ++m_acted;
                    // The new set leaves out both old pages, so the tapped page has no place left
                    // in the view.
                    pages->setPages({page(QStringLiteral("pageC"))});
                });
                m_control = pages->findChild<QWidget*>(QStringLiteral("pageA"));
                aimAtControl();
                break;
            }
            case Scene::TitleViewReplacesItself: {
                NavigationController* nav = openStack();
                NavigationItem* item = nav->topViewController()->navigationItem();
                auto* title =
                    new SegmentedControl({QStringLiteral("全部"), QStringLiteral("热门")});
                item->setTitleView(title);
                connect(title, &SegmentedControl::valueChanged, this, [this, item] {
                    ++m_acted;
                    item->setTitleView(new SegmentedControl(
                        {QStringLiteral("全部"), QStringLiteral("热门"), QStringLiteral("最新")}));
                });
                m_control = title;
                QPushButton* segment = title->segmentButton(1);
                // The whole title view is watched but the finger goes to its second segment, so
                // aimAtControl() does not fit. The plain pointer is enough because this scene is
                // tapped once, while the title view still exists.
                m_at = [this, segment] { return centreOf(segment); };
                break;
            }
            case Scene::CellReloadsTheTable: {
                m_screen.open();
                auto* table = new TableView(m_screen.root);
                table->setGeometry(0, 64, 375, 400);
                // Parented to the table, so the data source and delegate go away together with it.
                auto* rows = new ReloadingRows(table);
                rows->tapped = [this] { ++m_acted; };
                table->setDataSource(rows);
                table->setDelegate(rows);
                table->reloadData();
                table->show();
                // A row can be tapped again without preparation, but the test calls m_rearm for
                // controls that stay, and an empty std::function would throw.
                m_rearm = [] {};
                // The cell object itself is watched, and the aim follows it even if the reload
                // gives it to another row.
                m_control = table->cellForRowAtIndexPath({0, 1});
                aimAtControl();
                break;
            }
        }
    }

private Q_SLOTS:
    // The functions are emptied as well as the pointer, since they hold pointers to widgets of the
    // previous row's screen.
    void init() {
        m_control.clear();
        m_at = {};
        m_acted = 0;
        m_rearm = {};
    }
    // Qt Test runs this after a failed row too, so an early return from a check still closes the
    // screen.
    void cleanup() { m_screen.close(); }

    // A control whose own tap throws it away (or the view it lies in) is still there when the
    // window has handled the release, out of sight and out of the window, and gone on the next
    // turn of the event loop; one its tap keeps stays and answers the next tap.
    void ownTapLeavesTheControlForTheNextTurn_data() {
        // Scenes travel as int and are cast back in the test. The second column is true where the
        // control must be gone after its tap, and false where the same object must take a second
        // one.
        QTest::addColumn<int>("scene");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("bar button that pushes a screen") << int(Scene::BarButtonPushes) << true;
        QTest::newRow("bar button that pops its screen") << int(Scene::BarButtonPops) << true;
        QTest::newRow("back button") << int(Scene::BackButtonPops) << false;
        QTest::newRow("alert button that raises the next alert")
            << int(Scene::AlertRaisesTheNext) << true;
        QTest::newRow("alert button that adds a button") << int(Scene::AlertAddsAButton) << true;
        QTest::newRow("wheel row that leaves fewer wheels")
            << int(Scene::WheelTapSetsFewerWheels) << true;
        QTest::newRow("tab button") << int(Scene::TabChanges) << false;
        QTest::newRow("tab button that sets new tabs") << int(Scene::TabSetsNewTabs) << true;
        QTest::newRow("segment that renames the segments")
            << int(Scene::SegmentRenamesTheSegments) << true;
        QTest::newRow("page that sets new pages") << int(Scene::PageTapSetsNewPages) << true;
        QTest::newRow("title view that replaces itself")
            << int(Scene::TitleViewReplacesItself) << true;
        QTest::newRow("table row that reloads the table")
            << int(Scene::CellReloadsTheTable) << false;
    }
    void ownTapLeavesTheControlForTheNextTurn() {
        QFETCH(int, scene);
        QFETCH(bool, replaced);
        build(Scene(scene));
        QVERIFY(m_control);
        QVERIFY(m_control->isVisible());

        m_screen.tapWithinTurn(m_at());
        QCOMPARE(m_acted, 1);
        // A QPointer turns null when its object is destroyed, so this tells a control deleted
        // during the tap from one merely put aside.
        QVERIFY2(m_control, "deleted inside its own tap");
        if (replaced) {
            // These two checks must come before flushDeletes(), while the control can still be
            // asked.
            QVERIFY(!m_control->isVisible());
            QVERIFY(!m_screen.window->isAncestorOf(m_control));
            flushDeletes();
            QVERIFY(m_control.isNull());
            return;
        }
        // Running the deletions before the second tap shows that the first one did not leave this
        // control waiting to be deleted.
        flushDeletes();
        QVERIFY(m_control);
        m_rearm();
        QVERIFY(m_control->isVisible());
        m_screen.tapWithinTurn(m_at());
        QCOMPARE(m_acted, 2);
        flushDeletes();
        QVERIFY(m_control);
    }
};

// The Q_OBJECT class is declared in a .cpp, so its meta-object code has to be included here, after
// the class.
BROKER_TEST_MAIN(RetiredControlsTest)
#include "tst_retiredcontrols.moc"
