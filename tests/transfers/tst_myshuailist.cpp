// One's own side of the market: the "我的" page's lists loaded by the reload notice, their
// paging, notices, row colours and openings, and the saved transfers kept meanwhile.
#include <QAccessible>
#include <QPushButton>
#include <QScopeGuard>

#include "TransfersTestSupport.h"
#include "core/Pager.h"
#include "core/RCDataBaseManager.h"
#include "core/Session.h"
#include "platform/NotificationCenter.h"
#include "platform/PagingScrollView.h"
#include "platform/PlainLabel.h"
#include "platform/RefreshFooter.h"
#include "platform/TableView.h"
#include "support/SandboxFixture.h"
#include "transfers/ChoosePeopleViewController.h"
#include "transfers/FindInfoViewController.h"
#include "transfers/FindViewController.h"
#include "transfers/MyShuaiListViewController.h"
#include "transfers/MyZhuanInfoViewController.h"
#include "transfers/SaveZViewController.h"
#include "transfers/ShuaiListViewController.h"
#include "transfers/ShuaiTableViewCell.h"
#include "transfers/TransferRecord.h"
#include "ui/PagedList.h"
#include "ui/Routes.h"
#include "ui/SCNavTabBar.h"
#include "ui/SCNavTabBarController.h"
#include "ui/ScreenPush.h"

using transfers::ShuaiListViewController;

namespace {
// Read by page1(), the "转单" tab with the transfers one has published.
const QString kMyPublish = QStringLiteral("/shuai2/mypublish");
// Read by page2(), the "接单" tab with the transfers one has taken. The two paths are counted apart,
// so a reload that reaches just one of the lists shows up.
const QString kMyList = QStringLiteral("/shuai2/mylist");

// What a screen reader is told takes the focus: role and name, in order.
QList<std::pair<QAccessible::Role, QString>>& heardFocus() {
    // Kept outside the test class because the accessibility handler is a plain function pointer
    // and cannot carry an object. It outlives each test row, so a test clears it before listening.
    static QList<std::pair<QAccessible::Role, QString>> heard;
    return heard;
}
void listen(QAccessibleEvent* event) {
    // The handler gets every kind of accessibility update, and just the focus changes matter here.
    // An object may have no interface, hence the null check. Role and name are copied at once, as
    // they were when the focus came, since the item may change or go later.
    if (event->type() == QAccessible::Focus) {
        if (QAccessibleInterface* told = event->accessibleInterface()) {
            heardFocus().append({told->role(), told->text(QAccessible::Name)});
        }
    }
}
}  // namespace

// Most tests begin with open(), which leaves both server lists loaded with one request each, and
// count on from there. A count that has to stay the same is compared after settleRequests(),
// because a request that is merely late would otherwise go unseen.
class MyShuaiListTest : public QObject {
    Q_OBJECT
    transferstest::Fixture f;
    // The page under test, pushed alone or taken from the market as its page 2. The stack's
    // screens can be destroyed between tests, and a QPointer then turns null by itself instead of
    // dangling.
    QPointer<transfers::MyShuaiListViewController> mine;

    // The "我的单子" page pushed alone, signed in: nobody sends it the market's reload notice,
    // so it loads both lists itself as it first appears.
    void open() {
        f.setUpMarket();
        f.signIn();
        // Saved transfers live in a local store and not with the service, so they are cleared
        // apart from the market's set-up, before the page is made.
        transferstest::forgetSaved();
        mine = qobject_cast<transfers::MyShuaiListViewController*>(ui::routes::myShuaiList());
        QVERIFY(mine);
        ui::ScreenPush::push(f.nav->topViewController(), mine);
        QTRY_VERIFY(mine->isVisible());
        QTRY_COMPARE(f.server->requestCount(kMyPublish), 1);
        QTRY_COMPARE(f.server->requestCount(kMyList), 1);
        // A counted request has merely been sent. Waiting for both pagers as well means callers
        // can read rows straight after open().
        QTRY_VERIFY(!mine->page1()->list()->pager().isPending());
        QTRY_VERIFY(!mine->page2()->list()->pager().isPending());
    }

    // The cell is asked of the list with the page's own table, in section 0. The cast gives null
    // if the list hands back another kind of cell.
    transfers::ShuaiTableViewCell* cellOf(ShuaiListViewController* page, int row) {
        return qobject_cast<transfers::ShuaiTableViewCell*>(
            page->list()->cellForRowAtIndexPath(page->shuaiList(), platform::IndexPath(0, row)));
    }

private Q_SLOTS:
    void cleanup() { f.tearDown(); }

    // The completion's texts send the person to this list: after a completion, or one whose
    // answer was lost and whose transfer the chooser read again, it shows the transfer as the
    // service holds it (done), not as it was loaded.
    void aCompletionLeavesTheListCurrent_data() {
        // The two columns on failure are independent: one spoils the answer to the completion, the
        // other the detail read after it. In the last row both fail, and the list still has to end
        // up showing the completed status.
        QTest::addColumn<QString>("reply");  // "" for the service's own answer
        QTest::addColumn<QString>("alert");
        QTest::addColumn<bool>("detailFails");  // only the takers read again tell the completion
        QTest::newRow("completed") << ""
                                   << "转单已完结。" << false;
        QTest::newRow("answer lost")
            << "drop" << transfers::ChoosePeopleViewController::kCompleteLostText << false;
        QTest::newRow("answer lost, detail failing")
            << "drop" << transfers::ChoosePeopleViewController::kCompleteLostText << true;
    }
    // The list is loaded with the transfer in trade, a chooser is pushed over it, and the
    // completion is confirmed there. The list underneath has to read itself again without being
    // shown first.
    void aCompletionLeavesTheListCurrent() {
        QFETCH(QString, reply);
        QFETCH(QString, alert);
        QFETCH(bool, detailFails);
        open();
        const auto statusShown = [this] {
            const ui::PagedList* list = mine->page1()->list();
            for (int row = 0; row < list->count(); ++row) {
                if (transfers::TransferRecord::text(list->row(row), "orderid") ==
                    sandbox::DemoTransfers::kTakenTransfer) {
                    return transfers::TransferRecord::text(list->row(row), "status");
                }
            }
            return QStringLiteral("<none>");
        };
        QCOMPARE(statusShown(), QStringLiteral("2"));  // in trade
        // Pushed directly, skipping the detail screen, with nothing but the order id; the chooser
        // has to fetch its takers itself.
        auto* chooser = new transfers::ChoosePeopleViewController;
        chooser->infoDictionary = QJsonObject{{"orderid", sandbox::DemoTransfers::kTakenTransfer}};
        ui::ScreenPush::push(f.nav->topViewController(), chooser);
        QTRY_VERIFY(chooser->isVisible() && !chooser->userArr().isEmpty());
        // Spoiling applies to the next reply on a path. The chooser's opening requests have to be
        // over first, or one of them could use up the spoilt reply meant for the completion.
        f.settleRequests();
        if (!reply.isEmpty()) {
            testsupport::spoilNextReply(*f.server, "/shuai2/complete", reply);
        }
        if (detailFails) {
            testsupport::spoilNextReply(*f.server, "/shuai2/detail", QStringLiteral("502"));
        }
        // Taken just before the confirmation, so the one extra read expected below belongs to the
        // completion.
        const int reads = f.server->requestCount(kMyPublish);
        f.click(chooser->confirmButton());
        QTRY_VERIFY(f.topAlert());
        f.answerAlert(QStringLiteral("确定"));
        QTRY_COMPARE(f.alertMessages(), QStringList{alert});
        // The result alert is still open here and is answered last, so the list has to be current
        // before the person dismisses the alert and looks at it.
        QTRY_COMPARE(f.server->requestCount(kMyPublish), reads + 1);
        QTRY_COMPARE(statusShown(), QStringLiteral("4"));  // completed
        f.answerAlert();
    }

    void theMarketsMinePageLoadsBothListsOnce() {
        f.setUpMarket();
        f.signIn();
        transferstest::forgetSaved();
        // Written straight into the local store before the market opens, so the third list has one
        // row that no server request could have brought.
        QJsonObject saved{{"orderid", "5001"}, {"catname", "房产抵押"}, {"statusname", "已完结"}};
        QVERIFY(core::RCDataBaseManager::shareInstance().insertZhuanToDB(
            transfers::TransferRecord::saveModel(saved)));
        auto* market =
            qobject_cast<transfers::FindViewController*>(ui::routes::transferMarket(QString()));
        ui::ScreenPush::push(f.nav->topViewController(), market);
        QTRY_VERIFY(market->isViewLoaded());
        auto* page = qobject_cast<transfers::MyShuaiListViewController*>(market->page(2));
        QVERIFY(page);
        // Both lists are loaded while the market still shows page 0; the container's notice on
        // opening reaches this page before anyone looks at it.
        QTRY_COMPARE(f.server->requestCount(kMyPublish), 1);
        QTRY_COMPARE(f.server->requestCount(kMyList), 1);
        market->setPage(2, true);
        QTRY_COMPARE(page->page3()->collectArr().size(), 1);
        // Gives a second load the chance to happen. Without it the counts of 1 could be read
        // before a wrong request had gone out.
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kMyPublish), 1);  // showing the page loads nothing more
        QCOMPARE(f.server->requestCount(kMyList), 1);
        // A publication's notice reloads the server lists, the saved ones stay.
        platform::NotificationCenter::defaultCenter().postNotification(
            transfers::FindViewController::kReloadNotification);
        QTRY_COMPARE(f.server->requestCount(kMyPublish), 2);
        QTRY_COMPARE(f.server->requestCount(kMyList), 2);
        QCOMPARE(page->page3()->collectArr().size(), 1);
        // A reload asks from the top for as many rows as are loaded, here 6, and sends no action.
        // That tells it from a load more, which sends action "2".
        QCOMPARE(f.query(f.server->lastRequest(kMyList), "offset"), QStringLiteral("6"));
        QCOMPARE(f.query(f.server->lastRequest(kMyList), "action"), QString());
    }

    // Pushed alone, the lists load once as the page first shows, again on the notice only.
    void pushedAloneLoadsOnceThenOnNotices() {
        open();
        QCOMPARE(mine->page1()->list()->count(), 6);
        QVERIFY(mine->page2()->list()->count() > 0);
        // Covering the page with an empty screen and popping it makes the page appear a second
        // time, which must not count as a first showing.
        auto* over = new platform::ViewController;
        ui::ScreenPush::push(mine, over);
        QTRY_VERIFY(over->isVisible());
        f.nav->popViewController(false);
        QTRY_VERIFY(mine->isVisible());
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kMyPublish), 1);
        QCOMPARE(f.server->requestCount(kMyList), 1);
        // After the quiet second showing, the notice alone takes each count from 1 to 2.
        platform::NotificationCenter::defaultCenter().postNotification(
            transfers::FindViewController::kReloadNotification);
        QTRY_COMPARE(f.server->requestCount(kMyPublish), 2);
        QTRY_COMPARE(f.server->requestCount(kMyList), 2);
    }

    // Signed in again meanwhile (the stored sign-in had expired at the service, and the lists
    // were asked under it): the page asks both lists again as it next shows, once; pushed
    // alone, or as the market's third page.
    void aNewSignInAsksTheListsAgain_data() {
        QTest::addColumn<bool>("inMarket");
        QTest::newRow("pushed alone") << false;
        QTest::newRow("the market's page") << true;
    }
    // Both branches come to the same point: the lists were loaded under the first sign-in, a
    // second one happens while the page is out of sight, and then the page shows. After that it is
    // hidden and shown once more, to see that the new sign-in is acted on a single time.
    void aNewSignInAsksTheListsAgain() {
        QFETCH(bool, inMarket);
        transfers::FindViewController* market = nullptr;
        if (inMarket) {
            f.setUpMarket();
            f.signIn();
            market =
                qobject_cast<transfers::FindViewController*>(ui::routes::transferMarket(QString()));
            ui::ScreenPush::push(f.nav->topViewController(), market);
            QTRY_VERIFY(market->isViewLoaded());
            mine = qobject_cast<transfers::MyShuaiListViewController*>(market->page(2));
            QVERIFY(mine);
            // The load under the first sign-in has to have been asked for already, or there would
            // be nothing for the second one to make out of date.
            QTRY_COMPARE(f.server->requestCount(kMyPublish), 1);
            f.signIn();  // its requests are forgotten
            market->setPage(2, true);
        } else {
            open();
            auto* over = new platform::ViewController;
            ui::ScreenPush::push(mine, over);
            QTRY_VERIFY(over->isVisible());
            // Signing in starts the request counts afresh, so the expected value below is 1 and
            // not 2, in both branches.
            f.signIn();
            f.nav->popViewController(false);
        }
        QTRY_COMPARE(f.server->requestCount(kMyPublish), 1);
        QTRY_COMPARE(f.server->requestCount(kMyList), 1);
        QTRY_COMPARE(mine->page1()->list()->count(), 6);
        // A second round of hiding and showing with the sign-in unchanged: the counts have to stay
        // at 1.
        if (inMarket) {
            market->setPage(0, true);
            market->setPage(2, true);
        } else {
            ui::ScreenPush::push(mine, new platform::ViewController);
            f.nav->popViewController(false);
        }
        QTRY_VERIFY(mine->isVisible());
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kMyPublish), 1);
        QCOMPARE(f.server->requestCount(kMyList), 1);
    }

    void bothListsPageToTheirEnd_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("path");
        QTest::newRow("转单") << 0 << kMyPublish;
        QTest::newRow("接单") << 1 << kMyList;
    }
    // The path's count runs 1 after open(), 2 and 3 for the two load mores, and 4 for the reload.
    void bothListsPageToTheirEnd() {
        QFETCH(int, tab);
        QFETCH(QString, path);
        open();
        ShuaiListViewController* page = tab == 0 ? mine->page1() : mine->page2();
        QCOMPARE(page->list()->count(), 6);
        // Cursor of the sixth and last row, taken before more is loaded, because afterwards row 5
        // is no longer the end of the list. The next request has to continue from it.
        const QString last = core::Pager::rowCursor(page->list()->row(5));
        page->shuaiList()->triggerLoadMore();
        QTRY_COMPARE(f.server->requestCount(path), 2);
        QCOMPARE(f.query(f.server->lastRequest(path), "cursor"), last);
        QCOMPARE(f.query(f.server->lastRequest(path), "action"), QStringLiteral("2"));
        // The second load more has to start from the grown list, so the first one is waited for.
        QTRY_VERIFY(!page->list()->pager().isPending());
        QVERIFY(page->list()->count() > 6);
        page->shuaiList()->triggerLoadMore();
        QTRY_COMPARE(f.server->requestCount(path), 3);
        // The third request finds nothing further, and the footer says so; the state is waited for
        // because it follows the reply and not the request.
        QTRY_COMPARE(page->list()->refreshFooter()->state(),
                     platform::RefreshFooter::State::NoMoreData);
        page->reload();
        QTRY_COMPARE(f.server->requestCount(path), 4);
        // Starting again from the top has to lift the end mark, or the list could not be paged a
        // second time.
        QTRY_VERIFY(page->list()->refreshFooter()->state() !=
                    platform::RefreshFooter::State::NoMoreData);
    }

    void rowsShowTheOwnSide() {
        open();
        QStringList published;
        for (int i = 0; i < mine->page1()->list()->count(); ++i) {
            published.append(mine->page1()->list()->row(i).value("statusname").toString());
        }
        // Makes sure the sample rows hold both of these statuses, so the loop below does not pass
        // on rows that are all alike.
        QVERIFY(published.contains(QStringLiteral("交易中")));
        QVERIFY(published.contains(QStringLiteral("审核中")));
        for (int i = 0; i < mine->page1()->list()->count(); ++i) {
            const QJsonObject row = mine->page1()->list()->row(i);
            transfers::ShuaiTableViewCell* cell = cellOf(mine->page1(), i);
            QCOMPARE(cell->statusLabel->text(), row.value("statusname").toString());
            QCOMPARE(cell->occupationLabel->text(),
                     transfers::TransferRecord::occupationText(row.value("i_typeid").toString()));
            // isVisibleTo() asks whether the label would show if its cell did. A plain isVisible()
            // would fail for a cell that is not on screen itself.
            QVERIFY(cell->occupationLabel->isVisibleTo(cell));
            if (row.value("status") == "10") {
                // The colour is read from a property of the label. QColor takes the number as red,
                // green and blue, here 228, 0 and 3, and ignores the missing alpha.
                QCOMPARE(cell->statusLabel->property("statusColor").value<QColor>(),
                         QColor(0xE40003));
            }
        }
    }

    void emptyListsShowTheirNotices_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("notice");
        QTest::newRow("转单") << 0 << ShuaiListViewController::kPublishedEmpty;
        QTest::newRow("接单") << 1 << ShuaiListViewController::kTakenEmpty;
    }
    void emptyListsShowTheirNotices() {
        QFETCH(int, tab);
        QFETCH(QString, notice);
        open();
        ShuaiListViewController* page = tab == 0 ? mine->page1() : mine->page2();
        // Set after open(), so the list goes from six rows to none. That covers the harder case,
        // where old rows have to go before the notice can show.
        f.server->replyEnvelope(page->url(), 0, QJsonObject{{"list", QJsonArray()}});
        page->reload();
        QTRY_VERIFY(page->list()->isShowingEmptyState());
        QCOMPARE(page->list()->count(), 0);
        QCOMPARE(page->list()->emptyText(), notice);
    }

    void rowsOpenTheirDetails_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("screenName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("pageinfo");
        QTest::newRow("转单") << 0 << "MyZhuanInfoViewController"
                              << "我的转单详情"
                              << "zhuaninfo";
        QTest::newRow("接单") << 1 << "FindInfoViewController"
                              << "转单详情"
                              << "jieinfo";
    }
    // Each tab has its own detail screen, title and pageinfo, and the order id sent has to be the
    // one of the row that was tapped.
    void rowsOpenTheirDetails() {
        QFETCH(int, tab);
        QFETCH(QString, screenName);
        QFETCH(QString, title);
        QFETCH(QString, pageinfo);
        open();
        ShuaiListViewController* page = tab == 0 ? mine->page1() : mine->page2();
        const QString orderid = page->list()->row(0).value("orderid").toString();
        page->didSelectRowAtIndexPath(page->shuaiList(), platform::IndexPath(0, 0));
        // A second tap before the first has opened anything, as in a double click. It must not
        // lead to a second detail; for the "接单" tab the request count below checks that.
        page->didSelectRowAtIndexPath(page->shuaiList(), platform::IndexPath(0, 0));
        QTRY_VERIFY(f.nav->topViewController() != mine.data());
        platform::ViewController* top = f.nav->topViewController();
        QCOMPARE(top->objectName(), screenName);
        QCOMPARE(top->title(), title);
        QCOMPARE(f.query(f.server->requests(QStringLiteral("/shuai2/detail")).first(), "orderid"),
                 orderid);
        // The screen's name was compared above, so the cast merely picks which type's pageinfo to
        // read.
        if (auto* own = qobject_cast<transfers::MyZhuanInfoViewController*>(top)) {
            QCOMPARE(own->pageinfo, pageinfo);
        } else {
            auto* taken = qobject_cast<transfers::FindInfoViewController*>(top);
            QVERIFY(taken);
            QCOMPARE(taken->pageinfo, pageinfo);
            QCOMPARE(f.server->requestCount(QStringLiteral("/shuai2/detail")), 1);
        }
    }

    // A screen reader walks both lists row by row: each is a list named after its page, its
    // rows are items named by what they show (the figures among it), and the keys' row is the
    // focused and selected item, told to the reader as it takes the focus.
    void aReaderWalksTheRows_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("listName");
        QTest::newRow("转单") << 0 << "转单";
        QTest::newRow("接单") << 1 << "接单";
    }
    void aReaderWalksTheRows() {
        QFETCH(int, tab);
        QFETCH(QString, listName);
        open();
        ShuaiListViewController* page = tab == 0 ? mine->page1() : mine->page2();
        // The "接单" page starts off to the side. It has to be brought forward by its tab, and have
        // finished sliding in, before the keyboard can walk its table.
        if (tab == 1) {
            f.click(mine->navTabBarController()->navTabBar()->items().at(1));
            QTRY_VERIFY(!platform::PagingScrollView::isPageAside(page));
        }
        // The list is shared by all rows of this test, so focus changes from the row before would
        // spoil the count of 3 at the end.
        heardFocus().clear();
        QAccessible::installUpdateHandler(listen);
        // The handler is global to the application. The guard takes it away even when a QVERIFY
        // returns early, so that later tests do not go on filling the list.
        const auto quiet = qScopeGuard([] { QAccessible::installUpdateHandler(nullptr); });
        platform::TableView* table = page->shuaiList();
        QVERIFY(f.tabTo(table));
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(table);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->text(QAccessible::Name), listName);

        // The texts a sighted person reads in the row: category, status, the money as wan() writes
        // it, and the name. Each has to be found in the item's spoken name.
        const auto figures = [&](int row) {
            const QJsonObject record = page->list()->row(row);
            const auto field = [&](const char* key) {
                return transfers::TransferRecord::text(record, key);
            };
            return QStringList{field("catname"), field("statusname"),
                               transfers::TransferRecord::wan(field("i_money")), field("c_jname")};
        };
        for (int row = 0; row < 3; ++row) {
            // Row 0 takes the focus as Tab enters the table; the Down key is needed just for rows
            // 1 and 2.
            if (row > 0) {
                f.press(Qt::Key_Down);
            }
            // Lets queued events run first, so that the keyboard row and the focus news are up to
            // date.
            QCoreApplication::processEvents();
            QCOMPARE(table->keyboardRow(), platform::IndexPath(0, row));
            QAccessibleInterface* item = list->focusChild();
            QVERIFY(item);
            QCOMPARE(item->role(), QAccessible::ListItem);
            QCOMPARE(item->parent(), list);
            // Going from the item to its index and back has to give the same item, as a reader
            // moves by both routes.
            QCOMPARE(list->child(list->indexOfChild(item)), item);
            QVERIFY(item->state().focused && item->state().selected);
            const QString name = item->text(QAccessible::Name);
            for (const QString& figure : figures(row)) {
                // The check for an empty text matters: each string contains the empty one, so a
                // missing figure would pass unnoticed.
                QVERIFY2(!figure.isEmpty() && name.contains(figure), qPrintable(name));
            }
            QVERIFY(!heardFocus().isEmpty());
            // The reader has to hear the same name that the item gives when asked, and hear it as
            // the latest focus change.
            QCOMPARE(heardFocus().last(), std::make_pair(QAccessible::ListItem, name));
            // Every other item in sight is neither focused nor selected.
            for (int i = 0; i < list->childCount(); ++i) {
                QAccessibleInterface* other = list->child(i);
                if (other != item && other->role() == QAccessible::ListItem) {
                    QVERIFY(!other->state().focused && !other->state().selected);
                }
            }
        }
        QCOMPARE(heardFocus().size(), 3);  // one for each row, the first as Tab came in
    }

    void aFailedDetailStaysOnTheList() {
        open();
        // The service answers with code 1, a message and no data, so there is no transfer to open
        // a detail with.
        f.server->replyEnvelope(QStringLiteral("/shuai2/detail"), 1, QJsonValue(),
                                QStringLiteral("转单不存在"));
        mine->page2()->didSelectRowAtIndexPath(mine->page2()->shuaiList(),
                                               platform::IndexPath(0, 0));
        QTRY_VERIFY(f.topAlert());
        // The person sees the service's own message, once.
        QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("转单不存在")});
        f.answerAlert();
        // The detail is not pushed when its read fails: the list is still on top, and no loading
        // view is left over it.
        QCOMPARE(f.nav->topViewController(), mine.data());
        QVERIFY(f.overlaysClear());
    }
};

BROKER_TEST_MAIN(MyShuaiListTest)
#include "tst_myshuailist.moc"
