/*
 * Drives the transaction list pages and the detail page behind them against a sandbox server,
 * checking both what is sent and what is shown. A case usually sets a reply for a path, pushes a
 * flow controller built from title and type pairs, waits for the page's list to change, then reads
 * the recorded request or the visible cell. Replies have to be set before the action that sends
 * the request, and recorded requests are read once the list shows their result. The harness holds
 * the server and the navigation stack that the cases share.
 */
#include <QJsonArray>
#include <QPointer>
#include <QTest>

#include "kits/analytics/Analytics.h"
#include "platform/PlainLabel.h"
#include "platform/RefreshFooter.h"
#include "platform/TableView.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"
#include "ui/PagedList.h"
#include "ui/Routes.h"
#include "ui/SCNavTabBarController.h"
#include "ui/Theme.h"
#include "wallet/TradingFlowViewController.h"
#include "wallet/TradingInfoViewController.h"
#include "wallet/TradingListViewController.h"
#include "wallet/TradingTableViewCell.h"
#include "wallet/WalletScenes.h"
#include "wallet/WalletTestSupport.h"

using wallet::TradingFlowViewController;
using wallet::TradingListViewController;
using wallet::TradingTableViewCell;

namespace {

const QString kFlow = QStringLiteral("/pay/flow");

// Builds one list entry as the service sends it. The id is the cursor with "F" in front, so rows
// with different cursors have different ids. The amount is a string in hundredths: "123456" is
// shown as 1,234.56.
QJsonObject row(const QString& cursor, const QString& typeId = QStringLiteral("5"),
                const QString& money = QStringLiteral("123456")) {
    return QJsonObject{{"id", "F" + cursor},         {"cursor", cursor}, {"typename", "返佣"},
                       {"typeid", typeId},           {"remark", "备注"}, {"money", money},
                       {"cdate", "2026-12-01 10:00"}};
}

// Cursors count down from the first, newest on top: rows(100, 10) gives 100 to 91. A following
// older page therefore starts at 90, and a newer one ends at 101.
QJsonArray rows(int first, int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        list.append(row(QString::number(first - i)));
    }
    return list;
}

QString param(const sandbox::RecordedRequest& request, const char* key) {
    return request.queryValue(QString::fromLatin1(key));
}

}  // namespace

// Qt Test runs initTestCase once, then init and cleanup around each test function and each data
// row, so no case sees the stack or the replies of the one before.
class TestTradingFlow : public QObject {
    Q_OBJECT

private:
    wallettest::Harness h;
    // A guarded pointer that doesn't own the controller: it turns null by itself once the
    // controller is destroyed.
    QPointer<TradingFlowViewController> flow;

    // Each tab pairs a page title with the "typeid" its requests carry, and pages() follows the
    // order of the tabs. The push isn't animated, so the controller is on the stack when this
    // returns.
    void openFlow(const QList<TradingFlowViewController::Tab>& tabs) {
        flow = TradingFlowViewController::build(tabs, h.nav);
        h.nav->pushViewController(flow, false);
    }
    TradingListViewController* page(int index) { return flow->pages().at(index); }
    // The cell a page shows for a row.
    TradingTableViewCell* cell(TradingListViewController* list, int index) {
        // The index is section 0 plus the row. The cast gives null when the table returns no cell
        // or one of another class, so callers check the result before reading its labels.
        return qobject_cast<TradingTableViewCell*>(
            list->list()->tableView()->cellForRowAtIndexPath({0, index}));
    }

private Q_SLOTS:
    void initTestCase() { wallet::registerScenes(); }
    void init() { h.setUp(); }
    void cleanup() { h.tearDown(); }

    // The wallet's flow is titled "交易明细", has three tabs on a white strip without the
    // arrow, and asks for all three first pages at once.
    void walletFirstLoads() {
        openFlow(TradingFlowViewController::walletTabs());
        QCOMPARE(flow->title(), QStringLiteral("交易明细"));
        QCOMPARE(flow->pages().size(), 3);
        // The QTRY macros keep the event loop running while they poll, which lets the requests go
        // out and the replies come in. A plain compare here would look too early.
        QTRY_COMPARE(h.f.server->requestCount(kFlow), 3);
        QStringList types;
        for (const sandbox::RecordedRequest& request : h.f.server->requests(kFlow)) {
            types << param(request, "typeid");
            // Qt treats a null and an empty string as equal, so this compare alone can't show that
            // the key was sent. The hasQueryItem checks below do: a first load sends "cursor" and
            // "action" with empty values.
            QCOMPARE(param(request, "cursor"), QString());
            QCOMPARE(param(request, "offset"), QStringLiteral("10"));
            QCOMPARE(param(request, "action"), QString());
            QVERIFY(request.query.hasQueryItem("cursor"));
            QVERIFY(request.query.hasQueryItem("action"));
        }
        // The three pages load side by side, so the order in which their requests arrive is not
        // part of the rule. Sorting makes the compare independent of it.
        types.sort();
        QCOMPARE(types, (QStringList{"0", "2", "3"}));
        QStringList titles;
        for (TradingListViewController* p : flow->pages()) {
            titles << p->title();
        }
        QCOMPARE(titles, (QStringList{"全部", "提现", "返佣"}));
        // A new consultant has withdrawn nothing yet: that page shows the tip, the others rows.
        QTRY_VERIFY(page(0)->list()->count() > 0);
        QTRY_VERIFY(page(1)->list()->isShowingEmptyState());
        QCOMPARE(page(1)->list()->emptyText(), QStringLiteral("您暂时还没有流水哦～"));
        QVERIFY(!page(0)->list()->isShowingEmptyState());
        QVERIFY(page(2)->list()->count() > 0);
    }

    void homeTabs() {
        QStringList titles;
        QStringList types;
        for (const auto& tab : TradingFlowViewController::homeTabs()) {
            titles << tab.first;
            types << tab.second;
        }
        QCOMPARE(titles, (QStringList{"全部", "充值", "提现", "返佣", "合伙收益"}));
        QCOMPARE(types, (QStringList{"0", "1", "2", "3", "4"}));
        // The route makes a page of a type for the home page's own container.
        auto* single = qobject_cast<TradingListViewController*>(ui::routes::tradingList("4"));
        QVERIFY(single);
        QCOMPARE(single->typeId(), QStringLiteral("4"));
        // The page was never pushed on a stack or given to a container, so the test has to delete
        // it.
        delete single;
    }

    // A refresh sends the first row's cursor ("6", "1") and puts new rows on top; a load-more
    // the last row's ("6", "2") and appends; an empty next page ends the list.
    void paging() {
        // The first page holds cursors 100 to 91, which fixes the two ends that the later requests
        // must name.
        h.f.server->replyEnvelope(kFlow, 0, QJsonObject{{"list", rows(100, 10)}});
        openFlow({{QStringLiteral("全部"), QStringLiteral("0")}});
        TradingListViewController* list = page(0);
        QTRY_COMPARE(list->list()->count(), 10);

        // Two newer rows, 102 and 101, go above the ten. The count becomes 12 and the old first
        // row, 100, moves to index 2.
        h.f.server->replyEnvelope(kFlow, 0, QJsonObject{{"list", rows(102, 2)}});
        list->list()->tableView()->refreshHeader()->beginRefreshing();
        QTRY_COMPARE(list->list()->count(), 12);
        // Read only after the count has changed, so that the last request is the refresh and not
        // the first load.
        sandbox::RecordedRequest sent = h.f.server->lastRequest(kFlow);
        QCOMPARE(param(sent, "cursor"), QStringLiteral("100"));
        QCOMPARE(param(sent, "offset"), QStringLiteral("6"));
        QCOMPARE(param(sent, "action"), QStringLiteral("1"));
        QCOMPARE(param(sent, "typeid"), QStringLiteral("0"));
        QCOMPARE(list->list()->row(0).value("cursor").toString(), QStringLiteral("102"));
        QCOMPARE(list->list()->row(2).value("cursor").toString(), QStringLiteral("100"));

        // The six older rows run from 90 to 85. The request must name 91, the last row held, and
        // the last of the 18 rows then sits at index 17 with cursor 85.
        h.f.server->replyEnvelope(kFlow, 0, QJsonObject{{"list", rows(90, 6)}});
        list->list()->loadMore();
        QTRY_COMPARE(list->list()->count(), 18);
        sent = h.f.server->lastRequest(kFlow);
        QCOMPARE(param(sent, "cursor"), QStringLiteral("91"));
        QCOMPARE(param(sent, "offset"), QStringLiteral("6"));
        QCOMPARE(param(sent, "action"), QStringLiteral("2"));
        QCOMPARE(list->list()->row(17).value("cursor").toString(), QStringLiteral("85"));

        h.f.server->replyEnvelope(kFlow, 0, QJsonObject{{"list", QJsonArray()}});
        list->list()->loadMore();
        // An empty page leaves the count at 18, so waiting on the count would pass at once. The
        // footer's state is what shows that the reply was handled.
        QTRY_COMPARE(list->list()->refreshFooter()->state(),
                     platform::RefreshControl::State::NoMoreData);
        QCOMPARE(list->list()->refreshFooter()->stateText(), QStringLiteral("全部加载完成"));
        QCOMPARE(list->list()->count(), 18);
        // Once the list has ended, another load-more must send nothing. Settling first gives a
        // stray request time to reach the server before the counts are compared.
        const int sentBefore = h.f.server->requestCount(kFlow);
        list->list()->loadMore();
        h.f.settleRequests();
        QCOMPARE(h.f.server->requestCount(kFlow), sentBefore);
    }

    // An empty first page shows the tip; a later pull that brings rows is again a first load
    // ("" / 10 / "") and takes the tip away. A load-more with no rows is a first load too.
    void emptyThenRows() {
        h.f.server->replyEnvelope(kFlow, 0, QJsonObject{{"list", QJsonArray()}});
        openFlow({{QStringLiteral("提现"), QStringLiteral("2")}});
        TradingListViewController* list = page(0);
        QTRY_VERIFY(list->list()->isShowingEmptyState());
        QVERIFY(h.f.showsText(QStringLiteral("您暂时还没有流水哦～")));

        h.f.server->replyEnvelope(kFlow, 0, QJsonObject{{"list", rows(50, 3)}});
        // With no rows there is no last cursor to continue from, so load-more sends the empty
        // cursor, 10 and empty action of a first load instead of "6" and "2".
        list->list()->loadMore();
        QTRY_COMPARE(list->list()->count(), 3);
        sandbox::RecordedRequest sent = h.f.server->lastRequest(kFlow);
        QCOMPARE(param(sent, "cursor"), QString());
        QCOMPARE(param(sent, "offset"), QStringLiteral("10"));
        QCOMPARE(param(sent, "action"), QString());
        QVERIFY(!list->list()->isShowingEmptyState());
        QVERIFY(!h.f.showsText(QStringLiteral("您暂时还没有流水哦～")));
    }

    // The sign and colour: by page title first, then by the row's "typeid".
    void sign_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("typeId");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("colour");
        // Qt Test checks the type of each streamed value against its column, so the colours are
        // held as quint32 to match the "colour" column.
        const quint32 in = TradingTableViewCell::kIncome;
        const quint32 out = TradingTableViewCell::kExpense;
        // Under "全部" the title decides nothing and the type does: 2, 3, 7 and 8 give a minus, 1
        // and 5 a plus.
        QTest::newRow("all, 7") << "全部"
                                << "7"
                                << "123456"
                                << "-1,234.56" << out;
        QTest::newRow("all, 1") << "全部"
                                << "1"
                                << "123456"
                                << "+1,234.56" << in;
        QTest::newRow("all, 2") << "全部"
                                << "2"
                                << "100"
                                << "-1.00" << out;
        // Amounts under one unit keep the leading zero: "5" is five hundredths, so 0.05.
        QTest::newRow("all, 3") << "全部"
                                << "3"
                                << "5"
                                << "-0.05" << out;
        // Zero still takes its sign from the type, hence "-0.00".
        QTest::newRow("all, 8") << "全部"
                                << "8"
                                << "0"
                                << "-0.00" << out;
        QTest::newRow("all, 5") << "全部"
                                << "5"
                                << "250000000"
                                << "+2,500,000.00" << in;
        // The title wins over the type here. Type 7 is a minus under "全部", yet under "返佣" it is a
        // plus.
        QTest::newRow("commission, 7") << "返佣"
                                       << "7"
                                       << "123456"
                                       << "+1,234.56" << in;
        QTest::newRow("top-up, 2") << "充值"
                                   << "2"
                                   << "1"
                                   << "+0.01" << in;
        // The opposite case: type 5 is a plus under "全部", but "提现" makes it a minus.
        QTest::newRow("withdrawal, 5") << "提现"
                                       << "5"
                                       << "123456"
                                       << "-1,234.56" << out;
        // "合伙收益" fixes no sign, so the type decides as under "全部": 2 gives a minus and 6 a plus.
        QTest::newRow("partner, 2") << "合伙收益"
                                    << "2"
                                    << "99"
                                    << "-0.99" << out;
        QTest::newRow("partner, 6") << "合伙收益"
                                    << "6"
                                    << "99"
                                    << "+0.99" << in;
        // Text that isn't a number counts as zero, while the sign still comes from type 1.
        QTest::newRow("not a number") << "全部"
                                      << "1"
                                      << "abc"
                                      << "+0.00" << in;
        QTest::newRow("number type 7") << "全部"
                                       << ""
                                       << "100"
                                       << "+1.00" << in;
    }
    void sign() {
        QFETCH(QString, title);
        QFETCH(QString, typeId);
        QFETCH(QString, money);
        QFETCH(QString, text);
        QFETCH(quint32, colour);
        // The rule is first checked on its own, without a page, so a failure here points to the
        // formatting and a later one to the cell.
        const TradingTableViewCell::Amount amount =
            TradingTableViewCell::amount(title, row("1", typeId, money));
        QCOMPARE(amount.text, text);
        QCOMPARE(amount.colour, colour);
        // And as the page shows it.
        h.f.server->replyEnvelope(kFlow, 0,
                                  QJsonObject{{"list", QJsonArray{row("1", typeId, money)}}});
        // The tab carries the title under test, because the cell's sign depends on the title of
        // its page. The tab's own type "0" only goes into the request.
        openFlow({{title, QStringLiteral("0")}});
        QTRY_COMPARE(page(0)->list()->count(), 1);
        TradingTableViewCell* shown = cell(page(0), 0);
        QVERIFY(shown);
        QCOMPARE(shown->money->text(), text);
        QCOMPARE(shown->money->palette().color(QPalette::WindowText), ui::theme::hex(colour));
        QCOMPARE(shown->type->text(), QStringLiteral("返佣"));
        QCOMPARE(shown->remark->text(), QStringLiteral("备注"));
        QCOMPARE(shown->time->text(), QStringLiteral("2026-12-01 10:00"));
    }

    // A row opens its detail after "/pay/flowdetail" with its id, on the opener's stack; a
    // refusal shows the message and opens nothing.
    void openDetail() {
        openFlow(TradingFlowViewController::walletTabs());
        TradingListViewController* list = page(0);
        QTRY_VERIFY(list->list()->count() > 3);
        // The id is taken from the list before selecting, so the request can be compared with the
        // row that was chosen. The wait above makes sure that index 2 exists.
        const QString id = list->list()->row(2).value("id").toString();
        list->didSelectRowAtIndexPath(list->list()->tableView(), {0, 2});
        // The detail is pushed only after its reply has come, so the top of the stack has to be
        // waited for.
        QTRY_COMPARE(h.top(), QStringLiteral("TradingInfoViewController"));
        QCOMPARE(h.f.server->lastRequest("/pay/flowdetail").queryValue("id"), id);
        auto* detail = qobject_cast<wallet::TradingInfoViewController*>(h.nav->topViewController());
        QCOMPARE(detail->title(), QStringLiteral("交易明细"));
        QCOMPARE(detail->tradingInfo().value("content").toArray().size(), 4);
        QVERIFY(h.f.overlaysClear());

        // Going back to the list first matters: the check after the refusal reads the top of the
        // stack, which would otherwise still be the detail page.
        h.nav->popViewController(false);
        // A non-zero code marks a refusal, and its message must reach the alert word for word.
        h.f.server->replyEnvelope("/pay/flowdetail", 1, QJsonValue(), "交易记录不存在");
        list->didSelectRowAtIndexPath(list->list()->tableView(), {0, 0});
        QTRY_VERIFY(h.f.topAlert());
        QCOMPARE(h.f.answerAlert(), QStringLiteral("交易记录不存在"));
        QCOMPARE(h.top(), QStringLiteral("TradingFlowViewController"));
        QVERIFY(h.f.overlaysClear());
    }

    // A detail read that holds nothing to show opens no blank page: the alert of an unusable
    // reply, and the list stays as it was.
    void aDetailWithNothingToShowStaysOnTheList_data() {
        QTest::addColumn<QString>("reply");
        QTest::newRow("no data") << "nodata";
        QTest::newRow("an empty record") << "empty";
    }
    void aDetailWithNothingToShowStaysOnTheList() {
        QFETCH(QString, reply);
        openFlow(TradingFlowViewController::walletTabs());
        TradingListViewController* list = page(0);
        QTRY_VERIFY(list->list()->count() > 3);
        // The row is clicked further down rather than selected through a direct call, so overlays
        // from the first loads have to be gone before that.
        QTRY_VERIFY(h.f.overlaysClear());
        const QString id = list->list()->row(0).value("id").toString();
        // Two kinds of useless reply must end the same way: one spoiled by the test support, and a
        // successful envelope whose record has no keys.
        if (reply == QLatin1String("nodata")) {
            testsupport::spoilNextReply(*h.f.server, "/pay/flowdetail", reply);
        } else {
            h.f.server->replyEnvelope("/pay/flowdetail", 0, QJsonObject());
        }
        TradingTableViewCell* row = cell(list, 0);
        QVERIFY(row);
        h.f.click(row);
        // Comparing the whole list of messages also proves that there is just one alert, not one
        // for each check that fails.
        QTRY_COMPARE(h.f.alertMessages(), QStringList{core::kNetworkErrorText});
        QCOMPARE(h.f.server->lastRequest("/pay/flowdetail").queryValue("id"), id);
        QVERIFY(h.f.overlaysClear());
        h.f.answerAlert();
        // Settling after the alert is answered gives a late push the chance to happen, so the
        // checks below would catch it.
        h.f.settleRequests();
        QCOMPARE(h.top(), QStringLiteral("TradingFlowViewController"));
        QVERIFY(!h.f.visible<wallet::TradingInfoViewController>());
        QCOMPARE(list->list()->row(0).value("id").toString(), id);
    }

    // A failed page keeps its rows and shows the message.
    void failure() {
        h.f.server->replyEnvelope(kFlow, 0, QJsonObject{{"list", rows(20, 4)}});
        openFlow({{QStringLiteral("全部"), QStringLiteral("0")}});
        QTRY_COMPARE(page(0)->list()->count(), 4);
        // Code 1 with a message fails the second page after four rows are already in. The alert
        // must carry the service's text and the count must stay at 4.
        h.f.server->replyEnvelope(kFlow, 1, QJsonValue(), "流水暂不可用");
        page(0)->list()->loadMore();
        QTRY_VERIFY(h.f.topAlert());
        QCOMPARE(h.f.answerAlert(), QStringLiteral("流水暂不可用"));
        QCOMPARE(page(0)->list()->count(), 4);
    }

    void analytics() {
        // The analytics object is shared by the whole process, so records of earlier cases have to
        // be cleared before the flow opens.
        kits::analytics::Analytics::shared().reset();
        openFlow(TradingFlowViewController::walletTabs());
        QStringList names;
        for (const auto& record : kits::analytics::Analytics::shared().records()) {
            names << record.name;
        }
        // Only the first tab's record is required, its name being joined from a prefix and the
        // page title. Other records may stand beside it.
        QVERIFY(names.contains(QStringLiteral("TradingListView:全部")));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included after
// it for the test to link.
BROKER_TEST_MAIN(TestTradingFlow)
#include "tst_tradingflow.moc"
