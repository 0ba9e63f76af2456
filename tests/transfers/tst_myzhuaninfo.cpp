// One's own transfer: what each status offers, the takers' count on the strip, completing
// through the chooser, and an edited description shown without a new request.
#include <QPushButton>

#include "TransfersTestSupport.h"
#include "platform/Editing.h"
#include "platform/NavigationItem.h"
#include "platform/NotificationCenter.h"
#include "platform/PagingScrollView.h"
#include "platform/PlainLabel.h"
#include "platform/TextView.h"
#include "support/SandboxFixture.h"
#include "transfers/AddShuaiViewController.h"
#include "transfers/ChoosePeopleViewController.h"
#include "transfers/CustomInfoViewController.h"
#include "transfers/MyZhuanInfoViewController.h"
#include "transfers/TransferHeaderView.h"
#include "ui/Routes.h"
#include "ui/SCNavTabBar.h"
#include "ui/ScreenPush.h"

using transfers::MyZhuanInfoViewController;

namespace {
const QString kDetail = QStringLiteral("/shuai2/detail");
const QString kTakers = QStringLiteral("/shuai2/juserinfo");
}  // namespace

// The cases share one pattern: setUpMarket() and signIn(), then detail() fetches a transfer and
// show() pushes the screen built from it. The cases act through `screen`, and cleanup() tears the
// fixture down between them.
class MyZhuanInfoTest : public QObject {
    Q_OBJECT
    transferstest::Fixture f;
    // A QPointer turns null when its object is deleted, so it cannot dangle once the navigation
    // stack lets go of the screen.
    QPointer<MyZhuanInfoViewController> screen;

    // Fetches a transfer as the app would and waits for the answer. The failure callback sets
    // `done` too, so a refused request returns an empty object at once instead of running into the
    // timeout.
    QJsonObject detail(const QString& orderid) {
        QJsonObject result;
        bool done = false;
        core::Global::getData(
            kDetail, {{QStringLiteral("orderid"), orderid}}, nullptr,
            [&](const QJsonValue& data) {
                result = data.toObject();
                done = true;
            },
            [&](const QString&) { done = true; });
        // QTRY_VERIFY leaves its function with a bare `return;`, which does not compile where a
        // QJsonObject is returned. The void lambda gives it something to return from.
        [&] { QTRY_VERIFY(done); }();
        return result;
    }

    void show(const QJsonObject& info) {
        // detail() has already made a kDetail request by now. Clearing the log here makes the
        // counts start at the screen's opening, so a later count of 1 means the screen's own
        // request.
        f.server->clearRequests();
        screen = qobject_cast<MyZhuanInfoViewController*>(
            ui::routes::myZhuanInfo(info, QStringLiteral("zhuaninfo")));
        QVERIFY(screen);
        screen->setTitle(QStringLiteral("我的转单详情"));
        ui::ScreenPush::push(f.nav->topViewController(), screen);
        QTRY_VERIFY(screen->isVisible());
        // The takers' page asks for its list as the screen comes up. Waiting for that request
        // before settling makes sure it is among those settled.
        QTRY_COMPARE(f.server->requestCount(kTakers), 1);
        f.settleRequests();
    }

    // Names come in the bar's own order, so comparing with a list checks the order of the buttons
    // as well as their presence.
    QStringList barItems() const {
        QStringList names;
        for (platform::BarButtonItem* item : screen->navigationItem()->rightBarButtonItems()) {
            names.append(item->objectName());
        }
        return names;
    }

private Q_SLOTS:
    void cleanup() { f.tearDown(); }

    // Among these rows "20" alone offers editing and the confirm button. "30" keeps sharing and
    // adds the notice; "25" shows the notice with neither buttons nor a status text.
    void eachStatusOffersItsActions_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("choose");
        QTest::addColumn<bool>("notice");
        QTest::addColumn<QString>("statusText");
        QTest::newRow("under review") << "10" << QStringList() << false << false << "审核中";
        QTest::newRow("open") << "20" << QStringList{"editButton", "shareButton"} << true << false
                              << "";
        QTest::newRow("completed")
            << "30" << QStringList{"shareButton"} << false << true << "已完结";
        QTest::newRow("in trade") << "25" << QStringList() << false << true << "";
    }
    void eachStatusOffersItsActions() {
        QFETCH(QString, status);
        QFETCH(QStringList, items);
        QFETCH(bool, choose);
        QFETCH(bool, notice);
        QFETCH(QString, statusText);
        f.setUpMarket();
        f.signIn();
        QJsonObject info = detail(sandbox::DemoTransfers::kTakenTransfer);
        // The status is replaced in the local copy, so one stored transfer serves every row. The
        // buttons, notice and status text must therefore follow the object handed to the screen,
        // not the status the service holds.
        info.insert("status", status);
        show(info);
        QCOMPARE(barItems(), items);
        QCOMPARE(screen->confirmBtn->isVisible(), choose);
        QCOMPARE(screen->noticeView->isVisible(), notice);
        QCOMPARE(screen->header()->statusLabel->text(), statusText);
        QCOMPARE(f.server->requestCount(kDetail), 1);  // its own, kept aside
        // The screen's own detail answer lands in alDic, possibly after the checks above, hence
        // the retrying compare.
        QTRY_COMPARE(screen->alDic().value("orderid").toString(),
                     sandbox::DemoTransfers::kTakenTransfer);
    }

    void theStripCountsTakers() {
        f.setUpMarket();
        f.signIn();
        show(detail(sandbox::DemoTransfers::kTakenTransfer));
        // The count arrives with the takers' answer, so the label is awaited rather than read
        // once.
        QTRY_COMPARE(screen->navTabBar()->items().at(1)->text(), QStringLiteral("联系接单人(3)"));
        // A posted count of "0" must leave the label as it was: it still reads (3), not (0).
        platform::NotificationCenter::defaultCenter().postNotification(
            transfers::ChoosePeopleViewController::kCountNotification, QStringLiteral("0"));
        QCOMPARE(screen->navTabBar()->items().at(1)->text(), QStringLiteral("联系接单人(3)"));
        // The strip's second item shows the takers' page.
        screen->itemDidSelectedWithIndex(1);
        // The page view and the index the screen keeps must move together; both are zero-based, so
        // 1 is the second page.
        QCOMPARE(screen->mainView()->currentPage(), 1);
        QCOMPARE(screen->currentIndex(), 1);
    }

    void completingThroughTheChooser() {
        f.setUpMarket();
        f.signIn();
        show(detail(sandbox::DemoTransfers::kTakenTransfer));
        f.tap(screen->confirmBtn);
        QTRY_VERIFY(f.nav->topViewController() != screen.data());
        auto* chooser =
            qobject_cast<transfers::ChoosePeopleViewController*>(f.nav->topViewController());
        QVERIFY(chooser);
        // The chooser is pushed as a screen of its own here, which isPage() tells from its use as
        // a page.
        QVERIFY(!chooser->isPage());
        QTRY_COMPARE(chooser->userArr().size(), 2);
        // Opening the chooser changes the strip under it: the label read (3) in
        // theStripCountsTakers and reads (2) once the chooser holds its two takers.
        QCOMPARE(screen->navTabBar()->items().at(1)->text(), QStringLiteral("联系接单人(2)"));
        f.tap(chooser->confirmButton());
        // Completing takes two alerts: the first asks and goes on with "确定", the second reports
        // the result. The chooser leaves the stack after the second is answered.
        QTRY_VERIFY(f.topAlert());
        f.answerAlert(QStringLiteral("确定"));
        QTRY_COMPARE(f.alertMessages(), QStringList{QStringLiteral("转单已完结。")});
        f.answerAlert();
        QTRY_COMPARE(f.nav->topViewController(), screen.data());
        // The screen's own findInfo takes the new status, and the buttons, notice and status text
        // checked below change with it, on the same screen object.
        QCOMPARE(screen->findInfo.value("status").toString(), QStringLiteral("30"));
        QTRY_COMPARE(f.server->requestCount(kTakers), 3);  // page, chooser, page again
        QCOMPARE(barItems(), QStringList{"shareButton"});
        QVERIFY(!screen->confirmBtn->isVisible());
        QVERIFY(screen->noticeView->isVisible());
        QCOMPARE(screen->header()->statusLabel->text(), QStringLiteral("已完结"));
        // The step comes with the page's reloaded list, the third kTakers request, so it may lag
        // behind the status shown in the header.
        QTRY_COMPARE(screen->page2()->userArr().first().value("step").toString(),
                     QStringLiteral("30"));
    }

    // "修改转单详情" opens with no field focused: a key typed next changes nothing.
    void theEditFormOpensWithNoFieldFocused() {
        f.setUpMarket();
        f.signIn();
        show(detail(QStringLiteral("5019")));
        // editButton() is a bar item, not a widget. The button drawn for it is found in the window
        // by the shared object name, so that the click passes through real focus handling, which
        // emitting triggered() would skip.
        auto* editButton =
            f.window->findChild<QAbstractButton*>(screen->editButton()->objectName());
        QVERIFY(editButton && editButton->isVisible());
        f.click(editButton);
        QTRY_VERIFY(f.nav->topViewController() != screen.data());
        auto* edit = qobject_cast<transfers::AddShuaiViewController*>(f.nav->topViewController());
        QVERIFY(edit && edit->isEditMode());
        QTRY_VERIFY(edit->isVisible());
        QVERIFY2(!platform::isEditor(f.focused()), qPrintable(f.focused()->objectName()));
        // Typing is a second proof beside the focus check: had the description held the focus, the
        // "x" would show up in its text.
        const QString before = edit->xiangqing->text();
        f.typeKeys(QStringLiteral("x"));
        QCOMPARE(edit->xiangqing->text(), before);
        // The text compare covers the description alone; this loop covers the single-line fields.
        for (QLineEdit* field : edit->findChildren<QLineEdit*>()) {
            QVERIFY(!field->hasFocus());
        }
    }

    void anEditedDescriptionShowsAtOnce() {
        f.setUpMarket();
        f.signIn();
        show(detail(QStringLiteral("5019")));
        Q_EMIT screen->editButton()->triggered();
        QTRY_VERIFY(f.nav->topViewController() != screen.data());
        auto* edit = qobject_cast<transfers::AddShuaiViewController*>(f.nav->topViewController());
        QVERIFY(edit);
        QVERIFY(edit->isEditMode());
        QTRY_VERIFY(edit->isVisible());
        edit->xiangqing->setPlainText(QStringLiteral("客户资料已补齐"));
        // Counted after the form is open and just before confirming, so whatever was requested on
        // the way in does not matter. The equal count at the end shows that the new text came from
        // the form, not from another detail request.
        const int details = f.server->requestCount(kDetail);
        f.tap(edit->comfirBtn);
        QTRY_VERIFY(f.topAlert());
        f.answerAlert();
        QTRY_COMPARE(f.nav->topViewController(), screen.data());
        QTRY_COMPARE(screen->page1()->detailValue->text(), QStringLiteral("客户资料已补齐"));
        QCOMPARE(screen->findInfo.value("content").toString(), QStringLiteral("客户资料已补齐"));
        QCOMPARE(f.server->requestCount(kDetail), details);
    }

    // A first edit goes through, a second one's answer is lost after the service stored it: the
    // network text (a second edit sets the same text), the form keeps the text, and the detail
    // under it shows the description read again, not the first edit's.
    void aLostEditShowsTheDescriptionTheServiceHolds() {
        f.setUpMarket();
        f.signIn();
        show(detail(QStringLiteral("5019")));
        // Opens the form, sets the text and confirms, then returns with the alert still up. The
        // first edit just answers it; the second has to read its message first.
        const auto editTo = [this](const QString& text) {
            Q_EMIT screen->editButton()->triggered();
            QTRY_VERIFY(f.nav->topViewController() != screen.data());
            auto* edit =
                qobject_cast<transfers::AddShuaiViewController*>(f.nav->topViewController());
            QVERIFY(edit && edit->isEditMode());
            QTRY_VERIFY(edit->isVisible());
            edit->xiangqing->setPlainText(text);
            f.tap(edit->comfirBtn);
            QTRY_VERIFY(f.topAlert());
        };
        editTo(QStringLiteral("edited1"));
        f.answerAlert();
        QTRY_COMPARE(f.nav->topViewController(), screen.data());
        QTRY_COMPARE(screen->page1()->detailValue->text(), QStringLiteral("edited1"));

        // Set after the first edit is through, because it spoils the next reply on this path and
        // would otherwise hit "edited1".
        testsupport::spoilNextReply(*f.server, "/shuai2/edit", QStringLiteral("drop"));
        editTo(QStringLiteral("edited2"));
        auto* edit = qobject_cast<transfers::AddShuaiViewController*>(f.nav->topViewController());
        QVERIFY(edit);
        QCOMPARE(f.alertMessages(), QStringList{core::kNetworkErrorText});
        // Checked with the alert still open: the detail below is refreshed without waiting for the
        // user's answer.
        QTRY_COMPARE(screen->page1()->detailValue->text(), QStringLiteral("edited2"));
        f.answerAlert();
        QCOMPARE(edit->xiangqing->text(), QStringLiteral("edited2"));
        // Answering the error leaves the form on top, so the test pops it itself. Coming back must
        // not bring "edited1" back in either the label or findInfo.
        edit->navigationController()->popViewController(false);
        QTRY_COMPARE(f.nav->topViewController(), screen.data());
        QCOMPARE(screen->page1()->detailValue->text(), QStringLiteral("edited2"));
        QCOMPARE(screen->findInfo.value("content").toString(), QStringLiteral("edited2"));
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its generated .moc has to be included
// below, after the class.
BROKER_TEST_MAIN(MyZhuanInfoTest)
#include "tst_myzhuaninfo.moc"
