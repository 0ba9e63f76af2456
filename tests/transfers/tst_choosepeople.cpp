// The takers of one's own transfer: the detail's page and the chooser, the counts told, the
// chats, and completing the transfer with the chosen taker.
#include <QAccessible>
#include <QPushButton>

#include "TransfersTestSupport.h"
#include "core/Global.h"
#include "core/RCDataBaseManager.h"
#include "platform/NotificationCenter.h"
#include "platform/PlainLabel.h"
#include "platform/RefreshHeader.h"
#include "platform/TableView.h"
#include "support/Gestures.h"
#include "support/SandboxFixture.h"
#include "transfers/ChoosePeopleViewController.h"
#include "transfers/ChooseTableViewCell.h"
#include "ui/EmptyStateView.h"
#include "ui/PlaceholderScreen.h"

using transfers::ChoosePeopleViewController;

namespace {
const QString kComplete = QStringLiteral("/shuai2/complete");
const QString kNoTakers = QStringLiteral("5019");  // the demo consultant's, open, not taken
const QString kDetail = QStringLiteral("/shuai2/detail");
}  // namespace

class ChoosePeopleTest : public QObject {
    Q_OBJECT
    transferstest::Fixture f;
    QPointer<ChoosePeopleViewController> screen;
    QStringList counts;
    QStringList statuses;
    int countsAtStatus = 0;  // counts told before the last status

    void open(bool page, const QString& orderid = sandbox::DemoTransfers::kTakenTransfer) {
        f.setUpMarket();
        f.signIn();
        counts.clear();
        statuses.clear();
        auto& centre = platform::NotificationCenter::defaultCenter();
        centre.addObserver(
            this, ChoosePeopleViewController::kCountNotification,
            [this](const platform::Notification& n) { counts.append(n.object.toString()); });
        centre.addObserver(this, ChoosePeopleViewController::kStatusNotification,
                           [this](const platform::Notification& n) {
                               statuses.append(n.object.toString());
                               countsAtStatus = int(counts.size());
                           });
        screen = new ChoosePeopleViewController;
        screen->infoDictionary = QJsonObject{{"orderid", orderid}};
        if (page) {
            screen->currentStatic = QStringLiteral("MyZhuan");
        }
        f.nav->pushViewController(screen, false);
        QTRY_VERIFY(screen->isVisible());
        QTRY_COMPARE(f.server->requestCount(ChoosePeopleViewController::kPath), 1);
        f.settleRequests();
        QCOMPARE(f.query(f.server->lastRequest(ChoosePeopleViewController::kPath), "orderid"),
                 orderid);
    }

    static QJsonObject taker(const QString& userid, const QString& name) {
        return QJsonObject{
            {"userid", userid}, {"j_jname", name}, {"step", "10"}, {"stepname", "已接单"}};
    }
    QStringList names() const {
        QStringList list;
        for (const QJsonObject& row : screen->userArr()) {
            list.append(row.value("j_jname").toString());
        }
        return list;
    }
    transfers::ChooseTableViewCell* cell(int row) const {
        return qobject_cast<transfers::ChooseTableViewCell*>(
            screen->peopleListTableview()->cellForRowAtIndexPath(platform::IndexPath(0, row)));
    }
    void tapRow(int row) {
        screen->didSelectRowAtIndexPath(screen->peopleListTableview(), platform::IndexPath(0, row));
    }

private Q_SLOTS:
    void cleanup() {
        platform::NotificationCenter::defaultCenter().removeObserver(this);
        f.tearDown();
    }

    void thePageListsEveryTaker() {
        open(true);
        QTRY_COMPARE(names(), (QStringList{"李经理", "陈经理", "许经理"}));
        QCOMPARE(screen->userArr().at(1).value("step").toString(), QStringLiteral("20"));
        QCOMPARE(cell(1)->status->text(), QStringLiteral("已取消"));
        QVERIFY(!cell(0)->selectImageView->isVisibleTo(cell(0)));
        QVERIFY(!screen->confirmButton()->isVisible());
        QCOMPARE(screen->heightForHeaderInSection(screen->peopleListTableview(), 0), 0);
        QCOMPARE(counts.last(), QStringLiteral("3"));
        QVERIFY(!screen->emptyState()->isVisible());
        // A tap anywhere on the row opens the chat.
        tapRow(2);
        QTRY_VERIFY(f.nav->topViewController() != screen.data());
        auto* chat = qobject_cast<ui::PlaceholderScreen*>(f.nav->topViewController());
        QVERIFY(chat);
        QCOMPARE(chat->receivedValue("targetId").toString(), QStringLiteral("20006"));
        QCOMPARE(chat->receivedValue("conversationType").toInt(), 1);
        QCOMPARE(chat->title(), QStringLiteral("与 许经理 "));
        const auto user = core::RCDataBaseManager::shareInstance().getUserByUserId("20006");
        QVERIFY(user.has_value());
        QCOMPARE(user->portraitUri, QStringLiteral("add"));
    }

    void theChooserLeavesOutThoseWhoGaveUp() {
        open(false);
        QTRY_COMPARE(names(), (QStringList{"李经理", "许经理"}));
        QCOMPARE(counts.last(), QStringLiteral("2"));
        QCOMPARE(screen->title(), QStringLiteral("选择接单人"));
        QVERIFY(screen->confirmButton()->isVisible());
        QCOMPARE(screen->confirmButton()->text(), QStringLiteral("确定"));
        std::unique_ptr<QWidget> header(
            screen->viewForHeaderInSection(screen->peopleListTableview(), 0));
        QCOMPARE(static_cast<QLabel*>(header.get())->text(),
                 ChoosePeopleViewController::kHeaderText);
        QVERIFY(cell(0)->selectImageView->property("chosen").toBool());
        QVERIFY(!cell(1)->selectImageView->property("chosen").toBool());
        // A screen reader reads the mark as what it means.
        const auto mark = [this](int row) {
            return QAccessible::queryAccessibleInterface(cell(row)->selectImageView)
                ->text(QAccessible::Name);
        };
        QCOMPARE(mark(0), QStringLiteral("已选"));
        QCOMPARE(mark(1), QStringLiteral("未选"));
        // A row tap moves the mark and opens nothing; its message button opens the chat.
        tapRow(1);
        QCOMPARE(screen->cellNum(), 1);
        QVERIFY(cell(1)->selectImageView->property("chosen").toBool());
        QCOMPARE(mark(0), QStringLiteral("未选"));
        QCOMPARE(mark(1), QStringLiteral("已选"));
        QCOMPARE(f.nav->topViewController(), screen.data());
        cell(0)->messageButton->click();
        QTRY_VERIFY(f.nav->topViewController() != screen.data());
        QCOMPARE(f.nav->topViewController()->title(), QStringLiteral("与 李经理 "));
    }

    // From the keyboard: Down, Down and Return choose the second taker, and the keys stay on
    // that row (the next Up goes to the first, not the last).
    void theKeysChooseATakerAndStayOnItsRow() {
        open(false);
        QTRY_COMPARE(names(), (QStringList{"李经理", "许经理"}));
        platform::TableView* table = screen->peopleListTableview();
        QVERIFY(f.tabTo(table));
        f.press(Qt::Key_Down);
        if (table->keyboardRow().row != 1) {
            f.press(Qt::Key_Down);
        }
        QCOMPARE(table->keyboardRow().row, 1);
        f.press(Qt::Key_Return);
        QTRY_COMPARE(screen->cellNum(), 1);
        QVERIFY(cell(1)->selectImageView->property("chosen").toBool());
        QCOMPARE(f.focused(), table);
        QCOMPARE(table->keyboardRow(), platform::IndexPath(0, 1));
        QCOMPARE(table->keyboardRowCell(), cell(1));
        f.press(Qt::Key_Up);
        QCOMPARE(table->keyboardRow(), platform::IndexPath(0, 0));
    }

    // A screen reader tells the takers apart: each row is an item named by what it shows (the
    // mark, the taker, the status), and each row's "发消息", reached with Tab, says whom it writes
    // to.
    void aReaderTellsTheTakersApart() {
        open(false);
        QTRY_COMPARE(names(), (QStringList{"李经理", "许经理"}));
        QStringList writesTo;
        for (int row = 0; row < 2; ++row) {
            QVERIFY(f.tabTo(cell(row)->messageButton));
            QAccessibleInterface* button = QAccessible::queryAccessibleInterface(f.focused());
            QCOMPARE(button->text(QAccessible::Name), QStringLiteral("发消息"));
            writesTo.append(button->text(QAccessible::Description));
            QAccessibleInterface* item = QAccessible::queryAccessibleInterface(cell(row));
            QCOMPARE(item->role(), QAccessible::ListItem);
            const QString name = item->text(QAccessible::Name);
            QVERIFY2(name.contains(names().at(row)) && name.contains(cell(row)->status->text()),
                     qPrintable(name));
        }
        QCOMPARE(writesTo, names());
    }

    void completionWithTheFirstRowUntapped() {
        open(false);
        QTRY_COMPARE(screen->userArr().size(), 2);
        f.tap(screen->confirmButton());
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.alertMessages(), QStringList{ChoosePeopleViewController::kCompleteQuestion});
        f.answerAlert(QStringLiteral("再考虑一下"));
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kComplete), 0);
        f.tap(screen->confirmButton());
        QTRY_VERIFY(f.topAlert());
        f.answerAlert(QStringLiteral("确定"));
        QTRY_COMPARE(f.server->requestCount(kComplete), 1);
        const sandbox::RecordedRequest sent = f.server->lastRequest(kComplete);
        QCOMPARE(f.query(sent, "orderid"), sandbox::DemoTransfers::kTakenTransfer);
        QCOMPARE(f.query(sent, "userid"), QStringLiteral("20001"));
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("转单已完结。")});
        QCOMPARE(statuses, QStringList{"30"});
        QTRY_VERIFY(!screen || f.nav->topViewController() != screen.data());
        f.answerAlert();
        QVERIFY(f.overlaysClear());
    }

    void aFailedCompletionKeepsTheChoice() {
        open(false);
        QTRY_COMPARE(screen->userArr().size(), 2);
        tapRow(1);
        f.server->replyEnvelope(kComplete, 1, QJsonValue(), QStringLiteral("该用户没有接这一单"));
        f.tap(screen->confirmButton());
        QTRY_VERIFY(f.topAlert());
        f.answerAlert(QStringLiteral("确定"));
        QTRY_COMPARE(f.alertMessages(), QStringList{QStringLiteral("该用户没有接这一单")});
        f.answerAlert();  // its "确定" does nothing
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kComplete), 1);
        QCOMPARE(f.query(f.server->lastRequest(kComplete), "userid"), QStringLiteral("20006"));
        QCOMPARE(screen->cellNum(), 1);
        QCOMPARE(f.nav->topViewController(), screen.data());
        QVERIFY(statuses.isEmpty());
        QVERIFY(f.overlaysClear());
    }

    // A reload without the chosen taker chooses nobody: no row is marked and "确定" asks for a
    // choice instead of completing with whoever moved into the row.
    void aReloadWithoutTheChosenTakerChoosesNobody() {
        open(false);
        QTRY_COMPARE(screen->userArr().size(), 2);
        tapRow(1);
        f.server->replyEnvelope(ChoosePeopleViewController::kPath, 0,
                                QJsonObject{{"list", QJsonArray{taker("20001", "李经理")}}});
        screen->reload();
        QTRY_COMPARE(screen->userArr().size(), 1);
        QCOMPARE(screen->cellNum(), -1);
        QCOMPARE(screen->chosenUserId(), QString());
        QVERIFY(!cell(0)->selectImageView->property("chosen").toBool());
        QCOMPARE(counts.last(), QStringLiteral("1"));
        f.tap(screen->confirmButton());
        QCOMPARE(f.answerAlert(), ChoosePeopleViewController::kChooseFirst);
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kComplete), 0);
        // A tap chooses again.
        tapRow(0);
        QCOMPARE(screen->chosenUserId(), QStringLiteral("20001"));
        // An empty pull keeps the rows; an empty reload empties them.
        f.server->replyEnvelope(ChoosePeopleViewController::kPath, 0,
                                QJsonObject{{"list", QJsonArray()}});
        const int before = f.server->requestCount(ChoosePeopleViewController::kPath);
        screen->peopleListTableview()->triggerRefresh();
        QTRY_COMPARE(f.server->requestCount(ChoosePeopleViewController::kPath), before + 1);
        f.settleRequests();
        QCOMPARE(screen->userArr().size(), 1);
        screen->reload();
        QTRY_COMPARE(screen->userArr().size(), 0);
        QCOMPARE(screen->confirmButton()->text(), QStringLiteral("返回"));
    }

    // The mark stays with the person: a pull that puts a new taker first and moves the others
    // down completes with the taker the person chose (tapped, or the first one shown).
    void theChoiceFollowsTheTakerThroughAPull_data() {
        QTest::addColumn<int>("tapped");  // -1: no tap
        QTest::addColumn<QString>("userid");
        QTest::newRow("tapped") << 1 << "20006";
        QTest::newRow("untapped") << -1 << "20001";
    }
    void theChoiceFollowsTheTakerThroughAPull() {
        QFETCH(int, tapped);
        QFETCH(QString, userid);
        open(false);
        QTRY_COMPARE(names(), (QStringList{"李经理", "许经理"}));
        if (tapped >= 0) {
            f.tapView(cell(tapped));
            QTRY_VERIFY(cell(tapped)->selectImageView->property("chosen").toBool());
        }
        f.server->replyEnvelope(
            ChoosePeopleViewController::kPath, 0,
            QJsonObject{{"list", QJsonArray{taker("20009", "新经理"), taker("20001", "李经理"),
                                            taker("20006", "许经理")}}});
        testsupport::drag(screen->peopleListTableview()->viewport(), QPoint(100, 60),
                          QPoint(100, 300), 10);
        QTRY_COMPARE(names(), (QStringList{"新经理", "李经理", "许经理"}));
        const int row = userid == QLatin1String("20006") ? 2 : 1;
        QTRY_VERIFY(cell(row)->selectImageView->property("chosen").toBool());
        QVERIFY(!cell(0)->selectImageView->property("chosen").toBool());
        f.tap(screen->confirmButton());
        QTRY_VERIFY(f.topAlert());
        f.answerAlert(QStringLiteral("确定"));
        QTRY_COMPARE(f.server->requestCount(kComplete), 1);
        QCOMPARE(f.query(f.server->lastRequest(kComplete), "userid"), userid);
    }

    // One press sent one completion, and the service made it, but the chooser never got its
    // answer (or got the refusal that follows a completion already made): the alert says so
    // and where to look; the transfer and its takers are read again, the detail below is told
    // the transfer is over, the chosen taker shows "已成交" and the button only goes back.
    // Until the transfer is back, "确定" asks nothing and sends nothing.
    void aCompletionWhoseAnswerIsLostShowsItOver_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("connection closed")
            << "drop" << ChoosePeopleViewController::kCompleteLostText;
        QTest::newRow("a page, not the envelope")
            << "html" << ChoosePeopleViewController::kCompleteLostText;
        QTest::newRow("already completed, refused")
            << "refused" << sandbox::DemoTransfers::kNotOwnMessage;
    }
    void aCompletionWhoseAnswerIsLostShowsItOver() {
        QFETCH(QString, reply);
        QFETCH(QString, message);
        open(false);
        QTRY_COMPARE(names(), (QStringList{"李经理", "许经理"}));
        if (reply == QLatin1String("refused")) {
            bool done = false;
            core::Global::getData(
                kComplete,
                {{"orderid", sandbox::DemoTransfers::kTakenTransfer}, {"userid", "20001"}}, nullptr,
                [&](const QJsonValue&) { done = true; }, [&](const QString&) { done = true; });
            QTRY_VERIFY(done);
            f.server->clearRequests();
        } else {
            testsupport::spoilNextReply(*f.server, kComplete, reply);
        }
        f.server->holdReplies(kDetail);
        f.click(screen->confirmButton());
        QTRY_VERIFY(f.topAlert());
        f.answerAlert(QStringLiteral("确定"));
        QTRY_COMPARE(f.alertMessages(), QStringList{message});
        QTRY_COMPARE(f.server->heldCount(kDetail), 1);
        QCOMPARE(f.query(f.server->lastRequest(kDetail), "orderid"),
                 sandbox::DemoTransfers::kTakenTransfer);
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Return), message);

        QCOMPARE(screen->confirmButton()->text(), QStringLiteral("确定"));
        f.click(screen->confirmButton());
        f.settleRequests();
        QVERIFY(!f.topAlert());
        QCOMPARE(f.server->requestCount(kComplete), 1);

        const int listReads = f.server->requestCount(ChoosePeopleViewController::kPath);
        f.server->holdReplies(kDetail, false);
        QVERIFY(f.server->releaseHeld(kDetail));
        QTRY_COMPARE(statuses, QStringList{"30"});
        QTRY_COMPARE(f.server->requestCount(ChoosePeopleViewController::kPath), listReads + 1);
        QTRY_COMPARE(cell(0)->status->text(), QStringLiteral("已成交"));
        // The detail below hears the completion after the chooser's count, so the takers it
        // reads then give its tab the last count.
        QCOMPARE(countsAtStatus, int(counts.size()));
        QCOMPARE(screen->confirmButton()->text(), QStringLiteral("返回"));
        QVERIFY(f.overlaysClear());
        QCOMPARE(f.nav->topViewController(), screen.data());
        std::unique_ptr<QWidget> header(
            screen->viewForHeaderInSection(screen->peopleListTableview(), 0));
        QCOMPARE(static_cast<QLabel*>(header.get())->text(), QString());

        // "返回" goes back without asking or sending.
        f.click(screen->confirmButton());
        QTRY_VERIFY(!screen || f.nav->topViewController() != screen.data());
        f.settleRequests();
        QVERIFY(!f.topAlert());
        QCOMPARE(f.server->requestCount(kComplete), 1);
    }

    // The completion's answer is lost and the transfer's detail cannot be read. When the takers
    // read again show the chosen one "已成交", the completion is known: no alert more, the
    // button only goes back. When nothing tells, the chooser says it could not check, and
    // "确定" asks whether to complete once more before it sends.
    void aLostCompletionWithoutItsDetail_data() {
        QTest::addColumn<bool>("acted");  // the service completed before the answer was lost
        QTest::newRow("the takers show it") << true;
        QTest::newRow("nothing tells") << false;
    }
    void aLostCompletionWithoutItsDetail() {
        QFETCH(bool, acted);
        open(false);
        QTRY_COMPARE(names(), (QStringList{"李经理", "许经理"}));
        if (acted) {
            testsupport::spoilNextReply(*f.server, kComplete, QStringLiteral("drop"));
        } else {
            f.server->reply(kComplete, sandbox::Response::drop());
        }
        testsupport::spoilNextReply(*f.server, kDetail, QStringLiteral("502"));
        f.click(screen->confirmButton());
        f.answerAlert(QStringLiteral("确定"));
        QTRY_COMPARE(f.server->requestCount(kDetail), 1);
        QTRY_VERIFY(f.overlaysClear());
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Return),
                 ChoosePeopleViewController::kCompleteLostText);
        f.settleRequests();
        if (acted) {
            QVERIFY(!f.topAlert());
            QCOMPARE(cell(0)->status->text(), QStringLiteral("已成交"));
            QCOMPARE(statuses, QStringList{"30"});
            QCOMPARE(screen->confirmButton()->text(), QStringLiteral("返回"));
            f.click(screen->confirmButton());
            QTRY_VERIFY(!screen || f.nav->topViewController() != screen.data());
            f.settleRequests();
            QVERIFY(!f.topAlert());
            QCOMPARE(f.server->requestCount(kComplete), 1);
            return;
        }
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Return),
                 ui::FormRequest::kUncheckedLead +
                     QStringLiteral("本单可能已经完结。请到本单详情或我的转单的转单列表查看，"
                                    "确认没有完结后再重新完结。"));
        QCOMPARE(screen->confirmButton()->text(), QStringLiteral("确定"));
        f.server->removeHandler(kComplete);
        f.demo->install();
        f.click(screen->confirmButton());
        QCOMPARE(f.answerAlert(QStringLiteral("确定")),
                 ChoosePeopleViewController::kCompleteQuestion);
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Escape),
                 ChoosePeopleViewController::kCompleteConfirmText);
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kComplete), 1);
        f.click(screen->confirmButton());
        f.answerAlert(QStringLiteral("确定"));
        QCOMPARE(f.answerAlert(QStringLiteral("确定")),
                 ChoosePeopleViewController::kCompleteConfirmText);
        QTRY_COMPARE(f.server->requestCount(kComplete), 2);
        QTRY_COMPARE(statuses, QStringList{"30"});
    }

    void withoutTakers_data() {
        QTest::addColumn<bool>("page");
        QTest::addColumn<QString>("notice");
        QTest::newRow("the page") << true << ChoosePeopleViewController::kPageEmptyText;
        QTest::newRow("the chooser") << false << ChoosePeopleViewController::kChooserEmptyText;
    }
    void withoutTakers() {
        QFETCH(bool, page);
        QFETCH(QString, notice);
        open(page, kNoTakers);
        QTRY_VERIFY(screen->emptyState()->isVisible());
        QCOMPARE(screen->emptyState()->text(), notice);
        QCOMPARE(counts.last(), QStringLiteral("0"));
        if (page) {
            return;
        }
        std::unique_ptr<QWidget> header(
            screen->viewForHeaderInSection(screen->peopleListTableview(), 0));
        QCOMPARE(static_cast<QLabel*>(header.get())->text(), QString());
        QCOMPARE(screen->confirmButton()->text(), QStringLiteral("返回"));
        f.tap(screen->confirmButton());
        QTRY_VERIFY(!screen || f.nav->topViewController() != screen.data());
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kComplete), 0);
        QVERIFY(!f.topAlert());
    }
};

BROKER_TEST_MAIN(ChoosePeopleTest)
#include "tst_choosepeople.moc"
