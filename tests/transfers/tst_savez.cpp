// The saved transfers: the last saved first, the status shown, the notice of an empty list,
// reloading on each appearance, and a row opening its current detail.
#include "TransfersTestSupport.h"
#include "core/RCDataBaseManager.h"
#include "core/Session.h"
#include "platform/AttributedLabel.h"
#include "platform/Clock.h"
#include "platform/PlainLabel.h"
#include "platform/TableView.h"
#include "transfers/FindInfoViewController.h"
#include "transfers/SaveZViewController.h"
#include "transfers/ShuaiTableViewCell.h"
#include "ui/EmptyStateView.h"

using transfers::SaveZViewController;

// Each slot fills the store through open(), waits for the page to load, then reads the page's own
// list and table cells. The fixture member is shared by the slots, so what one test sets up has to
// be taken down before the next begins.
class SaveZTest : public QObject {
    Q_OBJECT
    transferstest::Fixture f;
    // The page is handed to the navigation stack, so this pointer only watches it and turns null
    // if the page is deleted.
    QPointer<SaveZViewController> screen;

    // Only the id, title and status vary. Name, place, amount and age are the same in each record,
    // so a test can expect fixed text for them on any row.
    static core::saveDetailModel saved(const QString& id, const QString& title,
                                       const QString& status) {
        core::saveDetailModel m;
        m.saveOrderId = id;
        m.userName = QStringLiteral("李经理");
        m.titleStr = title;
        // The amount is in fen: 300000000 / 100 is 3000000 yuan, and / 10000 is the "300.00 万"
        // that the row shows.
        m.moneyStr = QStringLiteral("300000000");
        m.proStr = QStringLiteral("河北省");
        m.cityStr = QStringLiteral("唐山市");
        m.statusStr = status;
        // Two minutes (120000 ms) before the platform clock's present, as milliseconds in text, so
        // that the row reads "2分前".
        m.timeStr = QString::number(platform::Clock::nowMs() - 120000);
        return m;
    }

    // Signed in with these saved (in this order), then the page as the stack's root.
    void open(const QList<core::saveDetailModel>& models, bool signedIn = true) {
        f.setUpMarket();
        if (signedIn) {
            f.signIn();
            // Comes before the inserts below, so that the rows counted by a test are those in its
            // own list.
            transferstest::forgetSaved();
        }
        for (const core::saveDetailModel& m : models) {
            QVERIFY(core::RCDataBaseManager::shareInstance().insertZhuanToDB(m));
        }
        // Created only after the inserts, because the page reads the store when it appears.
        screen = new SaveZViewController;
        screen->setTitle(QStringLiteral("收藏"));
        f.nav->pushViewController(screen, false);
        QTRY_VERIFY(screen->isVisible());
    }

    QStringList shownTitles() const {
        QStringList titles;
        for (int i = 0; i < screen->collectArr().size(); ++i) {
            titles.append(cell(i)->catLabel->text());
        }
        return titles;
    }
    // Gives null when the table has no cell of this class at the row. The callers use the result
    // directly, so they first wait for collectArr() to reach the expected size.
    transfers::ShuaiTableViewCell* cell(int row) const {
        return qobject_cast<transfers::ShuaiTableViewCell*>(
            screen->saveZhuanTableView()->cellForRowAtIndexPath(platform::IndexPath(0, row)));
    }

private Q_SLOTS:
    // Qt Test runs this after each test function, also after one that failed.
    void cleanup() { f.tearDown(); }

    void theLastSavedComesFirst() {
        open({saved("5001", "A", "已完结"), saved("5002", "B", "交易中"),
              saved("5003", "C", "可接单")});
        QTRY_COMPARE(screen->collectArr().size(), 3);
        // Inserted as 5001, 5002, 5003, so row 0 is 5003 ("C") and row 2 is 5001 ("A").
        QCOMPARE(shownTitles(), (QStringList{"C", "B", "A"}));
        QCOMPARE(cell(0)->statusLabel->text(), QStringLiteral("可接单"));
        QCOMPARE(cell(1)->statusLabel->text(), QString());  // "交易中" shows empty
        QCOMPARE(cell(2)->statusLabel->text(), QStringLiteral("已完结"));
        QCOMPARE(cell(2)->placeLabel->text(), QStringLiteral("河北省 唐山市"));
        QCOMPARE(cell(2)->nameLabel->text(), QStringLiteral("李经理"));
        QCOMPARE(cell(2)->moneyLabel->text(), QStringLiteral("300.00 万"));
        QCOMPARE(cell(2)->timeLabel->text(), QStringLiteral("2分前"));
        QVERIFY(!screen->emptyState()->isVisible());
        // Settle first, so that a request still on its way would be counted. The total then has to
        // equal the "/sentinel" requests alone.
        f.settleRequests();
        QCOMPARE(
            f.server->requests().size(),
            f.server->requestCount(QStringLiteral("/sentinel")));  // nothing asked of the service
    }

    void nothingSavedShowsTheNotice() {
        open({});
        QTRY_VERIFY(screen->emptyState()->isVisible());
        QVERIFY(f.showsText(SaveZViewController::kEmptyText));
    }

    void signedOutLoadsNothing() {
        open({}, false);
        // Nothing is expected to appear, so there is no change to wait for. Settling gives a wrong
        // load time to show itself before the two checks.
        f.settleRequests();
        QVERIFY(!screen->emptyState()->isVisible());
        QVERIFY(screen->collectArr().isEmpty());
    }

    void eachAppearanceReadsAgain() {
        open({saved("5001", "A", "已完结"), saved("5002", "B", "交易中")});
        QTRY_COMPARE(screen->collectArr().size(), 2);
        // Unsaved in a detail above, then back.
        auto* above = new platform::ViewController;
        f.nav->pushViewController(above, false);
        // The page must really have gone from view, or the pop would not count as a new
        // appearance.
        QTRY_VERIFY(!screen->isVisible());
        QVERIFY(core::RCDataBaseManager::shareInstance().deleteZhuanFromDB("5002"));
        f.nav->popViewController(false);
        QTRY_COMPARE(screen->collectArr().size(), 1);
        QCOMPARE(shownTitles(), QStringList{"A"});
        QVERIFY(core::RCDataBaseManager::shareInstance().deleteZhuanFromDB("5001"));
        f.nav->pushViewController(new platform::ViewController, false);
        // The second return finds the store empty, so the page has to change from a filled list to
        // the notice.
        f.nav->popViewController(false);
        QTRY_VERIFY(screen->emptyState()->isVisible());
    }

    void aRowOpensItsCurrentDetail() {
        // The last saved comes first, so 5001 is row 0 and 5003 is row 1, the row selected below.
        open({saved("5003", "押车", "可接单"), saved("5001", "房产抵押", "已完结")});
        QTRY_COMPARE(screen->collectArr().size(), 2);
        screen->didSelectRowAtIndexPath(screen->saveZhuanTableView(), platform::IndexPath(0, 1));
        // A second selection before the event loop runs, so the first cannot have been answered
        // yet. The request count of 1 below shows that it is ignored.
        screen->didSelectRowAtIndexPath(screen->saveZhuanTableView(), platform::IndexPath(0, 1));
        QTRY_VERIFY(f.nav->topViewController() != screen.data());
        QCOMPARE(f.server->requestCount(QStringLiteral("/shuai2/detail")), 1);
        QCOMPARE(f.query(f.server->lastRequest(QStringLiteral("/shuai2/detail")), "orderid"),
                 QStringLiteral("5003"));
        auto* detail = qobject_cast<transfers::FindInfoViewController*>(f.nav->topViewController());
        QVERIFY(detail);
        QCOMPARE(detail->title(), QStringLiteral("转单详情"));
        QCOMPARE(detail->pageinfo, QStringLiteral("save"));
        QCOMPARE(detail->jieZhuanStatic, QStringLiteral("MyJie"));
        // The service's current record, not the stored one.
        QCOMPARE(detail->findInfo.value("catname").toString(), QStringLiteral("押车"));
        // The stored name is "李经理", so this one can only come from the service. The title alone
        // would not tell, being the same in both.
        QCOMPARE(detail->findInfo.value("c_jname").toString(), QStringLiteral("周经理"));
        QVERIFY(f.overlaysClear());
    }

    void aGoneTransferStaysSaved() {
        open({saved("404", "已删除的单", "可接单")});
        QTRY_COMPARE(screen->collectArr().size(), 1);
        screen->didSelectRowAtIndexPath(screen->saveZhuanTableView(), platform::IndexPath(0, 0));
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.alertMessages(), QStringList{sandbox::DemoTransfers::kUnknownMessage});
        f.answerAlert();
        QVERIFY(f.overlaysClear());
        QCOMPARE(f.nav->topViewController(), screen.data());
        // The failed opening leaves the row in the page's list, and the page itself is still on
        // top.
        QCOMPARE(screen->collectArr().size(), 1);
    }
};

BROKER_TEST_MAIN(SaveZTest)
#include "tst_savez.moc"
