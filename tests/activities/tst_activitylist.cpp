// The list of all activities: its first query, each filter's request, the pickers, paging to
// the end, the empty notice, opening a row and chatting with its organiser; and the banners,
// whose table every carousel shares.
#include <QAccessible>
#include <QPushButton>

#include "ActivitiesTestSupport.h"
#include "activities/NewAcTableViewCell.h"
#include "activities/NewActivityViewController.h"
#include "activities/NewInfoViewController.h"
#include "core/JsonText.h"
#include "core/Session.h"
#include "platform/Carousel.h"
#include "platform/Hud.h"
#include "platform/IndexPath.h"
#include "platform/PageControl.h"
#include "platform/PlainLabel.h"
#include "platform/RefreshFooter.h"
#include "platform/TableView.h"
#include "support/TestEnvironment.h"
#include "ui/BannerRoutes.h"
#include "ui/ChatOpener.h"
#include "ui/EmptyStateView.h"
#include "ui/LoginGate.h"
#include "ui/PagedList.h"
#include "ui/PlaceholderScreen.h"

using activities::NewAcTableViewCell;
using activities::NewActivityViewController;
using sandbox::DemoActivities;

namespace {
// Path of the list's request. The tests count requests to it and read their recorded queries to
// tell what a choice or a page turn has sent.
const QString kNew = QStringLiteral("/activity/new");
}

// QtTest calls init() before and cleanup() after each test slot, and for each row of a data-driven
// one, so no test may rely on a screen or sign-in left by another. Each test opens its own screen,
// and a server reply that the first load should meet has to be set before open().
class ActivityListTest : public QObject {
    Q_OBJECT
    activitiestest::Fixture f;
    // QPointer turns null by itself when the screen is destroyed, so no stale address is carried
    // from one test into the next.
    QPointer<NewActivityViewController> screen;

    // Brings the screen up on top of the fixture's navigation and returns once the first page is
    // in. It is void because the QTRY macros leave a failing function with a bare return.
    void open() {
        screen = new NewActivityViewController;
        f.nav->pushViewController(screen, false);
        screen->loadViewIfNeeded();
        // Six is the page size asked for in the first query, so this waits for one full page. The
        // demo data must hold at least that many activities.
        QTRY_COMPARE(screen->list()->count(), 6);
        // Rows can be in while something still covers the screen, and the tests go on to tap its
        // heads.
        QTRY_VERIFY(f.overlaysClear());
    }

    // Opens head's picker, turns its wheel to row and confirms.
    void choose(int head, int row) {
        // Precondition: no picker is open. A tap on a head while one is open would close it
        // instead, as secondHeadCloses() shows.
        f.tapView(screen->head(head));
        QVERIFY(screen->isPick());
        ui::ZHPickView* sheet = screen->picker().pickView();
        QVERIFY(sheet);
        // Rows count from 0, and row 0 is the "all" entry of a head, which sends an empty code.
        activitiestest::Fixture::turn(sheet, 0, row);
        activitiestest::Fixture::done(sheet);
        QVERIFY(!screen->isPick());
    }

private Q_SLOTS:
    void init() { f.setUpActivities(); }
    void cleanup() { f.tearDown(); }

    // The first request must carry all three filter keys, though nothing has been chosen yet: an
    // empty value stands for "all", and an empty cursor for the first page.
    void firstLoad() {
        open();
        const sandbox::RecordedRequest first = f.server->requests(kNew).first();
        const QList<QPair<QString, QString>> expected{
            {"cursor", ""}, {"size", "6"}, {"citycode", ""}, {"category", ""}, {"moneytype", ""}};
        for (const auto& [key, value] : expected) {
            // Presence is checked apart from the value, since a missing key could also read as an
            // empty string and pass the comparison below.
            QVERIFY2(first.query.hasQueryItem(key), qPrintable(key));
            QCOMPARE(first.queryValue(key), value);
        }
        QVERIFY(!first.query.hasQueryItem("action"));
        QCOMPARE(screen->headText(0), QStringLiteral("全部类型"));
        QCOMPARE(screen->headText(1), QStringLiteral("全部区域"));
        QCOMPARE(screen->headText(2), QStringLiteral("全部方式"));
    }

    // Each choice sends its code; the choice a head already shows sends nothing.
    void filters() {
        open();
        struct Step {
            int head;
            int row;
            const char* key;
            const char* value;  // nullptr: nothing sent
        };
        // The order matters, as each step starts from the choice the one before it left. Fee row 2
        // sends "10" the first time; repeated at once it sends nothing, because the head already
        // shows it; row 0 then sends the empty code.
        const Step steps[] = {
            {NewActivityViewController::FeeHead, 2, "moneytype", "10"},  // AA制
            {NewActivityViewController::FeeHead, 2, "moneytype", nullptr},
            {NewActivityViewController::FeeHead, 0, "moneytype", ""},     // 全部方式
            {NewActivityViewController::TypeHead, 3, "category", "ktv"},  // KTV
            {NewActivityViewController::TypeHead, 0, "category", ""},
            {NewActivityViewController::CityHead, 2, "citycode", "310000"},  // 上海市
            {NewActivityViewController::CityHead, 0, "citycode", ""},        // 全部区域
        };
        for (const Step& step : steps) {
            // Taken anew for each step, so that exactly one request more, or none, can be told
            // apart whatever the earlier steps sent.
            const int before = f.server->requestCount(kNew);
            choose(step.head, step.row);
            // Without this wait the "nothing sent" check could pass simply because it ran before
            // an unwanted request went out.
            f.settleRequests();
            if (!step.value) {
                QCOMPARE(f.server->requestCount(kNew), before);
                continue;
            }
            QTRY_COMPARE(f.server->requestCount(kNew), before + 1);
            QCOMPARE(f.server->lastRequest(kNew).queryValue(step.key),
                     QString::fromUtf8(step.value));
            // A new filter starts again at the first page, so the cursor of the rows already shown
            // must not go along.
            QCOMPARE(f.server->lastRequest(kNew).queryValue("cursor"), QString());
        }
    }

    // The city wheel: "全部区域", the three first cities, then the table's order.
    void cityChoices() {
        open();
        const QStringList cities = screen->cityChoices();
        QCOMPARE(cities.mid(0, 4), (QStringList{"全部区域", "北京市", "上海市", "广州市"}));
        // A city moved to the front must not turn up a second time at its place in the table.
        QCOMPARE(cities.count("北京市"), 1);
        QVERIFY(cities.contains("天津市"));
    }

    // A tap on another head while a picker is open only closes it (its mask takes the tap).
    void secondHeadCloses() {
        // isPick() tells whether a picker is open; pickType() only names the one opened last and
        // keeps its value after closing, so it cannot serve as a sign of an open picker.
        open();
        f.tapView(screen->head(0));
        QVERIFY(screen->isPick());
        QCOMPARE(screen->pickType(), QStringLiteral("type"));
        f.tapThroughWindow(screen->head(2));  // the picker's mask lies over the heads
        QVERIFY(!screen->isPick());
        // Still the first head's type: the tap closed its picker without opening the other. The
        // next tap, with nothing over the heads, is the one that switches to "fangshi".
        QCOMPARE(screen->pickType(), QStringLiteral("type"));
        f.tapView(screen->head(2));
        QVERIFY(screen->isPick());
        QCOMPARE(screen->pickType(), QStringLiteral("fangshi"));
        screen->closePick();
        QVERIFY(!screen->isPick());
    }

    // Pages of six to the end; a filter change makes load-more available again.
    void pagingToTheEnd() {
        // Loads page after page, each time passing on the cursor of the last row shown, until a
        // page adds nothing. Were there 12 activities, the count would go 6, 12, 12 and the loop
        // would stop after its second load.
        open();
        int count = 6;
        while (true) {
            // Read before loadMore(), because the reply appends rows and the last row would then
            // be another one.
            const QString cursor =
                core::jsonText(screen->list()->row(screen->list()->count() - 1), "cursor");
            const int sent = f.server->requestCount(kNew);
            screen->list()->loadMore();
            QTRY_COMPARE(f.server->requestCount(kNew), sent + 1);
            QCOMPARE(f.server->lastRequest(kNew).queryValue("cursor"), cursor);
            // The request count rises before the reply has been turned into rows. Comparing the
            // row count too early would look like the end of the list.
            f.settleRequests();
            if (screen->list()->count() == count) {
                break;
            }
            count = screen->list()->count();
        }
        QTRY_COMPARE(screen->list()->refreshFooter()->stateText(), QStringLiteral("全部加载完成"));
        // Row 1 rather than 0: the fee head still shows row 0, and choosing what is already shown
        // sends no request, so the footer would have no reason to change.
        choose(NewActivityViewController::FeeHead, 1);
        QTRY_VERIFY(screen->list()->refreshFooter()->stateText() != QStringLiteral("全部加载完成"));
    }

    // A filter that finds nothing shows the notice; the next rows take it away.
    void emptyNotice() {
        open();
        // The row is looked up by name because cities after the first few follow the table's
        // order. The test needs a city for which the demo data has no activity.
        choose(NewActivityViewController::CityHead,
               int(screen->cityChoices().indexOf(QStringLiteral("重庆市"))));
        QTRY_COMPARE(screen->list()->count(), 0);
        QTRY_VERIFY(screen->list()->isShowingEmptyState());
        QCOMPARE(screen->list()->emptyText(), QStringLiteral("现在还没有活动哦~"));
        // Back to "all", which sends an empty city code and so brings rows again.
        choose(NewActivityViewController::CityHead, 0);
        QTRY_VERIFY(screen->list()->count() > 0);
        QVERIFY(!screen->list()->isShowingEmptyState());
    }

    // Calls the selection handler directly with section 0, row 1. Row 1 instead of 0 makes an
    // ignored index show up, since the "aid" values would then differ.
    void rowOpensDetail() {
        open();
        const QJsonObject row = screen->list()->row(1);
        screen->didSelectRowAtIndexPath(screen->list()->tableView(), platform::IndexPath(0, 1));
        QTRY_VERIFY(qobject_cast<activities::NewInfoViewController*>(f.nav->topViewController()));
        auto* detail = qobject_cast<activities::NewInfoViewController*>(f.nav->topViewController());
        QCOMPARE(detail->title(), QStringLiteral("活动详情"));
        QCOMPARE(detail->chuanStr(), QStringLiteral("listdetail"));
        // The activity's id is checked twice: in what the detail screen was handed, and in the
        // request that screen sent for itself.
        QCOMPARE(core::jsonText(detail->findInfo(), "aid"), core::jsonText(row, "aid"));
        QCOMPARE(f.server->lastRequest("/activity/detail").queryValue("aid"),
                 core::jsonText(row, "aid"));
    }

    // Checks a cell of the live table first, then one cell filled again and again by hand, as a
    // table does when it reuses cells. Whatever an earlier activity set must be gone after the
    // next.
    void rowViews() {
        open();
        auto* cell = qobject_cast<activities::NewAcTableViewCell*>(
            screen->list()->tableView()->cellForRowAtIndexPath(platform::IndexPath(0, 0)));
        QVERIFY(cell);
        const QJsonObject row = screen->list()->row(0);
        QCOMPARE(cell->titleLabel->text(), core::jsonText(row, "title"));
        QCOMPARE(cell->nameLabel->text(),
                 core::jsonText(row.value("userinfo").toObject(), "nickname"));
        // The tag carries the row: 1000 plus the row's index, so row 0 has 1000 and chatWith(1001)
        // means row 1.
        QCOMPARE(cell->chatTag(), 1000);
        // The list marks only the expired.
        activities::NewAcTableViewCell reused;
        reused.setActivity(QJsonObject{{"status", "15"}}, 3, QStringLiteral("q_event_stu_03"));
        // Status "20" with no badge name must leave the stamp hidden, even though the call before
        // it showed one on the same cell.
        reused.setActivity(QJsonObject{{"status", "20"}, {"moneytypename", "免费"}}, 4, QString());
        // isVisibleTo() asks whether the picture would show if the cell did. The cell itself is
        // never shown here, so isVisible() would be false in either case.
        QVERIFY(!reused.statusImage->isVisibleTo(&reused));
        QCOMPARE(reused.feiLabel->property("colour").value<QColor>(), QColor(0x7E, 0xCE, 0xF4));

        // Pictures that are a row's only mark of its type or state are read by what they mean,
        // and a reused row reads its own.
        const auto reader = [](QWidget* view) {
            // The accessible name is what a screen reader speaks, so this tests the meaning given
            // to a picture, not the picture itself.
            return QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name);
        };
        // Type and stamp come from separate inputs: the category decides the first, the badge name
        // the second. Each line pairs one of each so that both change on every pass.
        const struct {
            const char* category;
            const char* type;
            const char* badge;
            const char* stamp;
        } marks[] = {{"party", "聚餐", "q_event_stu_01", "审核中"},
                     {"ktv", "KTV", "q_event_stu_02", "未通过审核"},
                     {"sport", "运动", "q_event_stu_03", "已过期"},
                     {"other", "其他", "q_event_stu_04", "已取消"}};
        for (const auto& mark : marks) {
            reused.setActivity(QJsonObject{{"category", mark.category}}, 3,
                               QString::fromLatin1(mark.badge));
            QCOMPARE(reader(reused.typeImage), QString::fromUtf8(mark.type));
            QCOMPARE(reader(reused.statusImage), QString::fromUtf8(mark.stamp));
        }
        // The fifth category, without a badge: the type's name has to be replaced while the stamp
        // left by the last pass disappears.
        reused.setActivity(QJsonObject{{"category", "communication"}}, 4, QString());
        QCOMPARE(reader(reused.typeImage), QStringLiteral("交流"));
        QVERIFY(!reused.statusImage->isVisibleTo(&reused));
    }

    // Goes through three cases in turn: signed out the sign-in scene appears and navigation stays
    // put, signed in the chat with the row's organiser opens, and a tag past the list does
    // nothing.
    void chatButton() {
        open();
        screen->chatWith(1001);
        QVERIFY(ui::LoginGate::presented(screen));
        QCOMPARE(f.nav->topViewController(), screen.data());
        // The sign-in scene has to go before the second try, which would otherwise start from a
        // screen that is still covered.
        screen->presentedViewController()->dismissViewController(false);
        f.signIn();
        const QJsonObject organiser = screen->list()->row(1).value("userinfo").toObject();
        screen->chatWith(1001);
        auto* chat = qobject_cast<ui::PlaceholderScreen*>(f.nav->topViewController());
        QVERIFY(chat);
        QCOMPARE(chat->receivedValue("targetId").toString(), core::jsonText(organiser, "userid"));
        QCOMPARE(chat->title(),
                 QStringLiteral("与 %1 ").arg(core::jsonText(organiser, "nickname")));
        f.nav->popViewController(false);
        // Tag 1099 means row 99, well past the rows loaded. The chat was popped first, so the list
        // being on top shows that nothing new was pushed.
        screen->chatWith(1000 + 99);
        QCOMPARE(f.nav->topViewController(), screen.data());
    }

    // The signed-in consultant's own activity (KTV欢唱夜) shows no chat button, another's does;
    // the list's road to the chat refuses oneself all the same, with a notice.
    void noChatWithOneself() {
        // Signing in comes before open(), so that the rows are built with the user already known.
        f.signIn();
        open();
        const QString me = core::Session::shared().userId();
        platform::TableView* table = screen->list()->tableView();
        int own = -1;
        int others = 0;
        for (int row = 0; row < screen->list()->count(); ++row) {
            const platform::IndexPath path(0, row);
            // Brings the row into view before its cell is asked for, as not every row need fit the
            // window.
            table->scrollToRowAtIndexPath(path, platform::TableView::ScrollPosition::Top);
            auto* cell =
                qobject_cast<activities::NewAcTableViewCell*>(table->cellForRowAtIndexPath(path));
            QVERIFY(cell);
            const QJsonObject organiser = screen->list()->row(row).value("userinfo").toObject();
            const bool mine = core::jsonText(organiser, "userid") == me;
            QCOMPARE(cell->chatBtn->isVisibleTo(cell), !mine);
            if (mine) {
                own = row;
            } else {
                ++others;
            }
        }
        // Both kinds of row must have occurred; with only one of them the loop would have proved
        // half of the rule.
        QVERIFY(own >= 0);
        QVERIFY(others > 0);
        // The own row has no visible button to press, so its tag is handed straight to the handler
        // to reach the second refusal.
        screen->chatWith(NewAcTableViewCell::kChatTag + own);
        QCOMPARE(f.nav->topViewController(), screen.data());
        QCOMPARE(platform::Hud::visibleText(), ui::ChatOpener::kWithOneself);
    }

    void banners() {
        open();
        QTRY_VERIFY(screen->banner());
        // The indicator and the turning expected below depend on there being more than one banner;
        // bannerCounts() covers a single one.
        QVERIFY(screen->banner()->pageCount() > 1);
        QVERIFY(screen->banner()->pageControl()->isVisibleTo(screen->banner()));
        QCOMPARE(screen->banner()->autoScrollInterval(), 4000);
    }

    // A single banner shows no indicator and does not turn; a failed or empty reply none.
    void bannerCounts_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 0 << 1;
        QTest::newRow("none") << 0 << 0;
        // A non-zero code is a failed reply. It is expected to end like the empty list, with no
        // carousel.
        QTest::newRow("failed") << 1 << 0;
    }

    void bannerCounts() {
        QFETCH(int, code);
        QFETCH(int, count);
        QJsonArray list;
        for (int i = 0; i < count; ++i) {
            list.append(
                QJsonObject{{"img", ""}, {"type", "activity"}, {"url", "11"}, {"title", "x"}});
        }
        // Has to be in place before open(), since the screen asks for its banners as it loads.
        f.server->replyEnvelope("/activity/focus", code, QJsonObject{{"list", list}}, "坏了");
        open();
        f.settleRequests();
        // A failed banner reply stays silent: its message must not reach the user as an alert.
        QCOMPARE(f.alertMessages(), QStringList());
        if (count == 0) {
            QVERIFY(!screen->banner());
            return;
        }
        QTRY_VERIFY(screen->banner());
        QVERIFY(!screen->banner()->pageControl()->isVisibleTo(screen->banner()));
        // An interval of 0 stands for no turning, against 4000 when there are several banners.
        QCOMPARE(screen->banner()->autoScrollInterval(), 0);
    }

    // Each banner type, signed out and in: what opens, and the gate on three of them.
    void bannerRoutes_data() {
        // An empty className means that the banner opens nothing, signed in or not. "gated" marks
        // the types that call for sign-in first; once signed in, these open the named screen like
        // the rest.
        QTest::addColumn<QJsonObject>("banner");
        QTest::addColumn<bool>("gated");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("title");
        QTest::newRow("url") << QJsonObject{{"type", "url"},
                                            {"url", "https://www.example.com/a"},
                                            {"title", "春季"}}
                             << false << "webViewController"
                             << "春季";
        QTest::newRow("qianbao") << QJsonObject{{"type", "qianbao"}} << false
                                 << "MyMoneyViewController"
                                 << "我的钱包";
        QTest::newRow("product") << QJsonObject{{"type", "product"}, {"url", "1001"}} << false
                                 << "ProductInfoViewController"
                                 << "产品详情";
        QTest::newRow("message") << QJsonObject{{"type", "message"}} << true
                                 << "MessageViewController"
                                 << "消息中心";
        QTest::newRow("jiedan") << QJsonObject{{"type", "jiedan"}} << false << "FindViewController"
                                << "我要接单";
        QTest::newRow("zhuandan") << QJsonObject{{"type", "zhuandan"}} << true
                                  << "FindViewController"
                                  << "我要接单";
        QTest::newRow("partner") << QJsonObject{{"type", "partner"}} << true
                                 << "MyCompanyViewController"
                                 << "赚钱合伙人";
        QTest::newRow("activity") << QJsonObject{{"type", "activity"}, {"url", "12"}} << false
                                  << "NewInfoViewController"
                                  << "活动详情";
        QTest::newRow("order") << QJsonObject{{"type", "order"}} << false << ""
                               << "";
        QTest::newRow("empty") << QJsonObject{{"type", ""}} << false << ""
                               << "";
        QTest::newRow("unknown") << QJsonObject{{"type", "lottery"}} << false << ""
                                 << "";
        // Same type as the first row, yet this address and the next must leave the user where they
        // are: being of type "url" is not enough to open the web screen.
        QTest::newRow("file url") << QJsonObject{{"type", "url"}, {"url", "file:///etc/passwd"}}
                                  << false << ""
                                  << "";
        QTest::newRow("other http")
            << QJsonObject{{"type", "url"}, {"url", "http://evil.example/x"}} << false << ""
            << "";
    }

    void bannerRoutes() {
        QFETCH(QJsonObject, banner);
        QFETCH(bool, gated);
        QFETCH(QString, className);
        QFETCH(QString, title);
        // Replies for the product and wallet screens, set before any banner is opened because
        // those screens load their data on arrival.
        f.server->replyEnvelope("/product2/detail", 0, QJsonObject{{"productnum", "1001"}});
        f.server->replyEnvelope("/wallet/mywallet", 0, QJsonObject{{"money", "100"}});
        // A bare screen is enough: the routes need only a host to push from and to present the
        // sign-in scene on, not the activity list.
        auto* host = new platform::ViewController;
        f.nav->pushViewController(host, false);
        auto* routes = new ui::BannerRoutes(host);
        // Signed out has to come first, as the sign-in made in the second pass lasts until the
        // test ends.
        for (bool signedIn : {false, true}) {
            if (signedIn) {
                f.signIn();
            }
            routes->open(banner);
            f.settleRequests();
            QTRY_VERIFY(f.overlaysClear());
            platform::ViewController* top = f.nav->topViewController();
            if (gated && !signedIn) {
                QVERIFY(ui::LoginGate::presented(host));
                QCOMPARE(top, host);
                // Clears the sign-in scene so that the second pass starts from the bare host.
                host->presentedViewController()->dismissViewController(false);
                QTRY_VERIFY(!ui::LoginGate::presented(host));
                continue;
            }
            if (className.isEmpty()) {
                QCOMPARE(top, host);
                continue;
            }
            QTRY_VERIFY(f.nav->topViewController() != host);
            // Read again after the wait: the pointer taken earlier may still be the host if the
            // screen was pushed late.
            top = f.nav->topViewController();
            // The expected class is compared by object name, which lets one table cover real
            // screens and placeholders alike.
            QCOMPARE(top->objectName(), className);
            QCOMPARE(top->title(), title);
            f.nav->popViewController(false);
            // The host must be on top again, or the signed-in pass would take this screen for its
            // own result.
            QTRY_COMPARE(f.nav->topViewController(), host);
        }
    }
};

// The class is declared in a source file, not a header, so the moc output for its Q_OBJECT is
// included at the end, after the full definition.
BROKER_TEST_MAIN(ActivityListTest)
#include "tst_activitylist.moc"
