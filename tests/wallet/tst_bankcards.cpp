#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include "core/Session.h"
#include "platform/AlertView.h"
#include "platform/TableView.h"
#include "support/TestEnvironment.h"
#include "ui/ScreenPush.h"
#include "wallet/LMPopInputPasswordView.h"
#include "wallet/MybindTableViewCell.h"
#include "wallet/MybindViewController.h"
#include "wallet/WalletScenes.h"
#include "wallet/WalletTestSupport.h"
#include "wallet/YLPasswordTextFiled.h"

using platform::IndexPath;
using wallet::MybindViewController;

namespace {

const QString kList = QStringLiteral("/wallet/mybind");
const QString kCheck = QStringLiteral("/wallet/checkpaypasswd");
const QString kUnbind = QStringLiteral("/wallet/unbind");
const QString kBind = QStringLiteral("/chinapnr/bind");

}  // namespace

class TestBankCards : public QObject {
    Q_OBJECT

private:
    wallettest::Harness h;
    QPointer<MybindViewController> screen;
    platform::TableView* table() { return screen->findChild<platform::TableView*>("bindList"); }

    void open() {
        screen = new MybindViewController;
        screen->setBindFlag("addband");
        screen->setTitle("银行卡");
        const int before = h.f.server->requestCount(kList);
        h.nav->pushViewController(screen, false);
        QTRY_COMPARE(h.f.server->requestCount(kList), before + 1);
        h.f.settleRequests();
        QTRY_VERIFY(h.f.overlaysClear());
    }
    void givePassword(const QString& digits, bool ensure = true) {
        auto* pop = h.f.window->findChild<wallet::LMPopInputPasswordView*>();
        QVERIFY(pop);
        h.f.type(pop->textFiled(), digits);
        h.f.tap(ensure ? pop->ensureButton() : pop->findChild<QPushButton*>("cancelButton"));
    }
    // Reveals the row's delete button and taps it.
    void tapDelete(int row) {
        table()->showDeleteConfirmationForRowAtIndexPath(IndexPath(0, row));
        platform::TableViewCell* cell = table()->cellForRowAtIndexPath(IndexPath(0, row));
        QVERIFY(cell && cell->deleteConfirmationButton());
        QCOMPARE(cell->deleteConfirmationButton()->text(), QStringLiteral("解除绑定"));
        QTest::mouseClick(cell->deleteConfirmationButton(), Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase() { wallet::registerScenes(); }
    void init() {
        h.setUp();
        h.wallet->setPayPasswordHash(h.userId, wallettest::Harness::md5("123456"));
        core::Session::shared().userInfo.insert("paypassword", "1");
    }
    void cleanup() { h.tearDown(); }

    void rows() {
        h.wallet->setCards(
            h.userId,
            QJsonArray{
                QJsonObject{{"id", "7"}, {"bankname", "招商银行"}, {"bankaccount", "ABCDEFGHIJ"}},
                QJsonObject{{"id", "8"}, {"bankname", "中国银行"}, {"bankaccount", "1234"}}});
        core::Session::shared().bankBindInfo = QJsonObject{{"bank", "x"}};
        open();
        QVERIFY(core::Session::shared().bankBindInfo.isEmpty());
        QCOMPARE(table()->numberOfRowsInSection(0), 3);
        QVERIFY(h.f.showsText("AB CDEF GHIJ"));
        QVERIFY(h.f.showsText("1234"));
        QVERIFY(h.f.showsText("招商银行"));
        // The add row is never deleted.
        table()->showDeleteConfirmationForRowAtIndexPath(IndexPath(0, 2));
        QVERIFY(!table()->indexPathShowingDeleteConfirmation().isValid());
        screen->editAction();
        QVERIFY(screen->isEdit());
        QVERIFY(table()->isEditing());
        screen->editAction();
        QVERIFY(!screen->isEdit());
    }

    void noCards() {
        h.wallet->setCards(h.userId, QJsonArray());
        open();
        QCOMPARE(table()->numberOfRowsInSection(0), 1);
        screen->editAction();
        QVERIFY(!screen->isEdit());
        QVERIFY(!table()->isEditing());
    }

    // In the editing mode, removing every card through its "−" leaves the mode with the last
    // one: the bar reads "编辑" again, as for an empty list.
    void editingEndsWithTheLastCard() {
        open();
        const auto editButton = [this] { return h.f.visible<QAbstractButton>("editButton"); };
        QVERIFY(editButton());
        QCOMPARE(editButton()->text(), QStringLiteral("编辑"));
        h.f.click(editButton());
        QVERIFY(table()->isEditing());
        QCOMPARE(editButton()->text(), QStringLiteral("完成"));
        for (int left = 2; left > 0; --left) {
            QCOMPARE(table()->numberOfRowsInSection(0), left + 1);
            platform::TableViewCell* cell = table()->cellForRowAtIndexPath(IndexPath(0, 0));
            QVERIFY(cell);
            auto* control = cell->findChild<QToolButton*>(QStringLiteral("editingControl"));
            QVERIFY(control && control->isVisible());
            h.f.click(control);
            QVERIFY(cell->deleteConfirmationButton());
            h.f.click(cell->deleteConfirmationButton());
            h.f.answerAlert(QStringLiteral("解除"));
            givePassword("123456");
            QTRY_COMPARE(table()->numberOfRowsInSection(0), left);
            h.f.settleRequests();
            QTRY_VERIFY(h.f.overlaysClear());
        }
        QVERIFY(h.wallet->cards(h.userId).isEmpty());
        QVERIFY(!screen->isEdit());
        QVERIFY(!table()->isEditing());
        QCOMPARE(editButton()->text(), QStringLiteral("编辑"));
    }

    // From the keyboard: Space on a card's "−" slides it out of sight and brings out
    // "解除绑定", which takes the focus, so the next Return unbinds (after the question and the
    // password).
    void theKeysReachTheUnbindButtonTheyBroughtOut() {
        open();
        h.f.click(h.f.visible<QAbstractButton>("editButton"));
        QVERIFY(table()->isEditing());
        platform::TableViewCell* cell = table()->cellForRowAtIndexPath(IndexPath(0, 0));
        QVERIFY(cell);
        auto* control = cell->findChild<QToolButton*>(QStringLiteral("editingControl"));
        QVERIFY(control && control->isVisible());
        QVERIFY(h.f.tabTo(control));
        h.f.press(Qt::Key_Space);
        QTRY_VERIFY(cell->isShowingDeleteConfirmation());
        QPushButton* unbind = cell->deleteConfirmationButton();
        QVERIFY(unbind && unbind->isVisible());
        QCOMPARE(h.f.focused(), unbind);
        QVERIFY(cell->rect().contains(QRect(unbind->mapTo(cell, QPoint()), unbind->size())));
        const int before = h.wallet->cards(h.userId).size();
        h.f.press(Qt::Key_Return);
        QTRY_VERIFY(h.f.topAlert());
        h.f.answerAlert(QStringLiteral("解除"));
        givePassword("123456");
        QTRY_COMPARE(h.wallet->cards(h.userId).size(), before - 1);
    }

    // "解除" and then the password; "取消", a wrong password or the pop-up's "取消" send no
    // removal.
    void removing_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<int>("checks");
        QTest::addColumn<int>("unbinds");
        QTest::newRow("cancel") << "取消"
                                << "" << 0 << 0;
        QTest::newRow("pop-up cancelled") << "解除"
                                          << "!123456" << 0 << 0;
        QTest::newRow("wrong password") << "解除"
                                        << "654321" << 1 << 0;
        QTest::newRow("removed") << "解除"
                                 << "123456" << 1 << 1;
    }
    void removing() {
        QFETCH(QString, answer);
        QFETCH(QString, digits);
        QFETCH(int, checks);
        QFETCH(int, unbinds);
        open();
        const int lists = h.f.server->requestCount(kList);
        tapDelete(1);
        QVERIFY(h.f.topAlert());
        QCOMPARE(h.f.topAlert()->message(), QStringLiteral("确定删除该银行卡的绑定？"));
        h.f.answerAlert(answer);
        if (answer == "解除") {
            // "!": "取消" in the pop-up
            givePassword(digits.mid(digits.startsWith('!') ? 1 : 0), !digits.startsWith('!'));
        }
        h.f.settleRequests();
        QTRY_COMPARE(h.f.server->requestCount(kCheck), checks);
        if (checks && !unbinds) {
            QTRY_VERIFY(h.f.topAlert());
            QCOMPARE(h.f.answerAlert(), QStringLiteral("支付密码错误"));
        }
        QTRY_COMPARE(h.f.server->requestCount(kUnbind), unbinds);
        if (unbinds) {
            QCOMPARE(h.f.server->lastRequest(kUnbind).queryValue("id"), QStringLiteral("102"));
            QTRY_COMPARE(h.f.server->requestCount(kList), lists + 1);
            QTRY_COMPARE(table()->numberOfRowsInSection(0), 2);
        } else {
            QCOMPARE(table()->numberOfRowsInSection(0), 3);
        }
        h.f.settleRequests();
        QVERIFY(h.f.overlaysClear());
    }

    // While the password pop-up for a removal is up, nothing behind it takes a key or a click;
    // when a second pop-up replaces the attempt (opened by the code), the first one's
    // confirmation sends nothing, and the second sends its own request once.
    void oneConfirmationOneRequest() {
        open();
        tapDelete(1);
        h.f.answerAlert(QStringLiteral("解除"));
        testsupport::ScreenFixture::advance(400);  // the pop-up has faded in
        const auto shownPops = [this] {
            QList<wallet::LMPopInputPasswordView*> shown;
            for (auto* pop : h.f.window->findChildren<wallet::LMPopInputPasswordView*>()) {
                if (pop->isVisible()) {
                    shown << pop;
                }
            }
            return shown;
        };
        QCOMPARE(shownPops().size(), 1);
        auto* removal = shownPops().constFirst();
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Return}) {
            h.f.press(key);
        }
        h.f.click(screen->findChild<QPushButton*>("addBtn"));
        QCOMPARE(shownPops().size(), 1);

        screen->bingBank();
        testsupport::ScreenFixture::advance(400);
        QCOMPARE(shownPops().size(), 2);
        wallet::LMPopInputPasswordView* adding = nullptr;
        for (auto* pop : shownPops()) {
            adding = pop != removal ? pop : adding;
        }
        QVERIFY(adding);
        h.f.type(removal->textFiled(), QStringLiteral("123456"));
        h.f.click(removal->ensureButton());
        h.f.settleRequests();
        QCOMPARE(h.f.server->requestCount(kCheck), 0);
        QCOMPARE(h.f.server->requestCount(kUnbind), 0);
        h.f.type(adding->textFiled(), QStringLiteral("123456"));
        h.f.click(adding->ensureButton());
        QTRY_COMPARE(h.f.server->requestCount(kBind), 1);
        h.f.settleRequests();
        QCOMPARE(h.f.server->requestCount(kCheck), 1);
        QCOMPARE(h.f.server->requestCount(kUnbind), 0);
        QCOMPARE(table()->numberOfRowsInSection(0), 3);
    }

    // A screen pushed over the cards while a password pop-up is up (a notification's 查看)
    // takes the pop-up away as its 取消, and the removal's alert left up over that screen opens
    // none: the Return meant for the new screen sends nothing.
    void aScreenOverThePasswordPopUpCancelsIt_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("removal") << "removal";
        QTest::newRow("adding") << "adding";
        QTest::newRow("adding by SMS") << "adding by SMS";
        QTest::newRow("removal's alert") << "removal's alert";
    }
    void aScreenOverThePasswordPopUpCancelsIt() {
        QFETCH(QString, action);
        open();
        const auto shownPop = [this]() -> wallet::LMPopInputPasswordView* {
            for (auto* pop : h.f.window->findChildren<wallet::LMPopInputPasswordView*>()) {
                if (pop->isVisible()) {
                    return pop;
                }
            }
            return nullptr;
        };
        const bool alertLeft = action == QLatin1String("removal's alert");
        if (action.startsWith(QLatin1String("removal"))) {
            tapDelete(1);
            if (!alertLeft) {
                h.f.answerAlert(QStringLiteral("解除"));
            }
        } else {
            h.tap(screen, action == QLatin1String("adding") ? "addBtn" : "smsBtn");
        }
        testsupport::ScreenFixture::advance(wallet::LMPopInputPasswordView::kFadeMs + 50);
        if (!alertLeft) {
            QVERIFY(shownPop());
            h.f.typeKeys(QStringLiteral("123456"));
            QVERIFY(shownPop()->ensureButton()->isEnabled());
        }

        auto* over = new platform::ViewController;
        over->setObjectName(QStringLiteral("Over"));
        QVERIFY(ui::ScreenPush::push(screen, over));
        QTRY_VERIFY(over->appearance() == platform::ViewController::Appearance::Appeared);
        if (alertLeft) {
            QCOMPARE(h.f.answerAlert(QStringLiteral("解除")),
                     QStringLiteral("确定删除该银行卡的绑定？"));
            testsupport::ScreenFixture::advance(wallet::LMPopInputPasswordView::kFadeMs + 50);
        }
        QTRY_VERIFY(h.f.overlaysClear());
        QVERIFY(!shownPop());
        h.f.press(Qt::Key_Return);
        h.f.settleRequests();
        QCOMPARE(h.f.server->requestCount(kCheck), 0);
        QCOMPARE(h.f.server->requestCount(kUnbind), 0);
        QCOMPARE(h.f.server->requestCount(kBind), 0);
        QCOMPARE(h.top(), QStringLiteral("Over"));
    }

    // Without a payment password: the alert, and "确定" opens the password screen.
    void addingWithoutPassword_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("top");
        QTest::newRow("later") << "稍后设置"
                               << "MybindViewController";
        QTest::newRow("set") << "确定"
                             << "SetPwdViewController";
    }
    void addingWithoutPassword() {
        QFETCH(QString, answer);
        QFETCH(QString, top);
        core::Session::shared().userInfo.insert("paypassword", "0");
        open();
        h.tap(screen, "addBtn");
        QVERIFY(!h.f.window->findChild<wallet::LMPopInputPasswordView*>());
        QCOMPARE(h.f.answerAlert(answer),
                 QStringLiteral("您还没有设置支付密码，为了您的资金安全请先设置密码。"));
        QTRY_COMPARE(h.top(), top);
        if (top == "SetPwdViewController") {
            QCOMPARE(h.nav->topViewController()->title(), QStringLiteral("设置支付密码"));
        }
    }

    // Adding: the password, then the provider's page named by the service.
    void adding() {
        open();
        screen->editAction();
        h.tap(screen, "addBtn");
        QVERIFY(!screen->isEdit());
        givePassword("123456");
        QTRY_COMPARE(h.f.server->requestCount(kBind), 1);
        QTRY_VERIFY(h.top() != "MybindViewController");
        QCOMPARE(h.nav->topViewController()->title(), QStringLiteral("绑定银行卡"));
        // Coming back fetches the list again.
        const int lists = h.f.server->requestCount(kList);
        h.nav->popViewController(false);
        QTRY_COMPARE(h.f.server->requestCount(kList), lists + 1);
    }

    // The removal went out and its answer never came readable, or the service refused it
    // because the card is gone already (removed by an earlier press whose answer was lost): the
    // alert says the card may be removed (a refusal as the service wrote it), the list is read
    // again at once and shows what the service holds; no removal starts before that read has
    // ended, and one was sent.
    void lostRemoval_data() {
        QTest::addColumn<QString>("reply");  // a lost reply's kind, or "gone already"
        for (const QString& reply : wallettest::kLostReplies) {
            QTest::newRow(qPrintable(reply)) << reply;
        }
        QTest::newRow("gone already") << "gone already";
    }
    void lostRemoval() {
        QFETCH(QString, reply);
        const bool gone = reply == QLatin1String("gone already");
        open();
        if (gone) {
            // The service removed it, the list still shows it.
            QJsonArray kept = h.wallet->cards(h.userId);
            kept.removeLast();
            h.wallet->setCards(h.userId, kept);
        } else {
            h.f.server->spoilNextReply(kUnbind, wallettest::lostReply(reply));
        }
        QCOMPARE(table()->numberOfRowsInSection(0), 3);
        const int lists = h.f.server->requestCount(kList);
        h.f.server->holdReplies(kList);
        tapDelete(1);
        h.f.answerAlert(QStringLiteral("解除"));
        givePassword("123456");
        QTRY_VERIFY(h.f.topAlert());
        const QString shown = h.f.topAlert()->message();
        QCOMPARE(shown,
                 gone ? QStringLiteral("银行卡不存在") : MybindViewController::kUnbindLostText);
        QTRY_COMPARE(h.f.server->heldCount(kList), 1);
        QCOMPARE(h.f.answerAlertWithKey(Qt::Key_Return), shown);

        // Before the list is back, the row's removal asks nothing and sends nothing.
        tapDelete(1);
        QVERIFY(!h.f.topAlert());
        QCOMPARE(h.f.server->requestCount(kUnbind), 1);

        h.f.server->holdReplies(kList, false);
        QVERIFY(h.f.server->releaseHeld(kList));
        QTRY_COMPARE(table()->numberOfRowsInSection(0), 2);
        QCOMPARE(h.f.server->requestCount(kList), lists + 1);
        QCOMPARE(h.wallet->cards(h.userId).size(), 1);
        for (const QJsonValue& card : screen->bindInfo()) {
            QVERIFY(card.toObject().value("id").toString() != QStringLiteral("102"));
        }
        h.f.settleRequests();
        QVERIFY(h.f.overlaysClear());

        // Then the next removal is asked for again.
        tapDelete(0);
        QTRY_VERIFY(h.f.topAlert());
        QCOMPARE(h.f.answerAlert(QStringLiteral("取消")),
                 QStringLiteral("确定删除该银行卡的绑定？"));
    }
};

BROKER_TEST_MAIN(TestBankCards)
#include "tst_bankcards.moc"
