#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>

#include "core/Session.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "support/Reader.h"
#include "support/TestEnvironment.h"
#include "wallet/BankListViewController.h"
#include "wallet/BindbankStepViewController.h"
#include "wallet/BindbankViewController.h"
#include "wallet/CheckSMSSceneViewController.h"
#include "wallet/LMPopInputPasswordView.h"
#include "wallet/MybindViewController.h"
#include "wallet/WalletScenes.h"
#include "wallet/WalletTestSupport.h"
#include "wallet/YLPasswordTextFiled.h"

using platform::IndexPath;

namespace {

const QString kSupport = QStringLiteral("/wallet/support");
const QString kSms = QStringLiteral("/sms/bind");
const QString kVerify = QStringLiteral("/wallet/bindverify");

}  // namespace

class TestBindSteps : public QObject {
    Q_OBJECT

private:
    wallettest::Harness h;
    QPointer<wallet::MybindViewController> cards;

    platform::ViewController* top() { return h.nav->topViewController(); }

    // The bank-card list, then its SMS entry after the password: step 1.
    void openStepOne() {
        cards = new wallet::MybindViewController;
        cards->setBindFlag("addband");
        cards->setTitle("银行卡");
        h.nav->pushViewController(cards, false);
        h.f.settleRequests();
        QTRY_VERIFY(h.f.overlaysClear());
        h.tap(cards, "smsBtn");
        auto* pop = h.f.window->findChild<wallet::LMPopInputPasswordView*>();
        QVERIFY(pop);
        h.f.type(pop->textFiled(), "123456");
        h.f.tap(pop->ensureButton());
        QTRY_COMPARE(h.top(), QStringLiteral("BindbankViewController"));
        QCOMPARE(top()->title(), QStringLiteral("添加银行卡"));
    }
    // Step 1 filled, then step 2.
    void openStepTwo(const QString& number = "6222 0200 1234 5678") {
        openStepOne();
        h.type(top(), "name", "王演示");
        h.type(top(), "carNum", number);
        h.tap(top(), "comfirBtn");
        QTRY_COMPARE(h.top(), QStringLiteral("BindbankStepViewController"));
    }
    void chooseBank(const QString& search, int row) {
        h.tap(top(), "seleBank");
        QTRY_COMPARE(h.top(), QStringLiteral("BankListViewController"));
        auto* list = qobject_cast<wallet::BankListViewController*>(top());
        h.type(list, "searchBar", search);
        auto* table = list->findChild<platform::TableView*>("bankList");
        list->didSelectRowAtIndexPath(table, IndexPath(0, row));
        QTRY_COMPARE(h.top(), QStringLiteral("BindbankStepViewController"));
    }

    // Steps 1 and 2 done: the code screen, its alert answered.
    void openStepThree() {
        openStepTwo();
        chooseBank("招商", 0);
        h.type(top(), "phoneNum", "13800138000");
        h.tap(top(), "comfirBtn");
        QTRY_COMPARE(h.top(), QStringLiteral("CheckSMSSceneViewController"));
        h.f.answerAlert();
    }

private Q_SLOTS:
    void initTestCase() { wallet::registerScenes(); }
    void init() {
        h.setUp();
        h.wallet->setPayPasswordHash(h.userId, wallettest::Harness::md5("123456"));
        core::Session::shared().userInfo.insert("paypassword", "1");
    }
    void cleanup() { h.tearDown(); }

    void stepOneChecks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("held");  // what the pattern keeps of number
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << ""
                                 << "6222"
                                 << "6222"
                                 << "请输入姓名";
        QTest::newRow("no number") << "王"
                                   << ""
                                   << ""
                                   << "请输入银行卡号";
        // A refused key costs itself and the keys right after it: the field keeps what it had
        // before it (and only emptiness stops the step).
        QTest::newRow("no blank") << "王"
                                  << "62220"
                                  << "6222"
                                  << "";
        QTest::newRow("letters") << "王"
                                 << "6a2"
                                 << "6"
                                 << "";
    }
    void stepOneChecks() {
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QString, held);
        QFETCH(QString, message);
        openStepOne();
        h.type(top(), "name", name);
        h.type(top(), "carNum", number);
        QCOMPARE(top()->findChild<QLineEdit*>("carNum")->text(), held);
        h.tap(top(), "comfirBtn");
        if (message.isEmpty()) {
            QTRY_COMPARE(h.top(), QStringLiteral("BindbankStepViewController"));
        } else {
            QCOMPARE(h.f.answerAlert(), message);
            QCOMPARE(h.top(), QStringLiteral("BindbankViewController"));
        }
    }

    // A card number pasted with its blanks keeps its digits: the blanks of a number that counts
    // nothing are no thousands separators. Copied as a line of text, the blanks, tabs and line
    // breaks at its ends are left out.
    void aPastedCardNumberKeepsItsDigits_data() {
        QTest::addColumn<QString>("pasted");
        QTest::newRow("as shown") << "6222 0210 0100 1234";
        QTest::newRow("a line") << "6222 0210 0100 1234\n";
        QTest::newRow("a blank before") << " 6222 0210 0100 1234";
        QTest::newRow("a cell of a sheet") << "\t6222 0210 0100 1234\r\n";
    }
    void aPastedCardNumberKeepsItsDigits() {
        QFETCH(QString, pasted);
        openStepOne();
        h.type(top(), "name", "王演示");
        auto* field = top()->findChild<platform::TextField*>("carNum");
        h.f.click(field);
        QGuiApplication::clipboard()->setText(pasted);
        h.f.press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("6222 0210 0100 1234"));
        QCOMPARE(field->shownHint(), QString());
        h.tap(top(), "comfirBtn");
        QTRY_COMPARE(h.top(), QStringLiteral("BindbankStepViewController"));
    }

    // The search is a case-sensitive part of the name; clearing it shows every bank.
    void search() {
        openStepTwo();
        h.tap(top(), "seleBank");
        QTRY_COMPARE(h.top(), QStringLiteral("BankListViewController"));
        auto* table = top()->findChild<platform::TableView*>("bankList");
        const int all = table->numberOfRowsInSection(0);
        QVERIFY(all >= 20);
        h.type(top(), "searchBar", "HSBC");
        QCOMPARE(table->numberOfRowsInSection(0), 1);
        h.type(top(), "searchBar", "hsbc");
        QCOMPARE(table->numberOfRowsInSection(0), 0);
        h.type(top(), "searchBar", "");
        QCOMPARE(table->numberOfRowsInSection(0), all);
        // The list is fetched once per step 2.
        h.nav->popViewController(false);
        h.tap(top(), "seleBank");
        QTRY_COMPARE(h.top(), QStringLiteral("BankListViewController"));
        QCOMPARE(h.f.server->requestCount(kSupport), 1);
        QCOMPARE(h.f.server->lastRequest(kSupport).queryValue("passwd"), QStringLiteral("2"));
    }

    // The bank row is one Tab stop, the chooser itself: Return there opens the bank list.
    void theBankIsChosenFromTheKeyboard() {
        openStepTwo();
        h.f.click(top()->findChild<QLineEdit*>("phoneNum"));
        const QStringList stops = h.f.tabCycle();
        QVERIFY2(!stops.contains(QStringLiteral("bankInfo")), qPrintable(stops.join(u' ')));
        QCOMPARE(stops.count(QStringLiteral("seleBank")), 1);
        QVERIFY(h.f.tabTo(top()->findChild<QPushButton*>("seleBank")));
        h.f.press(Qt::Key_Return);
        QTRY_COMPARE(h.top(), QStringLiteral("BankListViewController"));
    }

    void stepTwoChecks_data() {
        QTest::addColumn<bool>("chooses");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("message");
        QTest::newRow("no bank") << false << "13900139000"
                                 << "请选择银行";
        QTest::newRow("no mobile") << true << ""
                                   << "请输入手机号";
        QTest::newRow("bad mobile") << true << "12900139000"
                                    << "请输入正确手机号";
    }
    void stepTwoChecks() {
        QFETCH(bool, chooses);
        QFETCH(QString, mobile);
        QFETCH(QString, message);
        openStepTwo();
        if (chooses) {
            chooseBank("招商", 0);
        }
        h.type(top(), "phoneNum", mobile);
        h.tap(top(), "comfirBtn");
        QCOMPARE(h.f.answerAlert(), message);
        h.f.settleRequests();
        QCOMPARE(h.f.server->requestCount(kSms), 0);
    }

    // A bank chosen after coming back from step 3 is the one shown and the one whose key is sent.
    // The chooser reads what it is for and the bank chosen, told again as the bank changes.
    void aReaderHearsTheChosenBank() {
        openStepTwo();
        QWidget* chooser = top()->findChild<QPushButton*>("seleBank");
        QVERIFY(h.f.tabTo(chooser));
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(chooser);
        QCOMPARE(reader->role(), QAccessible::Button);
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("选择银行"));
        testsupport::reader::Heard heard;
        chooseBank("招商", 0);
        QCOMPARE(QAccessible::queryAccessibleInterface(chooser)->text(QAccessible::Name),
                 QStringLiteral("选择银行 招商银行"));
        QVERIFY(heard.count(chooser, QAccessible::NameChanged) > 0);
    }

    void otherBankAfterComingBack() {
        openStepTwo();
        chooseBank("招商", 0);
        h.type(top(), "phoneNum", "13800138000");
        h.tap(top(), "comfirBtn");
        QTRY_COMPARE(h.top(), QStringLiteral("CheckSMSSceneViewController"));
        h.f.answerAlert();
        h.nav->popViewController(false);
        chooseBank("工商", 0);
        QCOMPARE(top()->findChild<QLineEdit*>("bankInfo")->text(), QStringLiteral("中国工商银行"));
        h.tap(top(), "comfirBtn");
        QTRY_COMPARE(h.f.server->requestCount(kSms), 2);
        QCOMPARE(h.f.server->lastRequest(kSms).queryValue("paykey"), QStringLiteral("ICBC"));
        QCOMPARE(core::Session::shared().bankBindInfo.value("bank").toString(),
                 QStringLiteral("中国工商银行"));
    }

    // Step 2 shows the bank whose key it sends: a bank kept from an earlier pass with its key
    // is shown and sent; a name kept without a key is not shown, and the step asks for a bank.
    void shownBankIsTheSentBank_data() {
        QTest::addColumn<QJsonObject>("kept");
        QTest::addColumn<QString>("shown");
        QTest::newRow("bank and key")
            << QJsonObject{{"bank", "招商银行"}, {"paykey", "CMB"}} << "招商银行";
        QTest::newRow("name alone") << QJsonObject{{"bank", "招商银行"}} << "";
    }
    void shownBankIsTheSentBank() {
        QFETCH(QJsonObject, kept);
        QFETCH(QString, shown);
        openStepOne();
        QJsonObject info{{"name", "王演示"}, {"bankNum", "6222 0200 1234 5678"}};
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            info.insert(it.key(), it.value());
        }
        core::Session::shared().bankBindInfo = info;
        h.nav->pushViewController(new wallet::BindbankStepViewController, false);
        QTRY_COMPARE(h.top(), QStringLiteral("BindbankStepViewController"));
        QCOMPARE(top()->findChild<QLineEdit*>("bankInfo")->text(), shown);
        h.type(top(), "phoneNum", "13800138000");
        h.tap(top(), "comfirBtn");
        if (shown.isEmpty()) {
            QCOMPARE(h.f.answerAlert(), QStringLiteral("请选择银行"));
            h.f.settleRequests();
            QCOMPARE(h.f.server->requestCount(kSms), 0);
            return;
        }
        QTRY_COMPARE(h.top(), QStringLiteral("CheckSMSSceneViewController"));
        QCOMPARE(h.f.server->lastRequest(kSms).queryValue("paykey"), QStringLiteral("CMB"));
    }

    // The three steps and the return to the bank-card list with the new card.
    void binds() {
        openStepTwo();
        chooseBank("招商", 0);
        QCOMPARE(top()->findChild<QLineEdit*>("bankInfo")->text(), QStringLiteral("招商银行"));
        h.type(top(), "phoneNum", "13800138000");
        h.tap(top(), "comfirBtn");
        QTRY_COMPARE(h.top(), QStringLiteral("CheckSMSSceneViewController"));
        const sandbox::RecordedRequest sent = h.f.server->lastRequest(kSms);
        QCOMPARE(sent.queryValue("paykey"), QStringLiteral("CMB"));
        QCOMPARE(sent.queryValue("realname"), QStringLiteral("王演示"));
        QCOMPARE(sent.queryValue("mobile"), QStringLiteral("13800138000"));
        QCOMPARE(sent.queryValue("bankaccount"), QStringLiteral("6222020012345678"));
        QCOMPARE(core::Session::shared().bankBindInfo.value("bankNum").toString(),
                 QStringLiteral("6222 0200 1234 5678"));
        QCOMPARE(h.f.answerAlert(), QStringLiteral("验证码已经发送到您的手机上，请注意查收。"));
        QVERIFY(h.f.showsText("已经向(138****8000)发送验证码，请输入"));

        h.tap(top(), "comfirBtn");
        QCOMPARE(h.f.answerAlert(), QStringLiteral("请输入验证码"));
        QCOMPARE(h.f.server->requestCount(kVerify), 0);

        // Back to step 2 and on again: what was typed is still there.
        h.nav->popViewController(false);
        QCOMPARE(top()->findChild<QLineEdit*>("phoneNum")->text(), QStringLiteral("13800138000"));
        h.tap(top(), "comfirBtn");
        QTRY_COMPARE(h.top(), QStringLiteral("CheckSMSSceneViewController"));
        h.f.answerAlert();
        h.type(top(), "smsCode", sandbox::DemoAccounts::kDemoCode);
        h.tap(top(), "comfirBtn");
        QTRY_COMPARE(h.top(), QStringLiteral("MybindViewController"));
        QCOMPARE(h.f.answerAlert(), QStringLiteral("恭喜您，绑定银行卡成功。"));
        QCOMPARE(h.f.server->lastRequest(kVerify).queryValue("smscode"),
                 sandbox::DemoAccounts::kDemoCode);
        QCOMPARE(cards->bindInfo().size(), 3);
        QCOMPARE(cards->bindInfo().last().toObject().value("bankaccount").toString(),
                 QStringLiteral("6222020012345678"));
        QVERIFY(core::Session::shared().bankBindInfo.isEmpty());
        QCOMPARE(h.nav->viewControllers().size(), 3);
    }

    // The binding went out and its answer never came readable, or the service refused it: the
    // alert says the card may be bound and where to look (a refusal as the service wrote it),
    // the list is read again at once, and 确定 sends nothing until that has ended. A card the
    // service now lists brings the chain back to the list, which shows it; otherwise the code
    // screen stays with what was typed.
    void lostBinding_data() {
        QTest::addColumn<QString>("reply");  // a lost reply's kind, or "wrong code"
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("bound");
        for (const QString& reply : wallettest::kLostReplies) {
            QTest::newRow(qPrintable(reply))
                << reply << wallet::CheckSMSSceneViewController::kLostText << true;
        }
        QTest::newRow("wrong code") << "wrong code"
                                    << "验证码错误，请重新输入" << false;
    }
    void lostBinding() {
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        QFETCH(bool, bound);
        const QString list = QStringLiteral("/wallet/mybind");
        openStepThree();
        const bool wrong = reply == QLatin1String("wrong code");
        if (!wrong) {
            h.f.server->spoilNextReply(kVerify, wallettest::lostReply(reply));
        }
        h.f.server->holdReplies(list);
        h.type(top(), "smsCode",
               wrong ? QStringLiteral("000000") : sandbox::DemoAccounts::kDemoCode);
        auto* step = top();
        h.tap(step, "comfirBtn");
        QTRY_VERIFY(h.f.topAlert());
        QCOMPARE(h.f.topAlert()->message(), shown);
        QTRY_COMPARE(h.f.server->heldCount(list), 1);
        QCOMPARE(h.f.answerAlertWithKey(Qt::Key_Return), shown);

        h.f.click(step->findChild<QPushButton*>("comfirBtn"));
        testsupport::ScreenFixture::advance(400);
        QVERIFY(!h.f.topAlert());
        QCOMPARE(h.f.server->requestCount(kVerify), 1);

        h.f.server->holdReplies(list, false);
        QVERIFY(h.f.server->releaseHeld(list));
        if (bound) {
            QTRY_COMPARE(h.top(), QStringLiteral("MybindViewController"));
            QCOMPARE(cards->bindInfo().size(), 3);
            QCOMPARE(cards->bindInfo().last().toObject().value("bankaccount").toString(),
                     QStringLiteral("6222020012345678"));
        } else {
            h.f.settleRequests();
            QCOMPARE(h.top(), QStringLiteral("CheckSMSSceneViewController"));
            QCOMPARE(step->findChild<QLineEdit*>("smsCode")->text(), QStringLiteral("000000"));
            QCOMPARE(cards->bindInfo().size(), 2);
        }
        QTRY_VERIFY(h.f.overlaysClear());
        QCOMPARE(h.wallet->cards(h.userId).size(), bound ? 3 : 2);
    }
};

BROKER_TEST_MAIN(TestBindSteps)
#include "tst_bindsteps.moc"
