// The taker's transfer detail: what each state shows, taking and cancelling against the demo
// market, the chat's user record, saving on the device and sharing.
#include <QAbstractButton>
#include <QAccessible>
#include <QPushButton>
#include <QToolButton>

#include "TransfersTestSupport.h"
#include "core/Global.h"
#include "core/RCDataBaseManager.h"
#include "core/Session.h"
#include "kits/analytics/Analytics.h"
#include "kits/share/ShareKit.h"
#include "platform/AttributedLabel.h"
#include "platform/BarButtonItem.h"
#include "platform/DisplayText.h"
#include "platform/Hud.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/PlainLabel.h"
#include "support/LayoutCheck.h"
#include "support/SandboxFixture.h"
#include "transfers/FindInfoViewController.h"
#include "transfers/FindViewController.h"
#include "transfers/QiangViewController.h"
#include "ui/FormRequest.h"
#include "ui/PlaceholderScreen.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/share/ShareSheet.h"

using transfers::FindInfoViewController;

namespace {
const QString kOpen = QStringLiteral("5001");    // another publisher's open transfer
const QString kReview = QStringLiteral("5004");  // under review
const QString kDone = QStringLiteral("5005");    // completed
const QString kQiang = QStringLiteral("/shuai2/qiang");
const QString kCancel = QStringLiteral("/shuai2/cancel");
const QString kDetail = QStringLiteral("/shuai2/detail");
}  // namespace

// Most tests read a real detail from the demo market as the signed-in asker, sometimes overwrite
// fields in it, and push the screen with it through the route. They then press its buttons and
// compare three things: what the screen shows, which requests the server recorded, and how many
// reload notifications were posted. show empties the request log as its last step, so counts start
// from the moment the screen is up. Lost answers are staged by spoiling or holding the server's
// replies before the press.
class FindInfoTest : public QObject {
    Q_OBJECT
    transferstest::Fixture f;
    // A QPointer turns null when the screen is destroyed, which theHeartKeepsTheTransfer waits for
    // after popping it.
    QPointer<FindInfoViewController> screen;
    // Counts the reload notifications since setUp. A take made as preparation posts one as well,
    // so a test that counts afterwards either expects that one or sets this back to 0.
    int reloads = 0;

    // The detail as the signed-in asker gets it from the market.
    QJsonObject detail(const QString& orderid) {
        QJsonObject result;
        bool done = false;
        // This request goes round the screen but lands in the same server log, so it has to come
        // before the log is cleared or it would be counted as the screen's own. When it fails, the
        // result stays empty, which open checks for.
        core::Global::getData(
            QStringLiteral("/shuai2/detail"), {{QStringLiteral("orderid"), orderid}}, nullptr,
            [&](const QJsonValue& data) {
                result = data.toObject();
                done = true;
            },
            [&](const QString&) { done = true; });
        // QTRY_VERIFY leaves with a bare return when it fails, which does not compile in a
        // function that returns a value. The lambda gives it a void body to leave; after a timeout
        // the failure is recorded and the empty result is returned.
        [&] { QTRY_VERIFY(done); }();
        return result;
    }

    void setUp() {
        f.setUpMarket();
        f.signIn();
        // The heart tests expect a transfer that is not saved at the start, so what an earlier
        // test saved on the device must be gone before the screen is made.
        transferstest::forgetSaved();
        reloads = 0;
        // Added for each test and taken away in cleanup; an observer left over from the test
        // before would count each notification twice.
        platform::NotificationCenter::defaultCenter().addObserver(
            this, transfers::FindViewController::kReloadNotification,
            [this](const platform::Notification&) { ++reloads; });
    }

    // Pushes the detail of info as the market list does, through the route.
    void show(const QJsonObject& info, const QString& pageinfo = QStringLiteral("qianginfo")) {
        platform::ViewController* made = ui::routes::findInfo(info, pageinfo);
        // The route returns the base class. The cast gives null if it made some other screen, and
        // the check below stops show before the pointer is used.
        screen = qobject_cast<FindInfoViewController*>(made);
        QVERIFY(screen);
        screen->setTitle(QStringLiteral("转单详情"));
        ui::ScreenPush::push(f.nav->topViewController(), screen);
        QTRY_COMPARE(f.nav->topViewController(), screen.data());
        // isVisible() on a button is true only once its ancestors are shown, so the button checks
        // in the tests would fail if they ran before this.
        QTRY_VERIFY(screen->isVisible());
        f.server->clearRequests();
    }

    void open(const QString& orderid) {
        // Signing in has to come before the detail is read, as isjie, jcancel and step describe
        // the transfer as this asker sees it.
        setUp();
        const QJsonObject info = detail(orderid);
        QVERIFY(!info.isEmpty());
        show(info);
    }

    // Takes the transfer; the alert's "确定" brings the take overlay, and back comes the detail.
    void takeAndComeBack() {
        // This is a real take: it leaves one request to kQiang in the log and one in reloads, and
        // the market holds the take from then on, which a later cancel needs.
        f.tap(screen->comfirBtn);
        QTRY_VERIFY(f.topAlert());
        f.answerAlert();
        QTRY_VERIFY(qobject_cast<transfers::QiangViewController*>(f.nav->topViewController()));
        f.nav->popViewController(false);
        QTRY_COMPARE(f.nav->topViewController(), screen.data());
    }

    // What the market holds for this asker, as an earlier press would have left it.
    void actDirectly(const QString& path, const QString& orderid) {
        // A refusal ends the wait just as a success does and is not reported here. Clearing the
        // log afterwards keeps this request out of the counts, so a later count of 1 means the
        // screen's own press.
        bool done = false;
        core::Global::getData(
            path, {{QStringLiteral("orderid"), orderid}}, nullptr,
            [&](const QJsonValue&) { done = true; }, [&](const QString&) { done = true; });
        [&] { QTRY_VERIFY(done); }();
        f.server->clearRequests();
    }

    // How the answer to path comes back: spoilt after the service acted ("drop", "502",
    // "html"), or as the service gave it ("refused") after an earlier press already acted.
    void answerWith(const QString& path, const QString& reply) {
        if (reply == QLatin1String("refused")) {
            // The earlier press is always made on kOpen, whatever the screen shows, so a test
            // using "refused" has to have opened that transfer. The service's reply is left alone:
            // its refusal of the second press is a real one.
            actDirectly(path, kOpen);
            return;
        }
        // Spoils just the next reply on this path, so any preparing request to the same path must
        // be done before.
        testsupport::spoilNextReply(*f.server, path, reply);
    }

    QString heart() const { return screen->saveButton()->property("imageName").toString(); }

private Q_SLOTS:
    // Qt Test runs this before each data row too. The share kit is shared by the whole program, so
    // without the reset the response code and the recorded shares of one row would reach the next,
    // and the check for exactly one share would fail.
    void init() { kits::share::ShareKit::shared().reset(); }
    void cleanup() {
        // The observer goes first, so nothing posted while the fixture is taken down reaches this
        // object.
        platform::NotificationCenter::defaultCenter().removeObserver(this);
        f.tearDown();
    }

    // Status picks the group and the other fields decide inside it. At "20", isjie "0" offers the
    // take and isjie "1" cancel and chat, but jcancel "1" hides all three buttons even though
    // isjie is still "1". At "30", step "30" means the asker's take was the one completed, while
    // step "10" means somebody else's was.
    void eachStateShowsItsButtons_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("isjie");
        QTest::addColumn<QString>("jcancel");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("shown");  // t take, c cancel, h chat
        QTest::addColumn<QString>("tips");
        QTest::addColumn<bool>("grey");
        QTest::addColumn<QString>("statusText");  // "-" when the label keeps its own
        QTest::newRow("under review") << "10"
                                      << "0"
                                      << "0"
                                      << "0"
                                      << ""
                                      << "转单审核中" << false << "审核中";
        QTest::newRow("open, not taken") << "20"
                                         << "0"
                                         << "0"
                                         << "0"
                                         << "t"
                                         << "" << false << "";
        QTest::newRow("open, taken") << "20"
                                     << "1"
                                     << "0"
                                     << "10"
                                     << "ch"
                                     << "" << false << "";
        QTest::newRow("open, cancelled whatever isjie") << "20"
                                                        << "1"
                                                        << "1"
                                                        << "10"
                                                        << ""
                                                        << "本单已被您取消" << true << "";
        QTest::newRow("in trade") << "25"
                                  << "1"
                                  << "0"
                                  << "10"
                                  << "ch"
                                  << "" << false << "-";
        QTest::newRow("completed with me") << "30"
                                           << "1"
                                           << "0"
                                           << "30"
                                           << ""
                                           << "我已成功接单" << false << "已完结";
        QTest::newRow("completed with another") << "30"
                                                << "1"
                                                << "0"
                                                << "10"
                                                << ""
                                                << "本单已完结" << false << "已完结";
        // Holds the same values as "open, not taken". The test recognises this row by its name and
        // puts in the number 20 instead of the string, so renaming it here alone would turn it
        // into a plain repeat.
        QTest::newRow("status as a number") << "20"
                                            << "0"
                                            << "0"
                                            << "0"
                                            << "t"
                                            << "" << false << "";
        // With isjie "1" and step "30" this row would show something under a known status; under
        // "40" the buttons, the tip and the status text must all stay away.
        QTest::newRow("unknown status") << "40"
                                        << "1"
                                        << "0"
                                        << "30"
                                        << ""
                                        << "" << false << "-";
    }
    void eachStateShowsItsButtons() {
        QFETCH(QString, status);
        QFETCH(QString, isjie);
        QFETCH(QString, jcancel);
        QFETCH(QString, step);
        QFETCH(QString, shown);
        QFETCH(QString, tips);
        QFETCH(bool, grey);
        QFETCH(QString, statusText);
        setUp();
        // Starts from a real detail, so the fields not under test are filled in, and overwrites
        // the four that decide the state. The market itself need not be able to reach each
        // combination.
        QJsonObject info = detail(kOpen);
        if (QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("status as a number")) {
            info.insert("status", 20);
        } else {
            info.insert("status", status);
        }
        info.insert("isjie", isjie);
        info.insert("jcancel", jcancel);
        info.insert("step", step);
        show(info);
        QCOMPARE(screen->comfirBtn->isVisible(), shown.contains('t'));
        QCOMPARE(screen->cancelBtn->isVisible(), shown.contains('c'));
        QCOMPARE(screen->chatBtn->isVisible(), shown.contains('h'));
        QCOMPARE(screen->tips->isVisible(), !tips.isEmpty());
        QCOMPARE(screen->tips->text(), tips);
        if (!tips.isEmpty()) {
            // The colour comparison gives a bool that is held against grey, so the rows with false
            // also prove that their tip is not drawn in 0xCCCCCC.
            QCOMPARE(screen->tips->palette().color(QPalette::WindowText) == QColor(0xCCCCCC), grey);
        }
        if (statusText != QLatin1String("-")) {
            QCOMPARE(screen->statusLabel->text(), statusText);
        } else {
            QCOMPARE(screen->statusLabel->text(), QString());  // left as laid out
        }
        if (status == QLatin1String("10")) {
            QCOMPARE(screen->statusLabel->palette().color(QPalette::WindowText), QColor(0xE40003));
        } else if (status == QLatin1String("30")) {
            QCOMPARE(screen->statusLabel->palette().color(QPalette::WindowText), QColor(0x7B1AD9));
        }
        f.settleRequests();
        // The total is compared with the count of "/sentinel" rather than with 0, so requests to
        // that path are allowed in the log while one to any other path makes the two numbers
        // differ.
        QCOMPARE(f.server->requests().size(),
                 f.server->requestCount(
                     QStringLiteral("/sentinel")));  // the screen never fetches the transfer
    }

    void showsTheTransfer() {
        setUp();
        QJsonObject info = detail(kOpen);
        // "9" lies past the last age code, so the age row must be empty instead of showing a
        // neighbour's text.
        info.insert("agetypeid", "9");
        info.insert("m_money", "123456");
        info.insert("p_m", "1");
        info.insert("snum", "3");
        info.insert("viewnum", "47");
        show(info);
        QCOMPARE(screen->rowValue(FindInfoViewController::NameRow)->text(),
                 info.value("i_realname").toString());
        QCOMPARE(screen->rowValue(FindInfoViewController::AgeRow)->text(), QString());
        QCOMPARE(screen->rowValue(FindInfoViewController::MarriageRow)->text(),
                 QStringLiteral("未知"));
        // The raw amount is divided by 1,000,000 and shown with two decimals: 123456 gives
        // 0.123456, shown as 0.12.
        QCOMPARE(screen->rowValue(FindInfoViewController::TurnoverRow)->text(),
                 QStringLiteral("0.12 万元"));
        // The same scale as the turnover: the market's raw amount for this transfer is 300000000,
        // which gives 300.00.
        QCOMPARE(screen->findChild<platform::AttributedLabel*>("money")->text(),
                 QStringLiteral("300.00 万"));
        QCOMPARE(screen->findChild<platform::AttributedLabel*>("snum")->text(),
                 QStringLiteral("转单数 3"));
        QCOMPARE(screen->findChild<platform::AttributedLabel*>("viewnum")->text(),
                 QStringLiteral("查看数 47"));
        QVERIFY(f.showsText(info.value("content").toString()));
        QVERIFY(f.showsText(QStringLiteral("北京市 北京市")));
        // The figures as a screen reader reads them.
        for (const char* name : {"money", "snum", "viewnum"}) {
            auto* figure = screen->findChild<platform::AttributedLabel*>(name);
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(figure);
            QVERIFY(iface);
            QCOMPARE(iface->text(QAccessible::Name), figure->text());
        }
    }

    // A description of 140 characters without a space takes as many lines as it needs.
    void anUnbrokenDescriptionWraps() {
        setUp();
        QJsonObject info = detail(kOpen);
        // Without a space there is no word boundary to break at, so the label has to break inside
        // the word or run out of the screen.
        info.insert("content", QString(140, QLatin1Char('W')));
        show(info);
        auto* description = screen->findChild<platform::PlainLabel*>("xiangqing");
        QVERIFY(description->showsWholeText());
        // Three line heights is a lower bound, not the exact height, so the check does not hang on
        // one font's widths.
        QVERIFY(description->height() >= 3 * description->fontMetrics().height());
        // right() is the last column inside the rectangle, so it has to be smaller than the width,
        // not equal to it.
        QVERIFY(description->geometry().right() < screen->width());
    }

    // The sandbox's hostile texts in every field a person reads: names, places and the
    // customer's rows are cut with "…", the description wraps; nothing is cut without it,
    // outside, invisible or unnamed.
    void hostileTextsLayOut_data() { testsupport::layoutcheck::addHostileTextRows(); }
    void hostileTextsLayOut() {
        QFETCH(QString, text);
        setUp();
        QJsonObject info = detail(kOpen);
        // All six fields get the same text at once, so a finding can come from any of them; the
        // joined findings become the failure message.
        for (const char* key :
             {"catname", "c_jname", "proname", "cityname", "i_realname", "content"}) {
            info.insert(QLatin1String(key), text);
        }
        show(info);
        const QStringList findings = testsupport::layoutcheck::findings(screen);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
        auto* place = screen->findChild<platform::PlainLabel*>("place");
        // The "…" is demanded only when the text is wider than its label. Some rows may fit, and a
        // text that fits has nothing to cut.
        if (place->fontMetrics().horizontalAdvance(place->text()) > place->width()) {
            QVERIFY(place->shownText().contains(QChar(0x2026)));
        }
        // What the publisher wrote cannot turn round how it reads: no override is drawn.
        for (const char* written : {"publisherName", "xiangqing"}) {
            // Looked up as a QLabel, and checked before use, because a renamed label would give
            // null here.
            auto* label = screen->findChild<QLabel*>(QLatin1String(written));
            QVERIFY2(label, written);
            QVERIFY2(std::none_of(label->text().cbegin(), label->text().cend(),
                                  platform::isDirectionControl),
                     written);
        }
    }

    // A take that succeeds changes the screen from what it already holds: isjie becomes "1" in
    // findInfo, the buttons follow from it, and the detail is not read again. The order matters
    // too: the reload notification and the new buttons are there while the alert is still up, and
    // the overlay comes only after its answer.
    void aTakeSwapsTheButtonsWithoutARequest() {
        open(kOpen);
        QVERIFY(screen->comfirBtn->isVisible());
        f.tap(screen->comfirBtn);
        // Has to come before the wait for the alert, while the first request is still out. The
        // count of 1 below then shows that the second tap was swallowed.
        f.tapAgain(screen->comfirBtn);  // a second tap while the take is on its way
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.server->requestCount(kQiang), 1);
        QCOMPARE(f.query(f.server->lastRequest(kQiang), "orderid"), kOpen);
        QCOMPARE(f.alertMessages(), QStringList{FindInfoViewController::kTakenText});
        QCOMPARE(reloads, 1);
        QVERIFY(f.overlaysClear());
        QCOMPARE(screen->findInfo.value("isjie").toString(), QStringLiteral("1"));
        QVERIFY(!screen->comfirBtn->isVisible());
        QVERIFY(screen->cancelBtn->isVisible());
        QVERIFY(screen->chatBtn->isVisible());
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Return), FindInfoViewController::kTakenText);
        // Its "确定" shows the take overlay above the detail.
        QTRY_VERIFY(qobject_cast<transfers::QiangViewController*>(f.nav->topViewController()));
        // The log was cleared when the screen came up, so 0 here covers the whole take, up to and
        // including the overlay.
        QCOMPARE(f.server->requestCount(QStringLiteral("/shuai2/detail")), 0);
        const auto events = kits::analytics::Analytics::shared().records();
        // Searches the records instead of looking at the last one, since other events may have
        // been logged before or after it.
        QVERIFY(std::any_of(events.begin(), events.end(), [](const auto& r) {
            return r.kind == QLatin1String("event") && r.name == QLatin1String("jie_detail_jie");
        }));
    }

    void aFailedTakeChangesNothing() {
        open(kOpen);
        // The prepared reply stands in for the service, so the market does not register a take.
        // That is why the detail read afterwards still says isjie "0" and the take button stays.
        f.server->replyEnvelope(kQiang, 1, QJsonValue(), QStringLiteral("该转单当前不可接"));
        f.tap(screen->comfirBtn);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("该转单当前不可接")});
        f.answerAlert();
        // A refusal can follow a take already made: the detail is read again under the alert.
        QTRY_VERIFY(f.overlaysClear());
        QCOMPARE(f.server->requestCount(QStringLiteral("/shuai2/detail")), 1);
        QCOMPARE(reloads, 0);
        QVERIFY(screen->comfirBtn->isVisible());
        QVERIFY(!screen->cancelBtn->isVisible());
        QCOMPARE(screen->findInfo.value("isjie").toString(), QStringLiteral("0"));
    }

    // One press sent one take, and the service took it, but the screen never got its answer
    // (or got the refusal of a take it already holds): the alert says so, where to look, and
    // the detail read again swaps the take button for cancel and chat. Until that read has
    // come, "我要接单" sends nothing.
    void aTakeWhoseAnswerIsLostShowsTheTake_data() {
        // In the first three rows the service acted and its answer was spoilt, so the screen has
        // to use its own text. In the last row a readable refusal arrived, and the service's
        // message is shown unchanged.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("connection closed") << "drop" << FindInfoViewController::kTakeLostText;
        QTest::newRow("502") << "502" << FindInfoViewController::kTakeLostText;
        QTest::newRow("a page, not the envelope")
            << "html" << FindInfoViewController::kTakeLostText;
        QTest::newRow("already taken, refused")
            << "refused" << sandbox::DemoTransfers::kTakenMessage;
    }
    void aTakeWhoseAnswerIsLostShowsTheTake() {
        QFETCH(QString, reply);
        QFETCH(QString, message);
        open(kOpen);
        QVERIFY(screen->comfirBtn->isVisible());
        // Follows open on purpose. In the "refused" row the take is made here, after the screen
        // got its detail, so the screen still offers a take the market already holds.
        answerWith(kQiang, reply);
        // Holding the detail keeps the screen between the lost answer and the new state, long
        // enough to test what a press does there.
        f.server->holdReplies(kDetail);
        f.click(screen->comfirBtn);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.alertMessages(), QStringList{message});
        // The network text would tell the person that nothing was sent, which is wrong once the
        // take may have arrived.
        QVERIFY(!f.topAlert()->message().contains(core::kNetworkErrorText));
        // The detail is asked for while the alert is still up; it does not wait for the answer.
        QTRY_COMPARE(f.server->heldCount(kDetail), 1);
        QCOMPARE(f.query(f.server->lastRequest(kDetail), "orderid"), kOpen);
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Return), message);

        // The take button still shows until the detail is back, and takes nothing.
        QVERIFY(screen->comfirBtn->isVisible());
        f.click(screen->comfirBtn);
        // Lets requests still on their way arrive, so the counts below would show a second take if
        // the press had sent one.
        f.settleRequests();
        QVERIFY(!f.topAlert());
        QCOMPARE(f.server->requestCount(kQiang), 1);

        // Holding is switched off before the held reply is let go, so a further read of the detail
        // would be answered at once.
        f.server->holdReplies(kDetail, false);
        QVERIFY(f.server->releaseHeld(kDetail));
        QTRY_VERIFY(!screen->comfirBtn->isVisible());
        QVERIFY(screen->cancelBtn->isVisible());
        QVERIFY(screen->chatBtn->isVisible());
        QCOMPARE(screen->findInfo.value("isjie").toString(), QStringLiteral("1"));
        // The status comes from the market's answer: "25" is the "in trade" state of the table
        // above, which shows cancel and chat.
        QCOMPARE(screen->findInfo.value("status").toString(), QStringLiteral("25"));
        QCOMPARE(f.nav->topViewController(), screen.data());  // no take overlay
        QVERIFY(f.overlaysClear());
        QCOMPARE(reloads, 1);  // my takes list shows it too
        QCOMPARE(f.server->requestCount(kQiang), 1);
    }

    // Nothing reached the service: the network text stays and nothing is read again.
    void anUnsentTakeKeepsTheNetworkText() {
        open(kOpen);
        QUrl nowhere;
        {
            // A server is started just to be given a port and stops at the end of the block, so
            // the connection is refused at once and the take surely reaches nobody.
            sandbox::Server gone;
            QVERIFY(gone.start());
            nowhere = gone.baseUrl();
        }  // nothing listens on that port any more
        // The address belongs to the shared session, so it is kept and put back. It is back before
        // the requests are settled, so a late one would reach f.server and be counted.
        const QUrl service = core::Session::shared().apiBaseURL;
        core::Session::shared().apiBaseURL = nowhere;
        f.click(screen->comfirBtn);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), core::kNetworkErrorText);
        core::Session::shared().apiBaseURL = service;
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kQiang), 0);
        QCOMPARE(f.server->requestCount(kDetail), 0);
        QVERIFY(screen->comfirBtn->isVisible());
        QVERIFY(f.overlaysClear());
        QCOMPARE(reloads, 0);
    }

    // Each row is named after the button it presses. "再考虑一下" must send nothing and leave the
    // screen as it is; "确定" must send exactly one cancel.
    void cancelAsksFirst_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("sent");
        QTest::newRow("再考虑一下") << "再考虑一下" << 0;
        QTest::newRow("确定") << "确定" << 1;
    }
    void cancelAsksFirst() {
        QFETCH(QString, answer);
        QFETCH(int, sent);
        open(kOpen);
        takeAndComeBack();
        f.tap(screen->cancelBtn);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.alertMessages(), QStringList{FindInfoViewController::kCancelQuestion});
        QCOMPARE(f.buttonTitles(f.topAlert()), (QStringList{"再考虑一下", "确定"}));
        f.answerAlert(answer);
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kCancel), sent);
        // Nothing was cancelled in this row, so there is no second alert and the checks below do
        // not apply.
        if (sent == 0) {
            QVERIFY(!f.topAlert());
            QCOMPARE(f.nav->topViewController(), screen.data());
            return;
        }
        QCOMPARE(f.query(f.server->lastRequest(kCancel), "orderid"), kOpen);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.alertMessages(), QStringList{FindInfoViewController::kCancelledText});
        QVERIFY(f.overlaysClear());
        QCOMPARE(f.nav->topViewController(), screen.data());  // until the alert is answered
        // A cancel that was confirmed leaves the screen when its alert is answered, unlike a lost
        // one, which stays to show the cancelled state.
        f.answerAlert();
        QTRY_VERIFY(f.nav->topViewController() != screen.data());
        // The one notification was posted by takeAndComeBack; a cancel whose answer arrives posts
        // none, while the lost one further down does.
        QCOMPARE(reloads, 1);  // the take's only
        // The market knows: the asker's detail now shows the cancelled take.
        QCOMPARE(detail(kOpen).value("jcancel").toString(), QStringLiteral("1"));
    }

    void aFailedCancelStays() {
        open(kOpen);
        takeAndComeBack();
        // Set after the real take, so the market holds it while the cancel is refused. The screen
        // must go on offering the cancel.
        f.server->replyEnvelope(kCancel, 1, QJsonValue(), QStringLiteral("您没有接这一单"));
        f.tap(screen->cancelBtn);
        QTRY_VERIFY(f.topAlert());
        f.answerAlert(QStringLiteral("确定"));
        QTRY_COMPARE(f.alertMessages(), QStringList{QStringLiteral("您没有接这一单")});
        f.answerAlert();
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kCancel), 1);  // its "确定" sends nothing more
        QCOMPARE(f.nav->topViewController(), screen.data());
        QVERIFY(screen->cancelBtn->isVisible());
    }

    // One press sent one cancel, and the service made it, but the screen never got its answer
    // (or got the refusal of a take already given up): the alert says so, and the detail read
    // again shows "本单已被您取消" in place of the buttons, on the same screen.
    void aCancelWhoseAnswerIsLostShowsItCancelled_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("connection closed") << "drop" << FindInfoViewController::kCancelLostText;
        QTest::newRow("a page, not the envelope")
            << "html" << FindInfoViewController::kCancelLostText;
        QTest::newRow("already cancelled, refused")
            << "refused" << QStringLiteral("您没有接这一单");
    }
    void aCancelWhoseAnswerIsLostShowsItCancelled() {
        QFETCH(QString, reply);
        QFETCH(QString, message);
        open(kOpen);
        takeAndComeBack();
        // The preparing take left its requests in the log and one in reloads. Both are put back to
        // zero so that the counts below belong to the cancel alone.
        f.server->clearRequests();
        reloads = 0;
        answerWith(kCancel, reply);
        f.server->holdReplies(kDetail);
        f.click(screen->cancelBtn);
        QTRY_VERIFY(f.topAlert());
        f.answerAlert(QStringLiteral("确定"));
        QTRY_COMPARE(f.alertMessages(), QStringList{message});
        QTRY_COMPARE(f.server->heldCount(kDetail), 1);
        f.answerAlert();
        // Until the detail is back, "取消接单" asks nothing and sends nothing.
        f.click(screen->cancelBtn);
        f.settleRequests();
        QVERIFY(!f.topAlert());
        QCOMPARE(f.server->requestCount(kCancel), 1);

        f.server->holdReplies(kDetail, false);
        QVERIFY(f.server->releaseHeld(kDetail));
        // The tip appears when the released detail has been applied, and the button checks below
        // rely on that wait.
        QTRY_VERIFY(screen->tips->isVisible());
        QCOMPARE(screen->tips->text(), QStringLiteral("本单已被您取消"));
        QVERIFY(!screen->cancelBtn->isVisible());
        QVERIFY(!screen->chatBtn->isVisible());
        QVERIFY(!screen->comfirBtn->isVisible());
        QCOMPARE(f.nav->topViewController(), screen.data());
        QVERIFY(f.overlaysClear());
        // The outcome was learned from the read and not from the cancel's answer, and in this case
        // the lists are told to reload.
        QCOMPARE(reloads, 1);
        QCOMPARE(f.server->requestCount(kCancel), 1);
    }

    // The answer to a take or a cancel is lost and the detail read after it is of no use: no
    // transfer in it, or another one. The outcome stays unknown: after the lost alert the screen
    // says it could not check, shows the transfer as it was, and the next press asks first.
    void aLostAnswerWithAnUnusableReadStaysUnchecked_data() {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("read");
        QTest::newRow("take, no data") << false << "nodata";
        QTest::newRow("take, another transfer") << false << "another";
        QTest::newRow("cancel, no data") << true << "nodata";
        QTest::newRow("cancel, another transfer") << true << "another";
    }
    void aLostAnswerWithAnUnusableReadStaysUnchecked() {
        QFETCH(bool, cancel);
        QFETCH(QString, read);
        open(kOpen);
        if (cancel) {
            takeAndComeBack();
        }
        // A QJsonObject is a value, so this copy stays as it is when the screen changes its own,
        // and the later comparison would show any field taken over from the useless read.
        const QJsonObject shown = screen->findInfo;
        const QString path = cancel ? kCancel : kQiang;
        const QString lostText = cancel ? FindInfoViewController::kCancelLostText
                                        : FindInfoViewController::kTakeLostText;
        // One pointer serves both cases; the button belongs to the screen, which stays on top for
        // the whole test.
        QPushButton* button = cancel ? screen->cancelBtn : screen->comfirBtn;
        // A press means the same in both cases, up to the request: the take is sent at once, while
        // the cancel first has its usual question answered with "确定".
        const auto press = [&] {
            f.click(button);
            if (cancel) {
                QTRY_VERIFY(f.topAlert());
                QCOMPARE(f.answerAlert(QStringLiteral("确定")),
                         FindInfoViewController::kCancelQuestion);
            }
        };
        if (read == QLatin1String("another")) {
            // The other transfer has to be fetched before the reply is set, because the prepared
            // answer takes over the same path. From then on a question about kOpen is answered
            // with 5002.
            const QJsonObject other = detail(QStringLiteral("5002"));
            QVERIFY(!other.isEmpty());
            f.server->replyEnvelope(kDetail, 0, other);
        } else {
            testsupport::spoilNextReply(*f.server, kDetail, read);
        }
        // The service does act and only its answer is dropped, so the market has the new state
        // while the screen has no way to learn it.
        testsupport::spoilNextReply(*f.server, path, QStringLiteral("drop"));
        f.server->clearRequests();
        reloads = 0;
        press();
        QTRY_COMPARE(f.server->requestCount(kDetail), 1);
        QTRY_VERIFY(f.overlaysClear());
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Return), lostText);
        QTRY_VERIFY(f.topAlert());
        // The second alert is the common lead plus the lost text without its first clause.
        // section(u'，', 1) drops everything up to the first full-width comma and keeps the rest,
        // later commas included: "甲，乙，丙" gives "乙，丙".
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Return),
                 ui::FormRequest::kUncheckedLead + lostText.section(u'，', 1));
        QCOMPARE(screen->findInfo, shown);
        QVERIFY(button->isVisible());
        QCOMPARE(reloads, 0);

        // The next press asks before it acts again; "取消" sends nothing.
        press();
        QTRY_VERIFY(f.topAlert());
        // For a cancel this is the second question in a row, after the usual one answered inside
        // press. Return must pick the answer that sends nothing, so the count below stays at the 1
        // of the first press.
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Return),
                 cancel ? QStringLiteral("本单可能已经取消，确定仍要继续吗？")
                        : QStringLiteral("本单可能已经接下，确定仍要继续吗？"));
        f.settleRequests();
        QVERIFY(!f.topAlert());
        QCOMPARE(f.server->requestCount(path), 1);
    }

    void theChatStoresThePublisher_data() {
        // An empty avatar is stored as "add" and not as an empty string; a given address is stored
        // unchanged.
        QTest::addColumn<QString>("avatar");
        QTest::addColumn<QString>("portrait");
        QTest::newRow("no avatar") << ""
                                   << "add";
        QTest::newRow("an avatar") << "https://img.example/a.png"
                                   << "https://img.example/a.png";
    }
    void theChatStoresThePublisher() {
        QFETCH(QString, avatar);
        QFETCH(QString, portrait);
        setUp();
        QJsonObject info = detail(kOpen);
        // The chat button shows when the transfer counts as taken, so setting the field is enough
        // and no take has to be made in the market.
        info.insert("isjie", "1");
        info.insert("avatar", avatar);
        show(info);
        f.tap(screen->chatBtn);
        QTRY_VERIFY(f.nav->topViewController() != screen.data());
        auto* chat = qobject_cast<ui::PlaceholderScreen*>(f.nav->topViewController());
        QVERIFY(chat);
        QCOMPARE(chat->objectName(), QStringLiteral("ConversationViewController"));
        QCOMPARE(chat->receivedValue("conversationType").toInt(), 1);
        QCOMPARE(chat->receivedValue("targetId").toString(), QStringLiteral("20001"));
        QCOMPARE(chat->title(), QStringLiteral("与 李经理 "));
        // The chat finds its partner's name and picture through this record, so it must have been
        // stored under the same id that was passed as targetId.
        const auto user = core::RCDataBaseManager::shareInstance().getUserByUserId("20001");
        QVERIFY(user.has_value());
        QCOMPARE(user->name, QStringLiteral("李经理"));
        QCOMPARE(user->portraitUri, portrait);
    }

    void theHeartKeepsTheTransfer() {
        open(kOpen);
        QCOMPARE(heart(), FindInfoViewController::kUnsavedIcon);
        // Emits the bar item's signal directly, without the pointer; the click through the window
        // is covered by the next test.
        Q_EMIT screen->saveButton()->triggered();
        QCOMPARE(platform::Hud::visibleText(), QStringLiteral("收藏成功"));
        QCOMPARE(heart(), FindInfoViewController::kSavedIcon);
        auto& db = core::RCDataBaseManager::shareInstance();
        QVERIFY(db.getZhuanFromDB(kOpen));
        // value(0) gives a default model when the list is empty, so a missing record fails the
        // comparison instead of reading past the end.
        const core::saveDetailModel stored = db.getALLZhuanFromDB().value(0);
        QCOMPARE(stored, screen->saveModel());
        QCOMPARE(stored.titleStr, QStringLiteral("房产抵押"));
        QCOMPARE(stored.userName, QStringLiteral("李经理"));
        // The raw amount is stored, not the "300.00 万" that the screen shows.
        QCOMPARE(stored.moneyStr, QStringLiteral("300000000"));
        // Moves time 100 ms past the message's duration, so it must have gone by itself before the
        // second message is checked.
        f.advance(platform::Hud::kDefaultDurationMs + 100);
        QCOMPARE(platform::Hud::visibleText(), QString());

        // Leaving and coming back: still saved.
        f.nav->popViewController(false);
        // Waits until the first screen is really destroyed. The heart below then belongs to a new
        // screen that can know of the saving only from the database.
        QTRY_VERIFY(!screen);
        show(detail(kOpen));
        QCOMPARE(heart(), FindInfoViewController::kSavedIcon);
        Q_EMIT screen->saveButton()->triggered();
        QCOMPARE(platform::Hud::visibleText(), QStringLiteral("取消收藏"));
        QCOMPARE(heart(), FindInfoViewController::kUnsavedIcon);
        QVERIFY(!db.getZhuanFromDB(kOpen));
    }

    // A screen reader hears the heart as a toggle: checked while the transfer is saved, as a
    // click through the window turns it.
    void theHeartTellsAReaderWhetherItIsSaved() {
        open(kOpen);
        const auto button = [this] {
            // Looked up anew on each call, so the test does not rely on the bar keeping the same
            // button after a click.
            return f.nav->navigationBar()->findChild<QToolButton*>(QStringLiteral("saveButton"));
        };
        const auto reader = [&button] { return QAccessible::queryAccessibleInterface(button()); };
        QVERIFY(button());
        QCOMPARE(reader()->text(QAccessible::Name), QStringLiteral("收藏"));
        QVERIFY(reader()->state().checkable);
        QVERIFY(!reader()->state().checked);
        f.click(button());
        QCOMPARE(heart(), FindInfoViewController::kSavedIcon);
        QVERIFY(reader()->state().checked);
        f.click(button());
        QCOMPARE(heart(), FindInfoViewController::kUnsavedIcon);
        QVERIFY(!reader()->state().checked);
        // The button's own checked state has to agree with what the reader hears, since a click on
        // a checkable button flips it too.
        QVERIFY(!button()->isChecked());
    }

    void shares_data() {
        // Whether the sheet closes depends on the target and not on the result: 朋友圈 closes it
        // after a success and after a failure with code 500 alike.
        QTest::addColumn<bool>("moments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("微信 leaves the sheet open")
            << false << int(kits::share::ShareKit::kSuccess) << "分享成功" << true;
        QTest::newRow("朋友圈 closes it")
            << true << int(kits::share::ShareKit::kSuccess) << "分享成功" << false;
        QTest::newRow("a failed 朋友圈") << true << 500 << "分享失败" << false;
    }
    void shares() {
        QFETCH(bool, moments);
        QFETCH(int, code);
        QFETCH(QString, result);
        QFETCH(bool, staysOpen);
        // Has to be set before the share is sent; init puts the kit back before the next row.
        kits::share::ShareKit::shared().setResponseCode(code);
        open(kOpen);
        Q_EMIT screen->shareButton()->triggered();
        QTRY_VERIFY(screen->shareSheet()->isOpen());
        screen->shareSheet()
            ->panel()
            ->findChild<QAbstractButton*>(moments ? QStringLiteral("pyqButton")
                                                  : QStringLiteral("wxButton"))
            ->click();
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(QStringLiteral("好")), result);
        QTRY_COMPARE(screen->shareSheet()->isOpen(), staysOpen);
        const QList<kits::share::ShareRecord> shares = kits::share::ShareKit::shared().shares();
        // A share that failed is recorded too, so 1 holds in each row and also shows that one
        // click sent one share.
        QCOMPARE(shares.size(), 1);
        const QJsonObject share = screen->findInfo.value("share").toObject();
        QCOMPARE(shares.first().url, share.value("url").toString());
        QCOMPARE(shares.first().text, share.value("content").toString());
        QVERIFY(shares.first().url.startsWith(QStringLiteral("https://")));
    }

    void aTransferUnderReviewOffersNothing() {
        // Uses a transfer the market itself holds under review, where the table above writes the
        // status into another one by hand.
        open(kReview);
        QVERIFY(!screen->comfirBtn->isVisible());
        QCOMPARE(screen->tips->text(), QStringLiteral("转单审核中"));
    }
};

BROKER_TEST_MAIN(FindInfoTest)
#include "tst_findinfo.moc"
