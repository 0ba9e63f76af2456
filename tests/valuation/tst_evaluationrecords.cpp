#include <QPushButton>

#include "kits/supportchat/SupportChatViewController.h"
#include "platform/Editing.h"
#include "platform/Hud.h"
#include "platform/PagingScrollView.h"
#include "platform/RefreshFooter.h"
#include "platform/RefreshHeader.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "support/SandboxFixture.h"
#include "ui/PagedList.h"
#include "ui/PhotoBrowser.h"
#include "ui/PlaceholderScreen.h"
#include "ui/Routes.h"
#include "ui/SCNavTabBarController.h"
#include "ui/SupportChatEntry.h"
#include "valuation/EditHaveRoomViewController.h"
#include "valuation/ValuationNotifications.h"
#include "valuation/ValuationTestSupport.h"
#include "valuation/evaluationEndTableViewCell.h"
#include "valuation/evaluationFailTableViewCell.h"
#include "valuation/evaluationInfoViewController.h"
#include "valuation/evaluationResultListViewController.h"
#include "valuation/evaluationResultViewController.h"
#include "valuation/haveRoomCerView.h"
#include "valuation/noneRoomCerViewController.h"

using valuation::evaluationResultListViewController;
using valuation::evaluationResultViewController;
using namespace valuationtest;
namespace n = valuation::notifications;

namespace {
const QString kList = QStringLiteral("/assess/list");
const QString kDetail = QStringLiteral("/assess/detail");
const QString kDelete = QStringLiteral("/assess/del");
}  // namespace

class EvaluationRecordsTest : public QObject {
    Q_OBJECT
    Fixture f;
    QPointer<evaluationResultViewController> screen;

    // The records page on a stack of its own, the demo consultant signed in.
    void open(bool refresh = true) {
        f.setUpValuation();
        f.signIn();
        auto* made = qobject_cast<evaluationResultViewController*>(ui::routes::evaluationResult());
        QVERIFY(made);
        screen = made;
        screen->parentnavigationController = f.nav;
        QVERIFY(ui::ScreenPush::push(f.nav->topViewController(), screen));
        QTRY_VERIFY(screen->isVisible());
        if (refresh) {
            platform::NotificationCenter::defaultCenter().postNotification(n::kNeedRefresh);
            QTRY_COMPARE(f.server->requestCount(kList), 4);
            QTRY_COMPARE(list(0)->list()->count(), 10);
        }
    }

    evaluationResultListViewController* list(int i) const { return screen->page(i); }
    QString user() const {
        return f.demo->accounts().userIdForMobile(sandbox::DemoAccounts::kDemoMobile);
    }

    // The row widget of list i at row, scrolled into sight.
    valuation::evaluationTableViewCell* cell(int i, int row) {
        platform::TableView* table = list(i)->list()->tableView();
        table->scrollToRowAtIndexPath(platform::IndexPath(0, row),
                                      platform::TableView::ScrollPosition::Top);
        return qobject_cast<valuation::evaluationTableViewCell*>(
            table->cellForRowAtIndexPath(platform::IndexPath(0, row)));
    }
    int height(int i, int row) {
        return list(i)->heightForRowAtIndexPath(list(i)->list()->tableView(),
                                                platform::IndexPath(0, row));
    }
    // The first row of list i whose record matches.
    int rowWhere(int i, const std::function<bool(const valuation::evaluationModel&)>& match) {
        for (int r = 0; r < list(i)->list()->count(); ++r) {
            if (match(list(i)->record(r))) {
                return r;
            }
        }
        return -1;
    }

    // The edit form a failed row's button pushed, shown and settled; null when none came.
    valuation::EditHaveRoomViewController* pushedEdit() {
        valuation::EditHaveRoomViewController* edit = nullptr;
        [&] {
            QTRY_VERIFY((edit = qobject_cast<valuation::EditHaveRoomViewController*>(
                             f.nav->topViewController())));
            QTRY_VERIFY(edit->isVisible() && f.overlaysClear());
        }();
        return edit;
    }

private Q_SLOTS:
    void cleanup() { f.tearDown(); }

    // Nothing is asked for until the home's refresh; each tab then sends its filter with "new"
    // and an empty cursor.
    void firstLoadWaitsForTheHome() {
        open(false);
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kList), 0);
        QVERIFY(list(0)->list()->isShowingEmptyState());
        platform::NotificationCenter::defaultCenter().postNotification(n::kNeedRefresh);
        QTRY_COMPARE(f.server->requestCount(kList), 4);
        QSet<QString> filters;
        for (const sandbox::RecordedRequest& r : f.server->requests(kList)) {
            QCOMPARE(r.queryValue("action"), QStringLiteral("new"));
            QCOMPARE(r.queryValue("cursor"), QString());
            QCOMPARE(r.queryValue("size"), QStringLiteral("10"));
            filters.insert(r.queryValue("searchstatus"));
        }
        QCOMPARE(filters, (QSet<QString>{"", "assessing", "assessed", "assessfaild"}));
        QTRY_COMPARE(list(0)->list()->count(), 10);
        QVERIFY(!list(0)->list()->isShowingEmptyState());
    }

    // A pull of a list with rows sends an empty action and cursor; load more the last row's
    // cursor with "history"; an empty page ends the list until the next refresh.
    void pagingActions() {
        open();
        ui::PagedList* all = list(0)->list();
        const QString last = all->row(9).value("cursor").toString();
        all->loadMore();
        QTRY_COMPARE(all->count(), 20);
        sandbox::RecordedRequest more = f.server->lastRequest(kList);
        QCOMPARE(more.queryValue("action"), QStringLiteral("history"));
        QCOMPARE(more.queryValue("cursor"), last);
        all->loadMore();
        QTRY_COMPARE(all->count(), 24);
        all->loadMore();
        QTRY_COMPARE(all->refreshFooter()->state(), platform::RefreshControl::State::NoMoreData);
        QCOMPARE(all->refreshFooter()->title(platform::RefreshControl::State::NoMoreData),
                 QStringLiteral("全部加载完成"));
        const int sent = f.server->requestCount(kList);
        all->beginRefreshing();
        QTRY_COMPARE(f.server->requestCount(kList), sent + 1);
        const sandbox::RecordedRequest pull = f.server->lastRequest(kList);
        QCOMPARE(pull.queryValue("action"), QString());
        QCOMPARE(pull.queryValue("cursor"), QString());
        QTRY_COMPARE(all->count(), 10);
        QVERIFY(all->refreshFooter()->state() != platform::RefreshControl::State::NoMoreData);
    }

    // Row kinds and heights: "全部" by status ("5" failed and inert, "6" finished at 175, the
    // rest running at 115); the filtered tabs by their own kind.
    void rowKindsAndHeights_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rowHeight");  // 0: the failed row's own
        QTest::newRow("all, 5") << 0 << "5"
                                << "evaluationFailTableViewCell" << 0;
        QTest::newRow("all, 3") << 0 << "3"
                                << "evaluationFailTableViewCell" << 0;
        QTest::newRow("all, 6") << 0 << "6"
                                << "evaluationEndTableViewCell" << 175;
        QTest::newRow("all, 1") << 0 << "1"
                                << "evaluationTableViewCell" << 115;
        QTest::newRow("all, 4") << 0 << "4"
                                << "evaluationTableViewCell" << 115;
        QTest::newRow("running, 2") << 1 << "2"
                                    << "evaluationTableViewCell" << 115;
        QTest::newRow("valued, 6") << 2 << "6"
                                   << "evaluationEndTableViewCell" << 175;
        QTest::newRow("failed, 5") << 3 << "5"
                                   << "evaluationFailTableViewCell" << 0;
    }
    void rowKindsAndHeights() {
        QFETCH(int, tab);
        QFETCH(QString, status);
        QFETCH(QString, kind);
        QFETCH(int, rowHeight);
        open();
        QTRY_VERIFY(list(tab)->list()->count() > 0);
        const int row = rowWhere(tab, [&](const auto& m) { return m.status == status; });
        QVERIFY(row >= 0);
        valuation::evaluationTableViewCell* c = cell(tab, row);
        QVERIFY(c);
        QCOMPARE(c->objectName(), kind);
        QCOMPARE(c->deleteButton->isVisible(), kind != "evaluationTableViewCell");
        if (rowHeight == 0) {
            rowHeight = int(static_cast<valuation::evaluationFailTableViewCell*>(c)->cellHeight);
        }
        QCOMPARE(height(tab, row), rowHeight);
        // A failed row opens nothing; the others ask for their detail.
        const int before = f.server->requestCount(kDetail);
        list(tab)->didSelectRowAtIndexPath(list(tab)->list()->tableView(),
                                           platform::IndexPath(0, row));
        f.settleRequests();
        const bool opens = kind != "evaluationFailTableViewCell";
        QCOMPARE(f.server->requestCount(kDetail), before + (opens ? 1 : 0));
        if (opens) {
            QTRY_VERIFY(
                qobject_cast<valuation::evaluationInfoViewController*>(f.nav->topViewController()));
        }
    }

    // A failed row's card follows its reason: 165 / 175 for one line, reason bottom + 10 for a
    // long one, and back to 165 when the reused row gets a short reason.
    void failedRowHeights() {
        f.setUpValuation();
        valuation::evaluationFailTableViewCell row;
        valuation::evaluationModel model;
        model.status = "3";
        model.faildremarks = QStringLiteral("地址信息不完整");
        row.setModel(model);
        QCOMPARE(row.cellHeight, 175.0);
        QCOMPARE(row.contentBGView()->height(), 165);
        model.faildremarks = QString(120, QChar(0x623F));
        const int h = valuation::evaluationFailTableViewCell::reasonHeight(model.faildremarks);
        QVERIFY(h > 45);
        row.setModel(model);
        QCOMPARE(row.cellHeight, double(130 + h));
        QCOMPARE(row.contentBGView()->height(), 120 + h);
        QCOMPARE(row.descriptionLabel->y(), 118);
        model.faildremarks = QStringLiteral("短");
        row.setModel(model);
        QCOMPARE(row.cellHeight, 175.0);
        QCOMPARE(row.contentBGView()->height(), 165);
        QCOMPARE(row.descriptionLabel->y(), 120);
    }

    // Only the question's "确定" deletes; the record leaves every tab holding it.
    void deletionLeavesEveryTab() {
        open();
        QTRY_VERIFY(list(3)->list()->count() > 0);
        const int row = rowWhere(0, [](const auto& m) { return m.isFailed(); });
        const QString acode = list(0)->record(row).acode;
        const int inFailed = list(3)->list()->count();
        const int inValued = list(2)->list()->count();
        f.tap(cell(0, row)->deleteButton);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.topAlert()->tag(), 3333);
        QCOMPARE(Fixture::buttonTitles(f.topAlert()), (QStringList{"取消", "确定"}));
        QCOMPARE(f.answerAlert(QStringLiteral("取消")), QStringLiteral("确定删除吗"));
        f.settleRequests();
        QCOMPARE(f.server->requestCount("/assess/del"), 0);
        f.tap(cell(0, row)->deleteButton);
        QTRY_VERIFY(f.topAlert());
        f.answerAlert(QStringLiteral("确定"));
        QTRY_COMPARE(f.server->requestCount("/assess/del"), 1);
        QCOMPARE(f.server->lastRequest("/assess/del").queryValue("acode"), acode);
        QTRY_COMPARE(platform::Hud::visibleText(), QStringLiteral("删除成功！"));
        QCOMPARE(list(0)->list()->count(), 9);
        QCOMPARE(list(3)->list()->count(), inFailed - 1);
        QCOMPARE(list(2)->list()->count(), inValued);
        QCOMPARE(rowWhere(0, [&](const auto& m) { return m.acode == acode; }), -1);
    }

    // A delete whose answer was lost, or refused because the record is gone already: the alert
    // (the lost text, or the refusal as the service wrote it), and the list reads its first
    // page again, quietly, the other tabs their rows; until then no trash button asks anything.
    // Every tab then shows what the service holds: the record gone.
    void deleteReadsTheRecordsAgain_data() {
        QTest::addColumn<bool>("deletedBefore");  // elsewhere, before this press
        QTest::addColumn<QString>("alert");
        QTest::newRow("answer lost")
            << false << evaluationResultListViewController::kDeleteLostText;
        QTest::newRow("already deleted") << true << QStringLiteral("评估记录不存在");
    }
    void deleteReadsTheRecordsAgain() {
        QFETCH(bool, deletedBefore);
        QFETCH(QString, alert);
        open();
        const int row = rowWhere(0, [](const auto& m) { return m.isFailed(); });
        const QString acode = list(0)->record(row).acode;
        if (deletedBefore) {
            bool done = false;
            core::Global::getData(kDelete, {{"acode", acode}}, nullptr,
                                  [&](const QJsonValue&) { done = true; }, {});
            QTRY_VERIFY(done);
        } else {
            testsupport::spoilNextReply(*f.server, kDelete, QStringLiteral("502"));
        }
        const int deletes = f.server->requestCount(kDelete);
        const int lists = f.server->requestCount(kList);
        f.server->holdReplies(kList);
        f.tap(cell(0, row)->deleteButton);
        QTRY_VERIFY(f.topAlert());
        f.answerAlert(QStringLiteral("确定"));
        QTRY_COMPARE(f.alertMessages(), QStringList{alert});
        QTRY_COMPARE(f.server->heldCount(kList), 4);
        const sandbox::RecordedRequest read = f.server->lastRequest(kList);
        QCOMPARE(read.queryValue("searchstatus"), QString());
        QCOMPARE(read.queryValue("cursor"), QString());
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Return), alert);
        const int other = rowWhere(
            0, [&](const auto& m) { return (m.isFailed() || m.isFinished()) && m.acode != acode; });
        f.tap(cell(0, other)->deleteButton);
        QVERIFY(!f.topAlert());

        f.server->holdReplies(kList, false);
        while (f.server->heldCount(kList) > 0) {
            QVERIFY(f.server->releaseHeld(kList));
        }
        QTRY_COMPARE(rowWhere(0, [&](const auto& m) { return m.acode == acode; }), -1);
        QCOMPARE(list(0)->list()->count(), 10);
        QVERIFY(!f.topAlert());
        QCOMPARE(f.server->requestCount(kDelete), deletes + 1);
        QCOMPARE(f.server->requestCount(kList), lists + 4);
        QTRY_COMPARE(rowWhere(3, [&](const auto& m) { return m.acode == acode; }), -1);
        QCOMPARE(f.valuations()->records(user()).size(),
                 sandbox::DemoValuation::kDemoRecordCount - 1);
        f.settleRequests();
        const int next = rowWhere(0, [](const auto& m) { return m.isFailed(); });
        f.tap(cell(0, next)->deleteButton);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(QStringLiteral("取消")), QStringLiteral("确定删除吗"));
    }

    // A correction whose answer was lost after the service took it: the alert says it may have
    // been sent, the form keeps its values and takes no press while every record list reads its
    // first page again; the lists then file the record as the service does (running, no longer
    // failed), and a second press waits for that read.
    void lostCorrectionReadsTheRecordsAgain() {
        open();
        QTRY_VERIFY(list(3)->list()->count() > 0);
        const int row =
            rowWhere(0, [](const auto& m) { return m.isFailed() && !m.imgs.isEmpty(); });
        QVERIFY(row >= 0);
        const QString acode = list(0)->record(row).acode;
        auto* failed = qobject_cast<valuation::evaluationFailTableViewCell*>(cell(0, row));
        QVERIFY(failed);
        f.click(failed->rightButton);
        valuation::EditHaveRoomViewController* edit = pushedEdit();
        QVERIFY(edit);
        testsupport::spoilNextReply(*f.server, kEdit, QStringLiteral("drop"));
        const int lists = f.server->requestCount(kList);
        f.server->holdReplies(kList);
        f.click(edit->startButton());
        QTRY_COMPARE(f.alertMessages(),
                     QStringList{valuation::noneRoomCerViewController::kEditLostText});
        QTRY_COMPARE(f.server->heldCount(kList), 4);
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Return),
                 valuation::noneRoomCerViewController::kEditLostText);
        f.click(edit->startButton());  // the records are being read: nothing goes out
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kEdit), 1);
        QCOMPARE(f.nav->topViewController(), edit);

        f.server->holdReplies(kList, false);
        while (f.server->heldCount(kList) > 0) {
            QVERIFY(f.server->releaseHeld(kList));
        }
        QCOMPARE(f.server->requestCount(kList), lists + 4);
        QTRY_VERIFY(rowWhere(0, [&](const auto& m) { return m.acode == acode && !m.isFailed(); }) >=
                    0);
        QTRY_COMPARE(rowWhere(3, [&](const auto& m) { return m.acode == acode; }), -1);
        QVERIFY(!f.topAlert());
        // The service refuses a second correction with its own text.
        f.settleRequests();
        f.click(edit->startButton());
        QTRY_COMPARE(f.server->requestCount(kEdit), 2);
        QTRY_COMPARE(f.alertMessages(), QStringList{"只有评估失败的记录可以修改"});
    }

    // A correction that went through, on either edit form: the form closes and every record list
    // reads its first page again, so the record is filed as the service now holds it (running)
    // and no longer offers a second "编辑评估" the service would refuse.
    void aCorrectionReadsTheRecordsAgain_data() {
        QTest::addColumn<bool>("photos");
        QTest::newRow("photo form") << true;
        QTest::newRow("address form") << false;
    }
    void aCorrectionReadsTheRecordsAgain() {
        QFETCH(bool, photos);
        open();
        QTRY_VERIFY(list(3)->list()->count() > 0);
        screen->navTabbarController()->itemDidSelectedWithIndex(3);
        QTRY_COMPARE(screen->navTabbarController()->mainView()->currentPage(), 3);
        const int row = rowWhere(3, [&](const auto& m) { return m.imgs.isEmpty() != photos; });
        QVERIFY(row >= 0);
        const QString acode = list(3)->record(row).acode;
        auto* failed = qobject_cast<valuation::evaluationFailTableViewCell*>(cell(3, row));
        QVERIFY(failed && failed->rightButton->isVisible());
        f.click(failed->rightButton);
        platform::ViewController* edit = nullptr;
        QTRY_VERIFY((edit = f.nav->topViewController()) != screen.data());
        QTRY_VERIFY(edit->isVisible() && f.overlaysClear());
        QPushButton* start = nullptr;
        if (auto* withPhotos = qobject_cast<valuation::EditHaveRoomViewController*>(edit)) {
            start = withPhotos->startButton();
        } else if (auto* address = qobject_cast<valuation::noneRoomCerViewController*>(edit)) {
            start = address->startButton();
        }
        QVERIFY(start);
        QCOMPARE(qobject_cast<valuation::EditHaveRoomViewController*>(edit) != nullptr, photos);
        const int lists = f.server->requestCount(kList);
        f.click(start);
        QTRY_COMPARE(f.server->requestCount(kEdit), 1);
        QTRY_COMPARE(f.nav->topViewController(), screen.data());
        QTRY_COMPARE(f.server->requestCount(kList), lists + 4);
        for (const sandbox::RecordedRequest& read : f.server->requests(kList).mid(lists)) {
            QCOMPARE(read.queryValue("cursor"), QString());
        }
        QTRY_COMPARE(rowWhere(3, [&](const auto& m) { return m.acode == acode; }), -1);
        QCOMPARE(rowWhere(0, [&](const auto& m) { return m.acode == acode && m.isFailed(); }), -1);
        QVERIFY(rowWhere(1, [&](const auto& m) { return m.acode == acode; }) >= 0);
        QVERIFY(!f.topAlert());
    }

    // "立即预约": the goods card of the record, its city's group or the built-in one.
    void goodsCard() {
        open();
        const int row =
            rowWhere(0, [](const auto& m) { return m.isFinished() && m.orderid.isEmpty(); });
        QVERIFY(row >= 0);
        const valuation::evaluationModel model = list(0)->record(row);
        auto* end = qobject_cast<valuation::evaluationEndTableViewCell*>(cell(0, row));
        QVERIFY(end && end->connectButton->isVisible() && !end->checkOrderButton->isVisible());
        f.tap(end->connectButton);
        auto* chat =
            qobject_cast<kits::supportchat::SupportChatViewController*>(f.nav->topViewController());
        QVERIFY(chat);
        const auto& options = chat->options();
        QVERIFY(options.goods.has_value());
        QCOMPARE(options.goods->goodsType, QStringLiteral("3"));
        QCOMPARE(options.goods->clientGoodsType, QStringLiteral("2"));
        QCOMPARE(options.goods->link, model.kfurl);
        QCOMPARE(options.goods->image, model.imgs.value(0));
        QCOMPARE(options.goods->title, QStringLiteral("房产评估"));
        QCOMPARE(options.goods->price, QStringLiteral("评估单号：%1").arg(model.acode));
        QCOMPARE(options.groupId, model.kefu.kf_team_code.isEmpty()
                                      ? ui::SupportChatEntry::kDefaultGroup
                                      : model.kefu.kf_team_code);
        QCOMPARE(options.singleFlag, QStringLiteral("0"));
        QVERIFY(options.pushMode);
        // A record whose city has no group of its own gets the built-in one.
        valuation::evaluationModel noGroup = model;
        noGroup.kefu.kf_team_code.clear();
        list(0)->contactService(noGroup);
        chat =
            qobject_cast<kits::supportchat::SupportChatViewController*>(f.nav->topViewController());
        QTRY_VERIFY(chat && chat->options().groupId == ui::SupportChatEntry::kDefaultGroup);
    }

    // "查看订单": the order's detail by its number, on the orders' screen.
    void orderScreen() {
        open();
        const int row = rowWhere(0, [](const auto& m) { return !m.orderid.isEmpty(); });
        QVERIFY(row >= 0);
        const QString orderid = list(0)->record(row).orderid;
        f.server->replyEnvelope("/order2/detail", 0,
                                QJsonObject{{"orderid", orderid}, {"state", "待处理"}});
        auto* end = qobject_cast<valuation::evaluationEndTableViewCell*>(cell(0, row));
        QVERIFY(end && end->checkOrderButton->isVisible());
        f.tap(end->checkOrderButton);
        QTRY_COMPARE(f.server->requestCount("/order2/detail"), 1);
        QCOMPARE(f.server->lastRequest("/order2/detail").queryValue("orderid"), orderid);
        QTRY_COMPARE(f.nav->topViewController()->objectName(), ui::routes::orderInfo.className());
        QCOMPARE(f.nav->topViewController()->title(), QStringLiteral("订单详情"));
    }

    // "编辑评估" opens the form with no field focused: the key a person types next changes no
    // field (the button's focus does not travel into the form's first field).
    void editFormOpensWithNoFieldFocused() {
        open();
        const int row =
            rowWhere(0, [](const auto& m) { return m.isFailed() && !m.imgs.isEmpty(); });
        QVERIFY(row >= 0);
        auto* failed = qobject_cast<valuation::evaluationFailTableViewCell*>(cell(0, row));
        QVERIFY(failed && failed->rightButton->isVisible());
        failed->rightButton->setFocusPolicy(Qt::StrongFocus);  // as a desktop button keeps it
        f.click(failed->rightButton);
        valuation::EditHaveRoomViewController* edit = pushedEdit();
        QVERIFY(edit);
        QVERIFY2(!platform::isEditor(f.focused()), qPrintable(f.focused()->objectName()));
        const QString community = edit->form()->inputTextField->text();
        QVERIFY(!community.isEmpty());
        f.typeKeys(QStringLiteral("x"));
        QCOMPARE(edit->form()->inputTextField->text(), community);
    }

    // "evaReloadData": back to "全部", nothing sent.
    void reloadDataSendsNothing() {
        open();
        screen->navTabbarController()->itemDidSelectedWithIndex(2);
        QTRY_COMPARE(screen->navTabbarController()->mainView()->currentPage(), 2);
        const int sent = f.server->requestCount(kList);
        platform::NotificationCenter::defaultCenter().postNotification(n::kReloadData);
        QTRY_COMPARE(screen->navTabbarController()->mainView()->currentPage(), 0);
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kList), sent);
    }

    // A row that is not a whole record is left out; the next page follows the last kept row.
    void unmappedRowsLeftOut() {
        f.setUpValuation();
        f.signIn();
        QJsonObject good{
            {"acode", "A1"},
            {"status", "1"},
            {"statusname", "评估中"},
            {"ctime", "t"},
            {"address", "地址"},
            {"imgs", QJsonArray()},
            {"valuation", ""},
            {"creditvalue", ""},
            {"faildremarks", ""},
            {"orderid", ""},
            {"kfurl", ""},
            {"kefu", QJsonObject{{"dataurl", ""}, {"citycode", ""}, {"kf_team_code", ""}}},
            {"atype", "1"},
            {"cursor", "77"}};
        QJsonObject bad = good;
        bad.remove("orderid");
        bad["cursor"] = "78";
        f.server->replyEnvelope(kList, 0, QJsonObject{{"list", QJsonArray{good, bad}}});
        screen = qobject_cast<evaluationResultViewController*>(ui::routes::evaluationResult());
        screen->parentnavigationController = f.nav;
        QVERIFY(ui::ScreenPush::push(f.nav->topViewController(), screen));
        list(0)->needRefreshTableView();
        QTRY_COMPARE(list(0)->list()->count(), 1);
        list(0)->list()->loadMore();
        QTRY_COMPARE(f.server->lastRequest(kList).queryValue("action"), QStringLiteral("history"));
        QCOMPARE(f.server->lastRequest(kList).queryValue("cursor"), QStringLiteral("77"));
    }
};

QTEST_MAIN(EvaluationRecordsTest)
#include "tst_evaluationrecords.moc"
