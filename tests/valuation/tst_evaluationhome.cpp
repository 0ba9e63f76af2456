#include <QPushButton>
#include <QToolButton>

#include "platform/NavigationBar.h"
#include "platform/PagingScrollView.h"
#include "platform/SegmentedControl.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "support/Drawn.h"
#include "support/Gestures.h"
#include "ui/LoginGate.h"
#include "ui/PagedList.h"
#include "ui/Routes.h"
#include "ui/SCNavTabBar.h"
#include "ui/SCNavTabBarController.h"
#include "valuation/ValuationNotifications.h"
#include "valuation/ValuationTestSupport.h"
#include "valuation/evaluationResultListViewController.h"
#include "valuation/evaluationResultViewController.h"
#include "valuation/evaluationViewController.h"
#include "valuation/haveRoomCerViewController.h"
#include "valuation/noneRoomCerView.h"
#include "valuation/noneRoomCerViewController.h"
#include "valuation/roomInfoViewController.h"

using valuation::evaluationViewController;
using valuation::noneRoomCerView;
using namespace valuationtest;
namespace n = valuation::notifications;

class EvaluationHomeTest : public QObject {
    Q_OBJECT
    Fixture f;
    QPointer<evaluationViewController> screen;

    // The valuation home as the home page opens it: through its route, without a title.
    void open(bool signIn) {
        f.setUpValuation();
        if (signIn) {
            f.signIn();
        }
        platform::ViewController* made = ui::routes::evaluation();
        screen = qobject_cast<evaluationViewController*>(made);
        QVERIFY(screen);
        QVERIFY(ui::ScreenPush::push(f.nav->topViewController(), screen));
        QTRY_VERIFY(screen->isVisible());
    }

    void tapSegment(int index) { f.tap(screen->segmentedControl()->segmentButton(index)); }

    platform::TextField* addressField() const {
        return screen->firstView()->noneRoomCer()->form()->detailAddressTextField;
    }

private Q_SLOTS:
    void init() { platform::NavigationBar::appearance().hidesBackTitles = false; }
    void cleanup() { f.tearDown(); }

    // Two pages, the forms' tab strip "无房本" / "有房本", the records' stand-in; the bottom bar
    // hidden; no swipe moves the pages.
    void layout() {
        open(true);
        QCOMPARE(screen->title(), QStringLiteral("评估"));
        QVERIFY(screen->hidesBottomBarWhenPushed());
        QCOMPARE(screen->segmentedControl()->titles(), (QStringList{"评估房产", "评估记录"}));
        QCOMPARE(screen->segmentedControl()->selectedSegmentIndex(), 0);
        QCOMPARE(screen->scrollView()->pageCount(), 2);
        QCOMPARE(screen->secondView()->title(), QStringLiteral("评估记录"));
        ui::SCNavTabBarController* strip = screen->firstView()->navTabbarController();
        QCOMPARE(strip->titles(), (QStringList{"无房本", "有房本"}));
        QVERIFY(screen->firstView()->noneRoomCer()->isVisible());
        testsupport::swipe(screen->scrollView(), 300, 40);
        QCOMPARE(screen->scrollView()->currentPage(), 0);
        QCOMPARE(screen->scrollView()->contentOffset(), 0);
    }

    // Tab from the list into a field its top edge cuts, as the form slides up for the keyboard:
    // the list scrolls the field into the part of it left in sight, below the "无房本" /
    // "有房本" strip, where the ring shows round it and typing shows.
    void tabBringsACutFieldOutFromUnderTheStrip() {
        open(true);
        noneRoomCerView* form = screen->firstView()->noneRoomCer()->form();
        platform::TableView* list = form->tableView();
        f.click(addressField());
        f.typeKeys(QStringLiteral("XY"));
        // The ring on 规划用途, the list dragged up until the address row is cut by its top edge.
        QVERIFY(f.tabTo(list));
        for (int i = 0; i < 8 && list->keyboardRow() != platform::IndexPath(1, 2); ++i) {
            f.press(Qt::Key_Down);
        }
        QCOMPARE(list->keyboardRow(), platform::IndexPath(1, 2));
        const int rowTop = addressField()->mapTo(list->viewport(), QPoint()).y();
        testsupport::drag(list->viewport(), QPoint(60, 300), QPoint(60, 300 - rowTop - 20));
        f.advance(1000);
        QCOMPARE(f.focused(), list);
        QVERIFY(addressField()->mapTo(list->viewport(), QPoint()).y() < 0);
        f.press(Qt::Key_Tab);
        f.advance(1000);
        QCOMPARE(f.focused(), addressField());
        QWidget* strip = screen->firstView()->navTabbarController()->findChild<QWidget*>(
            QStringLiteral("item0"));
        const int stripBottom = strip->mapTo(screen, QPoint(0, strip->height())).y();
        QVERIFY2(addressField()->mapTo(screen, QPoint()).y() >= stripBottom,
                 qPrintable(QString::number(addressField()->mapTo(screen, QPoint()).y())));
        QVERIFY(testsupport::drawn::showsFocusMark(addressField()));
        f.typeKeys(QStringLiteral("Z"));
        QCOMPARE(addressField()->text(), QStringLiteral("Z"));
    }

    // Both forms are reached from the keyboard in the order they are drawn: the strip, the
    // rows and fields, the photo, "开始评估", then the header's segments; Return on the photo
    // asks where it comes from, as a tap does.
    void theFormsAreFilledFromTheKeyboard() {
        open(true);
        QCOMPARE(f.tabCycle(),
                 QStringList({"backButton", "item0", "item1", "tableView", "detailAddressTextField",
                              "floorageTextField", "floorNumberTextField", "communityNameTextField",
                              "noteTextView", "startEvaluationButton", "segment0", "segment1"}));
        QPushButton* haveRoom = screen->firstView()->navTabbarController()->findChild<QPushButton*>(
            QStringLiteral("item1"));
        QVERIFY(f.tabTo(haveRoom));
        f.press(Qt::Key_Return);
        QTRY_VERIFY(screen->firstView()->haveRoomCer()->isVisible());
        QCOMPARE(f.tabCycle(),
                 QStringList({"inputTextField", "contentTextView", "thumbnail0", "startEvaButton",
                              "segment0", "segment1", "backButton", "item0", "item1"}));
        QVERIFY(f.tabTo(
            screen->firstView()->haveRoomCer()->findChild<QWidget*>(QStringLiteral("thumbnail0"))));
        f.press(Qt::Key_Return);
        QTRY_VERIFY(Fixture::photoSheet());
    }

    // Signed out, "评估记录" presents the sign-in scene and shows "评估房产" again, with no
    // refresh; signed in it shows the records and asks them to refresh, once.
    void recordsNeedASignIn_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed out") << false;
        QTest::newRow("signed in") << true;
    }
    void recordsNeedASignIn() {
        QFETCH(bool, signedIn);
        open(signedIn);
        Fixture::Posted posted({n::kCancelEdit, n::kNeedRefresh});
        tapSegment(1);
        if (signedIn) {
            QCOMPARE(posted.names, (QStringList{"CANCELEDITACTION", "NEEDREFRESHVIEW"}));
            QCOMPARE(screen->segmentedControl()->selectedSegmentIndex(), 1);
            QCOMPARE(screen->scrollView()->currentPage(), 1);
            QVERIFY(!ui::LoginGate::presented(screen));
            // Every records list asks for its first page.
            QTRY_COMPARE(f.server->requestCount(QStringLiteral("/assess/list")), 4);
            auto* records =
                qobject_cast<valuation::evaluationResultViewController*>(screen->secondView());
            QVERIFY(records);
            QTRY_COMPARE(records->page(0)->list()->count(), 10);
            QTRY_VERIFY(!records->page(0)->list()->tableView()->visibleCells().isEmpty());
            QVERIFY(!records->page(0)->list()->isShowingEmptyState());
            // The segment already selected sends nothing.
            tapSegment(1);
            QCOMPARE(posted.names.size(), 2);
            tapSegment(0);
            QCOMPARE(screen->scrollView()->currentPage(), 0);
            QCOMPARE(posted.names.last(), QStringLiteral("CANCELEDITACTION"));
        } else {
            QCOMPARE(posted.names, QStringList{"CANCELEDITACTION"});
            QCOMPARE(screen->segmentedControl()->selectedSegmentIndex(), 0);
            QCOMPARE(screen->scrollView()->currentPage(), 0);
            QTRY_VERIFY(ui::LoginGate::presented(screen));
        }
    }

    // "jumpToSegment" shows the records without a gate, even signed out (then with no refresh)
    // and when the control already reads "评估记录".
    void jumpToSegmentShowsTheRecords() {
        open(false);
        Fixture::Posted posted({n::kCancelEdit, n::kNeedRefresh});
        platform::NotificationCenter::defaultCenter().postNotification(n::kJumpToSegment);
        QCOMPARE(screen->segmentedControl()->selectedSegmentIndex(), 1);
        QCOMPARE(screen->scrollView()->currentPage(), 1);
        platform::NotificationCenter::defaultCenter().postNotification(n::kJumpToSegment);
        QCOMPARE(screen->scrollView()->currentPage(), 1);
        QCOMPARE(posted.names, QStringList());
        QVERIFY(!ui::LoginGate::presented(screen));
    }

    // "完成" after a request opens the records on "全部" read again: the request just made
    // shows at the top, on a first visit to the records and after an earlier one alike.
    void doneShowsTheNewRequest_data() {
        QTest::addColumn<bool>("visitedBefore");
        QTest::newRow("first visit") << false;
        QTest::newRow("read before") << true;
    }
    void doneShowsTheNewRequest() {
        QFETCH(bool, visitedBefore);
        open(true);
        auto* records =
            qobject_cast<valuation::evaluationResultViewController*>(screen->secondView());
        QVERIFY(records);
        ui::PagedList* all = records->page(0)->list();
        if (visitedBefore) {
            tapSegment(1);
            QTRY_COMPARE(all->count(), 10);
            tapSegment(0);
            QTRY_COMPARE(screen->scrollView()->currentPage(), 0);
        }
        valuation::noneRoomCerViewController* none = screen->firstView()->noneRoomCer();
        valuation::noneRoomCerView* form = none->form();
        QTRY_VERIFY(!form->provinceArray().isEmpty());
        // 上海市 浦东新区, an address, an area, 房改房, 公寓, a floor.
        for (const auto& [section, row, wheelRow] :
             QList<std::tuple<int, int, int>>{{0, 0, 1}, {0, 1, 2}, {1, 1, 1}, {1, 2, 1}}) {
            f.tapRow(form->tableView(), section, row);
            ui::ZHPickView* sheet = f.openPicker();
            QVERIFY(sheet);
            Fixture::turn(sheet, 0, wheelRow);
            Fixture::done(sheet);
            QTRY_VERIFY(!f.openPicker());
        }
        f.type(form->detailAddressTextField, QStringLiteral("世纪大道100号"));
        f.type(form->floorageTextField, QStringLiteral("120.5"));
        f.type(form->floorNumberTextField, QStringLiteral("12"));
        form->resignKeyboard();
        const int read = f.server->requestCount(QStringLiteral("/assess/list"));
        f.tap(none->startButton());
        QTRY_VERIFY(f.topAlert());
        f.answerAlert(QStringLiteral("完成"));
        QCOMPARE(screen->segmentedControl()->selectedSegmentIndex(), 1);
        QCOMPARE(records->navTabbarController()->currentController(), 0);
        QTRY_VERIFY(f.server->requestCount(QStringLiteral("/assess/list")) > read);
        const QString user =
            f.demo->accounts().signedInUser(f.server->lastRequest(QStringLiteral("/assess/add")));
        const QString made = f.valuations()->records(user).first().value("acode").toString();
        QVERIFY(!made.isEmpty());
        // The rows read before stay until the new first page has come.
        const auto top = [all] {
            return all->count() > 0 ? all->row(0).value("acode").toString() : QString();
        };
        QTRY_COMPARE(top(), made);
        QVERIFY(!all->isShowingEmptyState());
        QTRY_VERIFY(!all->tableView()->visibleCells().isEmpty());
    }

    // A segment change or a tab of the strip ends editing in the forms.
    void pageChangesEndEditing_data() {
        QTest::addColumn<bool>("byStrip");
        QTest::newRow("segment") << false;
        QTest::newRow("strip") << true;
    }
    void pageChangesEndEditing() {
        QFETCH(bool, byStrip);
        open(true);
        addressField()->setFocus();
        QTRY_VERIFY(addressField()->hasFocus());
        if (byStrip) {
            auto* tab = screen->findChild<QAbstractButton*>(QStringLiteral("item1"));
            QVERIFY(tab);
            f.tap(tab);
            QTRY_VERIFY(screen->firstView()->haveRoomCer()->isVisible());
        } else {
            tapSegment(1);
        }
        QVERIFY(!addressField()->hasFocus());
    }

    // Once the valuation home has appeared, back buttons show no title, here and elsewhere.
    void backTitlesHiddenAfterwards() {
        f.setUpValuation();
        auto* first = new platform::ViewController;
        first->setTitle(QStringLiteral("首页"));
        ui::ScreenPush::push(f.nav->topViewController(), first,
                             ui::ScreenPush::backTitled(QStringLiteral("返回")));
        QTRY_VERIFY(first->isVisible());
        auto* second = new platform::ViewController;
        ui::ScreenPush::push(first, second, ui::ScreenPush::backTitled(QStringLiteral("返回")));
        QTRY_VERIFY(second->isVisible());
        QToolButton* back = f.visible<QToolButton>(QStringLiteral("backButton"));
        QVERIFY(back);
        QCOMPARE(back->text(), QStringLiteral("返回"));
        screen = qobject_cast<evaluationViewController*>(ui::routes::evaluation());
        QVERIFY(ui::ScreenPush::push(second, screen));
        QTRY_VERIFY(screen->isVisible());
        QVERIFY(platform::NavigationBar::appearance().hidesBackTitles);
        f.nav->popToRootViewController(false);
        auto* later = new platform::ViewController;
        ui::ScreenPush::push(f.nav->topViewController(), later,
                             ui::ScreenPush::backTitled(QStringLiteral("返回")));
        QTRY_VERIFY(later->isVisible());
        back = f.visible<QToolButton>(QStringLiteral("backButton"));
        QVERIFY(back);
        QCOMPARE(back->toolButtonStyle(), Qt::ToolButtonIconOnly);  // the chevron alone
        QCOMPARE(back->accessibleName(), QStringLiteral("返回"));
    }
};

QTEST_MAIN(EvaluationHomeTest)
#include "tst_evaluationhome.moc"
