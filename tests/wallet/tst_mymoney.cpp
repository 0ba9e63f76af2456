/*
 * Drives the wallet screen inside a test window against a scripted server and checks what a person
 * then meets: the figures, the alerts and the screen on top. A test describes a person as a State,
 * which apply() writes into the shared session and info() turns into the figures that open() hands
 * to the screen. Both halves are needed, since the gates draw on the session and on the figures.
 * An entry is then triggered by a tap or a direct call, and the outcome is read from the alert,
 * the navigation stack and the server's request counts. Replies arrive later, so results that
 * depend on one are awaited with the QTRY macros or settleRequests().
 */
#include <QJsonArray>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "core/Session.h"
#include "kits/analytics/Analytics.h"
#include "platform/AlertView.h"
#include "platform/NavigationItem.h"
#include "platform/PlainLabel.h"
#include "platform/RefreshHeader.h"
#include "platform/TableView.h"
#include "support/Reader.h"
#include "support/TestEnvironment.h"
#include "ui/Routes.h"
#include "wallet/CouponViewController.h"
#include "wallet/MyMoneyViewController.h"
#include "wallet/MymoneyTableViewCell.h"
#include "wallet/TradingFlowViewController.h"
#include "wallet/WalletScenes.h"
#include "wallet/WalletTestSupport.h"

using wallet::MyMoneyViewController;

namespace {

// The path the figures are fetched from. refetchOnReturn() counts the requests to it, and pull()
// sets its replies.
const QString kWallet = QStringLiteral("/wallet/mywallet");
// The alert texts are compared in full, so a change of wording in the screen must be made here
// too. gates() also uses this one to tell which alert should carry kRealNameTag.
const QString kRealName = QStringLiteral("未实名认证，请先认证");
const QString kNoAccount = QStringLiteral("您还没有注册绑定汇付账号，请先注册绑定。");
const QString kNoPassword = QStringLiteral("您还没有设置支付密码，为了您的资金安全请先设置密码。");
const QString kNoCard = QStringLiteral("您还没有绑定银行卡，请先绑定银行卡。");

// The consultant's state the gates read: verified, provider account, password, cards.
struct State {
    // The defaults pass the gates of each entry, so a test switches off only the condition it is
    // about.
    bool verified = true;
    bool account = true;
    bool password = true;
    // Kept as text because the count is sent as text. "0" and an empty string both count as having
    // no card, as the two withdrawal rows in gates_data() show.
    QString cards = QStringLiteral("2");
};

}  // namespace

// Qt Test runs init() and cleanup() around each data row, not just around each function, so no row
// sees the requests, alerts or pushed screens of the row before it.
class TestMyMoney : public QObject {
    Q_OBJECT

private:
    wallettest::Harness h;
    // A QPointer turns null when the controller is destroyed instead of dangling; open() sets it
    // afresh for each test.
    QPointer<MyMoneyViewController> screen;

    // Carries the half of a State that travels with the figures, the account and the card count;
    // apply() carries the rest. The balance is in hundredths of a yuan, so "123456" stands for
    // ￥1,234.56. A null cards string still produces the key, with an empty text as its value.
    static QJsonObject info(const State& state) {
        return QJsonObject{{"freetotal", "123456"},
                           {"bindnum", state.cards},
                           {"couponnum", "5"},
                           {"ischinapnr", state.account ? "1" : "0"}};
    }
    // The two values live in different session maps: verification in profileInfo, the payment
    // password in userInfo. Only "4" is used as verified; "1" here and "2" in
    // thinkAgainAfterGate() both fail the gate.
    void apply(const State& state) {
        core::Session::shared().profileInfo.insert("realnameverify", state.verified ? "4" : "1");
        core::Session::shared().userInfo.insert("paypassword", state.password ? "1" : "0");
    }
    void open(const QJsonObject& moneyInfo) {
        screen = qobject_cast<MyMoneyViewController*>(ui::routes::myMoney(moneyInfo));
        QVERIFY(screen);
        // alertButtons() compares this title on the rows that stay on the wallet, so the two texts
        // must match.
        screen->setTitle(QStringLiteral("我的钱包"));
        h.nav->pushViewController(screen, false);
    }
    // Looked up at each call rather than kept, so a check made after a reload reads the cell that
    // is in place then. The result is null while the table has no such cell, which
    // aReaderHearsTheCounts() waits out.
    wallet::MymoneyTableViewCell* row() {
        return qobject_cast<wallet::MymoneyTableViewCell*>(
            screen->MymoneyInfo->cellForRowAtIndexPath({0, 0}));
    }
    // Turns the names in the data tables into actions. Four of them go through the real button,
    // which also proves the button is wired up; mima and lostMoney are called on the screen
    // directly. An unknown name does nothing, so a misspelt row shows up only through its expected
    // result.
    void entry(const QString& name) {
        if (name == "getMoney") {
            h.tap(screen, "tixianBtn");
        } else if (name == "openbank") {
            h.f.tap(row()->bankBtn);
        } else if (name == "mima") {
            screen->mima();
        } else if (name == "lostMoney") {
            screen->lostMoney();
        } else if (name == "openpiao") {
            h.f.tap(row()->piaoBtn);
        } else if (name == "openDetailed") {
            h.f.tap(row()->liushuiBtn);
        }
    }

private Q_SLOTS:
    // Runs once, ahead of all tests, while init() below runs again for each row.
    void initTestCase() { wallet::registerScenes(); }
    // Request counts have to start from zero for each row: providerReplyWithoutAPage(), for one,
    // expects exactly one registration request on each of its rows.
    void init() { h.setUp(); }
    void cleanup() { h.tearDown(); }

    // The cards' and coupons' blocks read their caption with the count as description; the
    // counts are not read again on their own, nor the flow row's arrow.
    void aReaderHearsTheCounts() {
        open(info(State{}));
        QTRY_VERIFY(row());
        // The expected counts follow from info(): the default cards "2" give "2张" and the fixed
        // couponnum "5" gives "5张".
        const QList<std::tuple<QPushButton*, QString, QString>> blocks{
            {row()->bankBtn, "银行卡", "2张"}, {row()->piaoBtn, "票券", "5张"}};
        for (const auto& [button, name, count] : blocks) {
            // Reaching the button by Tab checks that the block can be used from the keyboard as
            // well as heard.
            QVERIFY(h.f.tabTo(button));
            QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(button);
            QCOMPARE(reader->role(), QAccessible::Button);
            QCOMPARE(reader->text(QAccessible::Name), name);
            QCOMPARE(reader->text(QAccessible::Description), count);
        }
        const QStringList heard = testsupport::reader::names(screen);
        QVERIFY2(heard.contains(QStringLiteral("交易明细")), qPrintable(heard.join(u'|')));
        for (const QString& text : heard) {
            QVERIFY2(!text.contains(QStringLiteral("›")) && !text.contains(QStringLiteral("张")),
                     qPrintable(text));
        }
    }

    // The balance in yuan with separators; the counts as they came.
    void figures_data() {
        // The column holds a QJsonValue because the rows vary the JSON type and not only the text.
        QTest::addColumn<QJsonValue>("freetotal");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero") << QJsonValue("0") << "￥0.00";
        // The amount is in hundredths: 1234567 becomes 12345.67, and the separator is then put in.
        QTest::newRow("thousands") << QJsonValue("1234567") << "￥12,345.67";
        // A JSON number is accepted just as text is, unlike in the gates, where gatesReadText()
        // expects numbers to fail.
        QTest::newRow("millions") << QJsonValue(123456789) << "￥1,234,567.89";
        QTest::newRow("small") << QJsonValue(5) << "￥0.05";
        // Undefined marks a missing key: figures() then leaves freetotal out of the object
        // altogether.
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "￥0.00";
        QTest::newRow("not a number") << QJsonValue("abc") << "￥0.00";
        QTest::newRow("an object") << QJsonValue(QJsonObject{{"a", 1}}) << "￥0.00";
        // Qt converts "inf" to a double without reporting an error, so a check for failed
        // conversion alone would let this row through.
        QTest::newRow("not finite") << QJsonValue("inf") << "￥0.00";
    }
    void figures() {
        QFETCH(QJsonValue, freetotal);
        QFETCH(QString, shown);
        // One count is text and the other a number on purpose: both must be shown the same way, as
        // "2张" and "7张".
        QJsonObject moneyInfo{{"bindnum", "2"}, {"couponnum", 7}, {"ischinapnr", "1"}};
        if (!freetotal.isUndefined()) {
            moneyInfo.insert("freetotal", freetotal);
        }
        open(moneyInfo);
        QCOMPARE(row()->moneyNum->text(), shown);
        QCOMPARE(row()->bankNum->text(), QStringLiteral("2张"));
        QCOMPARE(row()->piaoNum->text(), QStringLiteral("7张"));
        QVERIFY(h.f.showsText(shown));
        // The balance stands on the purple band, at the top of the screen.
        const QImage image = screen->grab().toImage();
        // One pixel close to the corner stands for the whole band; a margin or another view placed
        // there would change its colour.
        QCOMPARE(image.pixelColor(5, 5), QColor(0x7B1AD9));
        QVERIFY(row()->moneyNum->isVisible());
        QCOMPARE(screen->navigationItem()->rightBarButtonItem()->title(),
                 QStringLiteral("交易密码"));
    }

    // Each entry runs its gates in order; the first failing one shows its alert with its
    // buttons, and nothing is opened.
    void gates_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("message");  // empty: no alert
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("top");  // the screen on top afterwards
        // Button titles are compared as a list, so their order counts as well as their wording.
        const QStringList realName{"确定", "再考虑一下"};
        const QStringList later{"稍后绑定", "确定"};
        const QStringList laterSet{"稍后设置", "确定"};
        const QString home = "MyMoneyViewController";
        // Each state below fails at most one condition, so an alert can be traced to a single
        // cause.
        State unverified;
        unverified.verified = false;
        State noAccount;
        noAccount.account = false;
        State noPassword;
        noPassword.password = false;
        State noCard;
        noCard.cards = "0";
        State cardMissing;
        cardMissing.cards = QString();
        State allPass;
        QTest::newRow("withdraw, unverified")
            << "getMoney" << unverified << kRealName << realName << home;
        QTest::newRow("withdraw, no account")
            << "getMoney" << noAccount << kNoAccount << later << home;
        QTest::newRow("withdraw, no password")
            << "getMoney" << noPassword << kNoPassword << laterSet << home;
        QTest::newRow("withdraw, no card") << "getMoney" << noCard << kNoCard << later << home;
        QTest::newRow("withdraw, card count missing")
            << "getMoney" << cardMissing << kNoCard << later << home;
        QTest::newRow("withdraw, all pass")
            << "getMoney" << allPass << "" << QStringList() << "WithdrawalsViewController";
        QTest::newRow("cards, unverified")
            << "openbank" << unverified << kRealName << realName << home;
        // The same missing password offers "取消" here but "稍后设置" on withdrawal, so the buttons
        // depend on the entry and not only on the gate.
        QTest::newRow("cards, no password")
            << "openbank" << noPassword << kNoPassword << QStringList{"取消", "确定"} << home;
        QTest::newRow("cards, no account")
            << "openbank" << noAccount << kNoAccount << later << home;
        // Having no card must not stop this entry, since it leads to the very screen where a card
        // is bound.
        QTest::newRow("cards, no card yet")
            << "openbank" << noCard << "" << QStringList() << "MybindViewController";
        QTest::newRow("password, unverified")
            << "mima" << unverified << kRealName << realName << home;
        // Uses the state without a card to show that the card count plays no part in this entry.
        QTest::newRow("password") << "mima" << noCard << "" << QStringList()
                                  << "SetPwdViewController";
        // The one row with neither an alert nor a new screen: an unverified person gets no
        // response from this entry.
        QTest::newRow("lost, unverified")
            << "lostMoney" << unverified << "" << QStringList() << home;
        QTest::newRow("lost, no account")
            << "lostMoney" << noAccount << kNoAccount << later << home;
        QTest::newRow("lost, no password")
            << "lostMoney" << noPassword << kNoPassword << laterSet << home;
        QTest::newRow("lost, no card") << "lostMoney" << noCard << kNoCard << later << home;
        // Coupons, like the flow below, have no verification gate, so an unverified person gets
        // through.
        QTest::newRow("coupons, unverified")
            << "openpiao" << unverified << "" << QStringList() << "CouponViewController";
        QTest::newRow("flow, unverified")
            << "openDetailed" << unverified << "" << QStringList() << "TradingFlowViewController";
    }
    void gates() {
        QFETCH(QString, entry);
        QFETCH(State, state);
        QFETCH(QString, message);
        QFETCH(QStringList, buttons);
        QFETCH(QString, top);
        apply(state);
        open(info(state));
        entry_(entry);
        // An empty message means the entry should pass. The new screen is awaited because it need
        // not be on top at once, and an alert at that point would mean a gate had stopped the
        // entry after all.
        if (message.isEmpty()) {
            QTRY_COMPARE(h.top(), top);
            QVERIFY(!h.f.topAlert());
        } else {
            platform::AlertView* alert = h.f.onlyAlert();
            QVERIFY(alert);
            QCOMPARE(alert->title(), QStringLiteral("提示"));
            QCOMPARE(alert->message(), message);
            QCOMPARE(h.f.buttonTitles(alert), buttons);
            // Compares two truth values, so it fails both when the real-name alert lacks the tag
            // and when another alert carries it.
            QCOMPARE(alert->tag() == MyMoneyViewController::kRealNameTag, message == kRealName);
            QCOMPARE(h.top(), top);
        }
        // A screen that was just opened may still be loading under an overlay. Its requests have
        // to finish before the overlays can be expected to be gone.
        h.f.settleRequests();
        QVERIFY(h.f.overlaysClear());
    }

    // Where each alert's buttons lead.
    void alertButtons_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("top");
        // The title is checked along with the name of the top screen, so a row also proves which
        // heading the person arrives under.
        QTest::addColumn<QString>("title");
        State unverified;
        unverified.verified = false;
        State noPassword;
        noPassword.password = false;
        State noCard;
        noCard.cards = "0";
        State noAccount;
        noAccount.account = false;
        QTest::newRow("real name, verify") << "getMoney" << unverified << "确定"
                                           << "realnameverify"
                                           << "实名认证";
        QTest::newRow("real name, think again") << "getMoney" << unverified << "再考虑一下"
                                                << "MyMoneyViewController"
                                                << "我的钱包";
        QTest::newRow("password, set") << "getMoney" << noPassword << "确定"
                                       << "SetPwdViewController"
                                       << "设置支付密码";
        QTest::newRow("password, later") << "getMoney" << noPassword << "稍后设置"
                                         << "MyMoneyViewController"
                                         << "我的钱包";
        // Reached from the cards entry, where the button that declines is "取消"; the outcome is the
        // same as "稍后设置" on withdrawal.
        QTest::newRow("password from cards, cancel") << "openbank" << noPassword << "取消"
                                                     << "MyMoneyViewController"
                                                     << "我的钱包";
        QTest::newRow("card, bind") << "getMoney" << noCard << "确定"
                                    << "MybindViewController"
                                    << "银行卡";
        QTest::newRow("card, later") << "getMoney" << noCard << "稍后绑定"
                                     << "MyMoneyViewController"
                                     << "我的钱包";
        QTest::newRow("account, later") << "getMoney" << noAccount << "稍后绑定"
                                        << "MyMoneyViewController"
                                        << "我的钱包";
    }
    void alertButtons() {
        QFETCH(QString, entry);
        QFETCH(State, state);
        QFETCH(QString, button);
        QFETCH(QString, top);
        QFETCH(QString, title);
        apply(state);
        open(info(state));
        entry_(entry);
        // Presses the button with this title. The call also returns the alert's message, which
        // other tests compare.
        h.f.answerAlert(button);
        QTRY_COMPARE(h.top(), top);
        QCOMPARE(h.nav->topViewController()->title(), title);
        // Answering must not bring up a second alert, for instance by running the gates again.
        QVERIFY(!h.f.topAlert());
        h.f.settleRequests();
        QVERIFY(h.f.overlaysClear());
    }

    // "再考虑一下" opens nothing, also after an earlier gate alert recorded a type.
    void thinkAgainAfterGate() {
        State noPassword;
        noPassword.password = false;
        apply(noPassword);
        open(info(noPassword));
        screen->lostMoney();
        // The missing password leaves "1" as the recorded type. Answering "稍后设置" does not lead
        // anywhere, so the next alert comes up after a type has been recorded, which is the
        // situation under test.
        QCOMPARE(screen->alertType(), QStringLiteral("1"));
        h.f.answerAlert(QStringLiteral("稍后设置"));
        // Changed after the screen was opened, and still the next getMoney() must stop at the
        // real-name gate: the session is read when the entry runs, not when the screen is built.
        core::Session::shared().profileInfo.insert("realnameverify", "2");
        screen->getMoney();
        // If the button acted on the type recorded earlier, the password screen would open here
        // instead of the wallet staying on top.
        QCOMPARE(h.f.answerAlert(QStringLiteral("再考虑一下")), kRealName);
        QCOMPARE(h.top(), QStringLiteral("MyMoneyViewController"));
        QVERIFY(!h.f.topAlert());
    }

    // The gates read text: numbers do not pass.
    void gatesReadText_data() {
        // Each row starts from a state that passes everything and swaps one value for the equal
        // number, such as 1 for "1". The alert that follows can then only come from the type of
        // that value.
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("message");
        QTest::newRow("realnameverify 4") << "realname" << kRealName;
        QTest::newRow("ischinapnr 1") << "account" << kNoAccount;
        QTest::newRow("paypassword 1") << "password" << kNoPassword;
    }
    void gatesReadText() {
        QFETCH(QString, which);
        QFETCH(QString, message);
        State state;
        // Has to come before the swap below: apply() writes text under the same session keys and
        // would undo the number.
        apply(state);
        QJsonObject moneyInfo = info(state);
        if (which == "realname") {
            core::Session::shared().profileInfo.insert("realnameverify", 4);
        } else if (which == "account") {
            // This value belongs to the figures, so it must be changed before open() hands them to
            // the screen.
            moneyInfo.insert("ischinapnr", 1);
        } else {
            core::Session::shared().userInfo.insert("paypassword", 1);
        }
        open(moneyInfo);
        screen->getMoney();
        QCOMPARE(h.f.answerAlert(), message);
    }

    // Back on the wallet it fetches its figures again, so a gate passed meanwhile passes.
    void refetchOnReturn() {
        State noAccount;
        noAccount.account = false;
        apply(noAccount);
        open(info(noAccount));
        h.f.settleRequests();
        QCOMPARE(h.f.server->requestCount(kWallet), 0);  // the first appearance sends nothing
        // The registration button is on show while there is no account; it has to vanish once the
        // new figures arrive.
        QVERIFY(row()->huifuBtn->isVisible());
        screen->getMoney();
        QCOMPARE(h.f.answerAlert(QStringLiteral("稍后绑定")), kNoAccount);

        // Changes only the server's side. The screen goes on holding the old figures until it
        // fetches again, which is what makes the return below necessary.
        h.wallet->setProviderAccount(h.userId, true);
        screen->mima();  // a screen over the wallet, then back
        QTRY_COMPARE(h.top(), QStringLiteral("SetPwdViewController"));
        h.nav->popViewController(false);
        // Exactly one request: neither the first appearance nor the visit to the other screen adds
        // any.
        QTRY_COMPARE(h.f.server->requestCount(kWallet), 1);
        // The request is counted before its reply has been applied, so the new account state is
        // awaited separately.
        QTRY_VERIFY(screen->isHuifu());
        QVERIFY(!row()->huifuBtn->isVisible());
        // The demo's figures: the new consultant's balance and two demo cards.
        QCOMPARE(row()->bankNum->text(), QStringLiteral("2张"));
        // The same call that raised the no-account alert above now passes each gate.
        screen->getMoney();
        QTRY_COMPARE(h.top(), QStringLiteral("WithdrawalsViewController"));
    }

    // A pull fetches too; a failure keeps the figures and says why.
    void pull() {
        State state;
        apply(state);
        open(info(state));
        // Set before the pull so that the reply is ready when the request goes out. Code 0 marks
        // success, and "100" hundredths must show as ￥1.00.
        h.f.server->replyEnvelope(
            kWallet, 0,
            QJsonObject{
                {"freetotal", "100"}, {"bindnum", "3"}, {"couponnum", "0"}, {"ischinapnr", "1"}});
        // Started in code; no drag is simulated.
        screen->MymoneyInfo->refreshHeader()->beginRefreshing();
        QTRY_COMPARE(row()->moneyNum->text(), QStringLiteral("￥1.00"));
        QCOMPARE(row()->bankNum->text(), QStringLiteral("3张"));
        QTRY_VERIFY(!screen->MymoneyInfo->refreshHeader()->isRefreshing());

        // A code other than 0 marks failure, and the text sent with it is what the alert must
        // show.
        h.f.server->replyEnvelope(kWallet, 1, QJsonValue(), "钱包暂不可用");
        screen->MymoneyInfo->refreshHeader()->beginRefreshing();
        QTRY_VERIFY(h.f.topAlert());
        QCOMPARE(h.f.answerAlert(), QStringLiteral("钱包暂不可用"));
        // Still the amount from the first pull: the failed reply carries no figures and must not
        // clear the old ones.
        QCOMPARE(row()->moneyNum->text(), QStringLiteral("￥1.00"));
        QVERIFY(!screen->MymoneyInfo->refreshHeader()->isRefreshing());
        QVERIFY(h.f.overlaysClear());
    }

    // The coupons come from "coupon/index" with the event's count; the flow has three tabs.
    void couponsAndFlow() {
        // The recorder is shared by the whole process, so events from earlier tests could
        // otherwise satisfy the check below.
        kits::analytics::Analytics::shared().reset();
        State state;
        apply(state);
        open(info(state));
        entry_("openpiao");
        QTRY_COMPARE(h.top(), QStringLiteral("CouponViewController"));
        auto* coupons = qobject_cast<wallet::CouponViewController*>(h.nav->topViewController());
        QCOMPARE(coupons->title(), QStringLiteral("票券"));
        // Taken from the server's own coupons for this person, not from the "5" in info(): the
        // list and the reported event must follow the reply, not the figure on the wallet.
        const int count = int(h.wallet->coupons(h.userId).size());
        QCOMPARE(coupons->couponInfo().size(), count);
        QCOMPARE(h.f.server->requestCount("/coupon/index"), 1);
        bool reported = false;
        // Other events may have been recorded too, so it is enough that one has both this name and
        // this count as its label.
        for (const auto& record : kits::analytics::Analytics::shared().records()) {
            reported =
                reported || (record.name == "me_ticket" && record.label == QString::number(count));
        }
        QVERIFY(reported);
        h.nav->popViewController(false);
        // Back on the wallet, it fetches the balances again under its loading view: a person
        // waits for them before the next tap.
        h.f.settleRequests();
        QTRY_VERIFY(h.f.overlaysClear());

        entry_("openDetailed");
        QTRY_COMPARE(h.top(), QStringLiteral("TradingFlowViewController"));
        QCOMPARE(screen->flow()->pages().size(), 3);
        // One request for each of the three tabs. They are awaited because the screen is on top
        // before they have all gone out.
        QTRY_COMPARE(h.f.server->requestCount("/pay/flow"), 3);
    }

    // The provider's registration opens its page while there is no account, else nothing.
    void provider() {
        State noAccount;
        noAccount.account = false;
        apply(noAccount);
        open(info(noAccount));
        // Brings up the no-account alert, whose "确定" is the way to registration tested here.
        screen->getMoney();
        h.f.answerAlert(QStringLiteral("确定"));
        QTRY_COMPARE(h.f.server->requestCount("/chinapnr/regist"), 1);
        // Waits for any screen other than the wallet, then identifies the page by its title.
        QTRY_VERIFY(h.top() != "MyMoneyViewController");
        QCOMPARE(h.nav->topViewController()->title(), QStringLiteral("注册绑定汇付号"));
        h.nav->popViewController(false);
        QTRY_COMPARE(h.top(), QStringLiteral("MyMoneyViewController"));

        State account;
        apply(account);
        // Swaps the figures on the open screen, so the same controller now sees an account.
        screen->setMoneyInfo(info(account));
        screen->openHuifu();
        h.f.settleRequests();
        // Still 1 from the first part. The requests were settled just before, so one sent by
        // openHuifu() would have been counted by now.
        QCOMPARE(h.f.server->requestCount("/chinapnr/regist"), 1);

        // Replaces the reply for the next registration request with a failure, whose text the
        // alert must repeat.
        h.f.server->replyEnvelope("/chinapnr/regist", 1, QJsonValue(), "汇付暂不可用");
        screen->openHuifuBind();
        QTRY_VERIFY(h.f.topAlert());
        QCOMPARE(h.f.answerAlert(), QStringLiteral("汇付暂不可用"));
        QCOMPARE(h.top(), QStringLiteral("MyMoneyViewController"));
        QVERIFY(h.f.overlaysClear());
    }

    // A registration reply that names no page the web screen may open would push a blank page
    // that never finishes loading: "注册绑定汇付账号" alerts instead and pushes nothing.
    void providerReplyWithoutAPage_data() {
        // Holds the whole data part of the reply, not just the url, so that rows can also get its
        // outer shape wrong.
        QTest::addColumn<QJsonValue>("data");
        const auto url = [](const QJsonValue& value) { return QJsonObject{{"url", value}}; };
        QTest::newRow("no data") << QJsonValue(QJsonValue::Undefined);
        // A well-formed address in the wrong place: only one under "url" counts. The next row does
        // the same with a different key.
        QTest::newRow("data is text") << QJsonValue("https://127.0.0.1/regist");
        QTest::newRow("no url") << QJsonValue(QJsonObject{{"page", "https://127.0.0.1/"}});
        QTest::newRow("null") << QJsonValue(url(QJsonValue::Null));
        QTest::newRow("empty") << QJsonValue(url(""));
        QTest::newRow("a number") << QJsonValue(url(1));
        QTest::newRow("an object") << QJsonValue(url(QJsonObject{{"href", "https://a.cn/"}}));
        QTest::newRow("a list") << QJsonValue(url(QJsonArray{"https://a.cn/regist"}));
        QTest::newRow("words") << QJsonValue(url("开通页面"));
        QTest::newRow("a path") << QJsonValue(url("/demo/chinapnr/regist"));
        // The scheme alone is not enough; without a host there is nothing to open.
        QTest::newRow("no host") << QJsonValue(url("https://"));
        // Well formed, with a host, so the scheme alone has to rule it out.
        QTest::newRow("ftp") << QJsonValue(url("ftp://127.0.0.1/regist"));
        QTest::newRow("a script") << QJsonValue(url("javascript:alert(1)"));
        // A host name cannot contain a space.
        QTest::newRow("blanks") << QJsonValue(url("https://a b.cn/regist"));
        QTest::newRow("plain http elsewhere") << QJsonValue(url("http://example.com/regist"));
    }
    void providerReplyWithoutAPage() {
        QFETCH(QJsonValue, data);
        State noAccount;
        noAccount.account = false;
        apply(noAccount);
        open(info(noAccount));
        // Comparing the depth as well as the top screen also catches an extra wallet screen, which
        // would have the same name on top.
        const int depth = int(h.nav->viewControllers().size());
        // Must be in place before the tap, which sends the request at once.
        h.f.server->replyEnvelope("/chinapnr/regist", 0, data);
        QVERIFY(row()->huifuBtn->isVisible());
        h.f.tap(row()->huifuBtn);
        QTRY_VERIFY(h.f.topAlert());
        QCOMPARE(h.f.server->requestCount("/chinapnr/regist"), 1);
        QCOMPARE(h.f.topAlert()->title(), QStringLiteral("提示"));
        QCOMPARE(h.f.answerAlert(QStringLiteral("确定")), MyMoneyViewController::kNoRegistPage);
        // Leaves time for a late push, so the checks that follow show that nothing was opened
        // after the alert either.
        h.f.settleRequests();
        QCOMPARE(h.top(), QStringLiteral("MyMoneyViewController"));
        QCOMPARE(int(h.nav->viewControllers().size()), depth);
        QVERIFY(h.f.overlaysClear());
    }

private:
    // Needed because QFETCH(QString, entry) declares a local variable named entry, which hides the
    // method of that name inside the test functions.
    void entry_(const QString& name) { entry(name); }
};

// Supplies main() for this test program. The class is declared in a .cpp file, so the moc output
// included below is what gives Q_OBJECT its definitions.
BROKER_TEST_MAIN(TestMyMoney)
#include "tst_mymoney.moc"
