// The transfer market list: its first query, the three filter menus and what they send, paging
// to the end, the empty notice, the rows and opening a transfer.
#include <QAccessible>

#include "TransfersTestSupport.h"
#include "core/Pager.h"
#include "core/Session.h"
#include "platform/AttributedLabel.h"
#include "platform/DisplayText.h"
#include "platform/PlainLabel.h"
#include "platform/RefreshFooter.h"
#include "platform/TableView.h"
#include "support/HostileRows.h"
#include "support/LayoutCheck.h"
#include "transfers/FindInfoViewController.h"
#include "transfers/FindListViewController.h"
#include "transfers/MyZhuanInfoViewController.h"
#include "transfers/ShuaiTableViewCell.h"
#include "ui/LoginGate.h"
#include "ui/PagedList.h"
#include "ui/PlaceholderScreen.h"

using transfers::FindListViewController;
using transfers::ShuaiTableViewCell;

namespace {
// The fixture's server counts requests by path, so these two keys let a test show that the list
// was asked while the detail was not, or the other way round.
const QString kIndex = QStringLiteral("/shuai2/index");
const QString kDetail = QStringLiteral("/shuai2/detail");
using Turns = QList<QPair<int, int>>;  // (wheel, row) in order
}  // namespace

// Each test starts with open(), which leaves exactly one index request behind it. The request
// counts below are absolute and start from that one: a test that expects one further query waits
// for 2.
class FindListTest : public QObject {
    Q_OBJECT
    transferstest::Fixture f;
    // Made afresh by open() and passed to the fixture. The QPointer owns nothing and turns null if
    // the screen is deleted.
    QPointer<FindListViewController> screen;

    // Brings the screen to the state the tests start from: first page shown, overlays gone, type
    // menu loaded. The sign-in, when asked for, comes after the fixture has set the market up.
    void open(bool signedIn = false) {
        screen = new FindListViewController;
        f.setUpMarket(screen);
        if (signedIn) {
            f.signIn();
        }
        // Six is the page size the first query asks for, so this waits for one full page.
        QTRY_COMPARE(screen->list()->count(), 6);
        QTRY_VERIFY(f.overlaysClear());
        // The types come from a request of their own, apart from the list's. Without this wait a
        // test could open the business menu before it has its rows.
        QTRY_VERIFY(!screen->typeMenu().isEmpty());
    }

    // Gives the newest index request, whichever that is. After an action, wait for the count to
    // rise first, or the answer may still be the query before it.
    sandbox::RecordedRequest lastIndex() const { return f.server->lastRequest(kIndex); }

    // Makes one whole choice as a user does: tap the menu, turn the wheels, press done. The sheet
    // has to open and close at once, as neither check waits. The query that may follow arrives
    // later, so callers wait for it themselves.
    void choose(int menu, const Turns& turns) {
        f.tapView(screen->menuCell(menu));
        QVERIFY(screen->isPick());
        ui::ZHPickView* sheet = screen->picker().pickView();
        QVERIFY(sheet);
        // The order of the turns matters, because a row of wheel 1 is counted within what wheel 0
        // shows. {0, 3} then {1, 2} stops at 河北省 and then at 唐山市 among its cities.
        for (const auto& [component, row] : turns) {
            transferstest::Fixture::turn(sheet, component, row);
        }
        transferstest::Fixture::done(sheet);
        QVERIFY(!screen->isPick());
    }

private Q_SLOTS:
    // Qt Test calls this after every test function and every data row, also after a failed one, so
    // no request count or chosen filter reaches the next.
    void cleanup() { f.tearDown(); }

    void firstPageAsksForEveryTransfer() {
        open();
        QCOMPARE(f.server->requestCount(QStringLiteral("/quick2/getproducttype")), 1);
        QCOMPARE(f.server->requestCount(kIndex), 1);
        const sandbox::RecordedRequest first = f.server->requests(kIndex).first();
        const QList<QPair<QString, QString>> expected{
            {"cursor", ""},  {"offset", "6"}, {"action", ""}, {"status", ""},
            {"catbigk", ""}, {"catk", ""},    {"adcode", ""}};
        for (const auto& [key, value] : expected) {
            // Presence and value are two separate checks, so a parameter left out of the query is
            // reported by its name.
            QVERIFY2(f.hasQuery(first, key), qPrintable(key));
            QCOMPARE(f.query(first, key), value);
        }
        QCOMPARE(screen->menuLabel(0)->text(), QStringLiteral("全部状态"));
        QCOMPARE(screen->menuLabel(1)->text(), QStringLiteral("全部业务"));
        QCOMPARE(screen->menuLabel(2)->text(), QStringLiteral("全部区域"));
        // The whole record is compared, which shows that the list keeps the server's order and
        // leaves the fields of the row as they came.
        QCOMPARE(screen->list()->row(0), f.market()->transfers().first());
        // The rows as drawn and as a screen reader names them ("300.00 万" included).
        const QStringList findings = testsupport::layoutcheck::findings(screen);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
    }

    // The market refreshed with the sandbox's hostile texts in every transfer (categories,
    // statuses, places, names; each kind of text in turn): a category ends before the status
    // beside it, every text stays inside its row, a long one cut with "…".
    void hostileRowsLayOut_data() { testsupport::hostilerows::addRoundRows(); }
    void hostileRowsLayOut() {
        QFETCH(int, round);
        // The screen first loads the ordinary rows. The hostile ones then come in by a refresh, so
        // cells that have already been laid out must take the new texts.
        open();
        testsupport::hostilerows::refresh(*f.server, screen->list(), "catname", round);
        const QStringList findings = testsupport::layoutcheck::findings(screen);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
        // A publisher's name cannot turn round how it reads: no override is drawn.
        for (auto* cell : screen->findChildren<transfers::ShuaiTableViewCell*>()) {
            const QString name = cell->nameLabel->text();
            QVERIFY2(std::none_of(name.cbegin(), name.cend(), platform::isDirectionControl),
                     qPrintable(name));
        }
    }

    // Walks the status menu through rows 0, 2, 0 and 0. The index count goes 1, 2, 3, 3: only a
    // status that differs from the one held is asked for.
    void statusChoices() {
        open();
        // "全部状态" is shown already: the status is kept, nothing is asked.
        choose(FindListViewController::StatusMenu, {{0, 0}});
        // The count is already 1, so a waiting compare would pass at once and prove nothing.
        // Letting requests settle first gives an unwanted query time to show up.
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kIndex), 1);
        QCOMPARE(screen->status(), QStringLiteral("0"));
        // Row 2 of the wheel stands for status 30. The number sent is not the row's index; row 1
        // sends 20.
        choose(FindListViewController::StatusMenu, {{0, 2}});
        QTRY_COMPARE(f.server->requestCount(kIndex), 2);
        QCOMPARE(f.query(lastIndex(), "status"), QStringLiteral("30"));
        QCOMPARE(screen->menuLabel(0)->text(), QStringLiteral("已完结"));
        QTRY_COMPARE(screen->list()->count(), 4);  // the completed ones
        // Back to all: "0", never an empty status.
        choose(FindListViewController::StatusMenu, {{0, 0}});
        QTRY_COMPARE(f.server->requestCount(kIndex), 3);
        QCOMPARE(f.query(lastIndex(), "status"), QStringLiteral("0"));
        // The same status again sends nothing.
        choose(FindListViewController::StatusMenu, {{0, 0}});
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kIndex), 3);
    }

    // A row gives the menu (1 business, 2 area), the wheel turns, how often to repeat them, and
    // then the label and the three filter values the last query must carry.
    void businessAndAreaChoices_data() {
        QTest::addColumn<int>("menu");
        QTest::addColumn<Turns>("turns");
        QTest::addColumn<int>("repeat");  // times the same choice is made
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("catbigk");
        QTest::addColumn<QString>("catk");
        QTest::addColumn<QString>("adcode");
        QTest::newRow("全部业务 twice") << 1 << Turns{{0, 0}} << 2 << "全部业务"
                                        << ""
                                        << ""
                                        << "";
        // Row 0 of the second wheel means the whole type: the label stays the type's own name and
        // only catbigk narrows the list.
        QTest::newRow("a type, all its sub-types") << 1 << Turns{{0, 1}, {1, 0}} << 1 << "房产抵押"
                                                   << "fangdi"
                                                   << ""
                                                   << "";
        // A sub-type is sent together with its type, fd_ez beside fangdi, while the label shows
        // the sub-type alone.
        QTest::newRow("a sub-type") << 1 << Turns{{0, 1}, {1, 2}} << 1 << "二押"
                                    << "fangdi"
                                    << "fd_ez"
                                    << "";
        QTest::newRow("a type without sub-types") << 1 << Turns{{0, 4}} << 1 << "企业贷款"
                                                  << "qiye"
                                                  << ""
                                                  << "";
        QTest::newRow("a province") << 2 << Turns{{0, 3}} << 1 << "河北省"
                                    << ""
                                    << ""
                                    << "130000";
        // A click on the province, then on its own "全部区域": the province is chosen.
        QTest::newRow("a province, then 全部区域 among its cities")
            << 2 << Turns{{0, 3}, {1, 0}} << 1 << "河北省"
            << ""
            << ""
            << "130000";
        // The city's code takes the place of the province's, 130200 instead of 130000, and the
        // label drops the province.
        QTest::newRow("a city") << 2 << Turns{{0, 3}, {1, 2}} << 1 << "唐山市"
                                << ""
                                << ""
                                << "130200";
        // Once 全部区域 has been chosen by hand, adcode goes out as a single space. Keep that space
        // when editing this row, as the comparison is exact.
        QTest::newRow("全部区域 twice") << 2 << Turns{{0, 0}} << 2 << "全部区域"
                                        << ""
                                        << ""
                                        << " ";
    }
    void businessAndAreaChoices() {
        QFETCH(int, menu);
        QFETCH(Turns, turns);
        QFETCH(int, repeat);
        QFETCH(QString, label);
        QFETCH(QString, catbigk);
        QFETCH(QString, catk);
        QFETCH(QString, adcode);
        open();
        for (int i = 1; i <= repeat; ++i) {
            choose(menu, turns);
            // Every business or area choice asks again, even the one shown.
            QTRY_COMPARE(f.server->requestCount(kIndex), 1 + i);
            // The request being counted does not mean its page has arrived. Waiting for the pager
            // keeps the next round, and the row checks after the loop, from meeting a page still
            // under way.
            QTRY_VERIFY(!screen->list()->pager().isPending());
        }
        QCOMPARE(screen->menuLabel(menu)->text(), label);
        // A screen reader reads the menu by the choice shown, as a button.
        QAccessibleInterface* reader =
            QAccessible::queryAccessibleInterface(screen->menuCell(menu));
        QCOMPARE(reader->text(QAccessible::Name), label);
        QCOMPARE(reader->role(), QAccessible::Button);
        const sandbox::RecordedRequest sent = lastIndex();
        for (const char* key : {"catbigk", "catk", "adcode", "status"}) {
            QVERIFY2(f.hasQuery(sent, QString::fromLatin1(key)), key);
        }
        QCOMPARE(f.query(sent, "catbigk"), catbigk);
        QCOMPARE(f.query(sent, "catk"), catk);
        QCOMPARE(f.query(sent, "adcode"), adcode);
        // A new choice starts again from the first page, so neither the cursor nor the action of a
        // load-more may be carried along.
        QCOMPARE(f.query(sent, "cursor"), QString());
        QCOMPARE(f.query(sent, "action"), QString());
        // The sandbox market filters its own records by the same values, and the list must show
        // the start of that result in the same order. With 22 matches six rows are expected, with
        // four matches four.
        const QList<QJsonObject> expected = f.market()->filtered(QString(), catbigk, catk, adcode);
        QCOMPARE(screen->list()->count(), qMin<qsizetype>(6, expected.size()));
        for (int i = 0; i < screen->list()->count(); ++i) {
            QCOMPARE(screen->list()->row(i), expected.at(i));
        }
    }

    void aSecondTapOnAMenuClosesItsSheet() {
        open();
        f.tapView(screen->menuCell(FindListViewController::AreaMenu));
        QVERIFY(screen->isPick());
        // Runs the menu's action directly while its sheet is open. The sheet must close without
        // done being pressed, so nothing is chosen and the count stays at 1.
        screen->seleCtAction(FindListViewController::AreaMenu);
        QVERIFY(!screen->isPick());
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kIndex), 1);
    }

    void loadMorePagesToTheEndUntilARefresh() {
        open();
        // 22 transfers: pages of six, six, four, then an empty one.
        for (int page = 2; page <= 5; ++page) {
            // Read before the load is triggered, because the new page moves the last row. The
            // request must carry the cursor of the row that was last when it was sent.
            const QString last =
                core::Pager::rowCursor(screen->list()->row(screen->list()->count() - 1));
            screen->requirementList()->triggerLoadMore();
            QTRY_COMPARE(f.server->requestCount(kIndex), page);
            QCOMPARE(f.query(lastIndex(), "cursor"), last);
            QCOMPARE(f.query(lastIndex(), "action"), QStringLiteral("2"));
            QCOMPARE(f.query(lastIndex(), "offset"), QStringLiteral("6"));
            QVERIFY(f.hasQuery(lastIndex(), QStringLiteral("catk")));
            QTRY_VERIFY(!screen->list()->pager().isPending());
        }
        QCOMPARE(screen->list()->count(), sandbox::DemoTransfers::kTransferCount);
        platform::RefreshFooter* footer = screen->list()->refreshFooter();
        QCOMPARE(footer->state(), platform::RefreshFooter::State::NoMoreData);
        QVERIFY(f.showsText(QStringLiteral("全部加载完成")));
        // Past the end a load-more is ignored, so the count stays at the 5 reached in the loop.
        screen->requirementList()->triggerLoadMore();
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kIndex), 5);
        // A refresh asks for the first page again and ends the end.
        screen->list()->beginRefreshing();
        QTRY_COMPARE(f.server->requestCount(kIndex), 6);
        QCOMPARE(f.query(lastIndex(), "action"), QString());
        QCOMPARE(f.query(lastIndex(), "cursor"), QString());
        // Back to six from 22: the refreshed page replaces the rows instead of being added to
        // them.
        QTRY_COMPARE(screen->list()->count(), 6);
        QVERIFY(footer->state() != platform::RefreshFooter::State::NoMoreData);
    }

    void aFailedLoadKeepsTheMenusWorking() {
        open();
        // From here on the index path answers with code 1, a message and no data, until a handler
        // is set again.
        f.server->replyEnvelope(kIndex, 1, QJsonValue(), QStringLiteral("服务繁忙"));
        screen->requirementList()->triggerLoadMore();
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("服务繁忙")});
        f.answerAlert();
        // The failed page leaves the rows that were already loaded in place.
        QCOMPARE(screen->list()->count(), 6);
        sandbox::DemoTransfers* market = f.market();
        // Puts the market back in place of the canned failure, so the choice below gets a real
        // answer. The handler holds a plain pointer, so the market must outlive its use by the
        // server.
        f.server->setHandler(kIndex, [market](const sandbox::RecordedRequest& request) {
            return market->handle(request);
        });
        // A new query going out shows that the failed load no longer holds the list back.
        choose(FindListViewController::StatusMenu, {{0, 1}});
        QTRY_COMPARE(f.query(lastIndex(), "status"), QStringLiteral("20"));
    }

    void aTypeWithNoTransfersShowsTheNotice() {
        open();
        // Checked before the choice as well, so the notice found later can only have come from the
        // empty result.
        QVERIFY(!f.showsText(FindListViewController::kEmptyText));
        choose(FindListViewController::BusinessMenu, {{0, 5}});  // 过桥垫资
        QTRY_COMPARE(f.query(lastIndex(), "catbigk"), sandbox::DemoTransfers::kEmptyCatbigk);
        QTRY_VERIFY(screen->list()->isShowingEmptyState());
        QVERIFY(f.showsText(FindListViewController::kEmptyText));
        choose(FindListViewController::BusinessMenu, {{0, 0}});
        QTRY_COMPARE(screen->list()->count(), 6);
        QVERIFY(!f.showsText(FindListViewController::kEmptyText));
    }

    void rowsShowTheRecord() {
        open();
        const QList<QJsonObject> rows = f.market()->transfers();
        // Counts the cells that were really compared. Without it the test would pass when no cell
        // matched a record.
        int checked = 0;
        for (ShuaiTableViewCell* cell :
             screen->requirementList()->findChildren<ShuaiTableViewCell*>()) {
            if (!cell->isVisible()) {
                continue;
            }
            const QString name = cell->catLabel->text();
            const QString place = cell->placeLabel->text();
            // A cell is matched to its record by category and place, and the first match is used.
            // Demo records that share both must therefore agree in the fields checked below.
            for (const QJsonObject& row : rows) {
                if (row.value("catname").toString() != name ||
                    QStringLiteral("%1 %2").arg(row.value("proname").toString(),
                                                row.value("cityname").toString()) != place) {
                    continue;
                }
                ++checked;
                QCOMPARE(cell->statusLabel->text(), row.value("statusname").toString());
                QCOMPARE(cell->nameLabel->text(), row.value("c_jname").toString());
                // isVisibleTo asks whether the icon itself is hidden within its cell, whatever the
                // state of the windows above it.
                QCOMPARE(cell->houseIcon->isVisibleTo(cell), row.value("hashouse") == "1");
                QCOMPARE(cell->carIcon->isVisibleTo(cell), row.value("hascar") == "1");
                // The icons are read by what they mean.
                QCOMPARE(
                    QAccessible::queryAccessibleInterface(cell->houseIcon)->text(QAccessible::Name),
                    QStringLiteral("有房"));
                QCOMPARE(
                    QAccessible::queryAccessibleInterface(cell->carIcon)->text(QAccessible::Name),
                    QStringLiteral("有车"));
                QVERIFY(cell->moneyLabel->text().endsWith(QStringLiteral(" 万")));
                if (row.value("status") == "10") {
                    // QColor::fromRgb ignores the alpha bits, so 0xE40003 is compared as an opaque
                    // red.
                    QCOMPARE(cell->statusLabel->property("statusColor").value<QColor>(),
                             QColor::fromRgb(0xE40003));
                }
                break;
            }
        }
        QVERIFY(checked >= 4);
    }

    void aSignedOutTapAsksForTheSignIn() {
        open();
        screen->didSelectRowAtIndexPath(screen->requirementList(), platform::IndexPath(0, 0));
        QTRY_VERIFY(ui::LoginGate::presented(screen));
        // The sign-in prompt alone does not show that the tap sent nothing. The detail count is
        // read only after late requests have had their time.
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kDetail), 0);
    }

    void ownAndOtherTransfersOpenTheirDetails_data() {
        QTest::addColumn<bool>("own");
        QTest::addColumn<QString>("screenName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("pageinfo");
        QTest::newRow("another's") << false << "FindInfoViewController"
                                   << "转单详情"
                                   << "qianginfo";
        QTest::newRow("one's own") << true << "MyZhuanInfoViewController"
                                   << "我的转单详情"
                                   << "zhuaninfo";
    }
    void ownAndOtherTransfersOpenTheirDetails() {
        QFETCH(bool, own);
        QFETCH(QString, screenName);
        QFETCH(QString, title);
        QFETCH(QString, pageinfo);
        open(true);
        const QString me = core::Session::shared().userId();
        int index = -1;
        for (int i = 0; i < screen->list()->count(); ++i) {
            // One condition serves both data rows: with own true it finds the first transfer
            // published by the signed-in user, with own false the first one by somebody else.
            if ((screen->list()->row(i).value("c_userid").toString() == me) == own) {
                index = i;
                break;
            }
        }
        QVERIFY(index >= 0);
        const QString orderid = screen->list()->row(index).value("orderid").toString();
        screen->didSelectRowAtIndexPath(screen->requirementList(), platform::IndexPath(0, index));
        // A second tap while the detail is on its way sends nothing.
        screen->didSelectRowAtIndexPath(screen->requirementList(), platform::IndexPath(0, index));
        // Two controllers are the list and a single detail, so the double tap must not have pushed
        // a second one.
        QTRY_COMPARE(f.nav->viewControllers().size(), 2);
        f.settleRequests();
        // One's own detail asks once more for itself.
        QCOMPARE(f.server->requestCount(kDetail), own ? 2 : 1);
        QCOMPARE(f.query(f.server->lastRequest(kDetail), "orderid"), orderid);
        platform::ViewController* top = f.nav->topViewController();
        QCOMPARE(top->objectName(), screenName);
        QCOMPARE(top->title(), title);
        // The object name has already fixed which screen is expected. The branches only differ in
        // how each class gives access to the two values it was handed, pageinfo and the record in
        // findInfo.
        if (auto* detail = qobject_cast<transfers::FindInfoViewController*>(top)) {
            QCOMPARE(detail->pageinfo, pageinfo);
            QCOMPARE(detail->findInfo.value("orderid").toString(), orderid);
        } else if (auto* own = qobject_cast<transfers::MyZhuanInfoViewController*>(top)) {
            QCOMPARE(own->pageinfo, pageinfo);
            QCOMPARE(own->findInfo.value("orderid").toString(), orderid);
        } else {
            // The placeholder has no fields for these values and keeps what it received under
            // their names, so they are read back by key.
            auto* standIn = qobject_cast<ui::PlaceholderScreen*>(top);
            QVERIFY(standIn);
            QCOMPARE(standIn->receivedValue("pageinfo").toString(), pageinfo);
            QCOMPARE(standIn->receivedValue("findInfo").toJsonObject().value("orderid").toString(),
                     orderid);
        }
        QVERIFY(f.overlaysClear());
    }

    void anUnknownTransferIsRefused() {
        open(true);
        QJsonObject row = screen->list()->row(0);
        row.insert(QStringLiteral("orderid"), QStringLiteral("404"));
        // Only the list's copy of the row changes. The market still has its own records, so the
        // tap asks for an orderid it does not know.
        screen->list()->replaceRow(0, row);
        screen->didSelectRowAtIndexPath(screen->requirementList(), platform::IndexPath(0, 0));
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.alertMessages().value(0), sandbox::DemoTransfers::kUnknownMessage);
        f.answerAlert();
        QVERIFY(f.overlaysClear());
        // Only the list is left on the stack: a refused detail must not push a screen.
        QCOMPARE(f.nav->viewControllers().size(), 1);
    }
};

BROKER_TEST_MAIN(FindListTest)
#include "tst_findlist.moc"
