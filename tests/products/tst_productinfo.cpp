// A product's detail: the header, the calculator's rules and what a calculation sends and
// changes, the application's checks and hand-over, the shares and the support chat.
#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "ProductsTestSupport.h"
#include "core/Session.h"
#include "kits/share/ShareKit.h"
#include "kits/supportchat/SupportChatViewController.h"
#include "platform/Animation.h"
#include "platform/AttributedLabel.h"
#include "platform/BarButtonItem.h"
#include "platform/Editing.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationItem.h"
#include "platform/PlainLabel.h"
#include "platform/TextField.h"
#include "products/ApplyProductViewController.h"
#include "products/ProductInfoViewController.h"
#include "support/LayoutCheck.h"
#include "support/NullRoute.h"
#include "support/Reader.h"
#include "ui/LoginGate.h"
#include "ui/PlaceholderScreen.h"
#include "ui/ProductHeader.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/TermPicker.h"
#include "ui/share/ShareSheet.h"

using products::ProductInfoViewController;

namespace {
const QString kCalc = QStringLiteral("/product2/calcrebate");
}  // namespace

class ProductInfoTest : public QObject {
    Q_OBJECT
    productstest::Fixture f;
    QPointer<ProductInfoViewController> screen;

    // The detail of a demo product as an opener pushes it.
    void open(const QString& productnum, bool signedIn = false) {
        f.setUpProducts();
        if (signedIn) {
            f.signIn();
        }
        const QJsonObject record = f.catalogue()->detail(productnum);
        QVERIFY(!record.isEmpty());
        platform::ViewController* made = ui::routes::productInfo(record);
        screen = qobject_cast<ProductInfoViewController*>(made);
        QVERIFY(screen);
        screen->setTitle(QStringLiteral("产品详情"));
        QVERIFY(ui::ScreenPush::push(f.nav->topViewController(), screen,
                                     ui::ScreenPush::backTitled(QStringLiteral(" "))));
        QTRY_VERIFY(screen->isVisible());
    }

    // Types into a calculator field and ends the editing with "完成".
    void enter(QLineEdit* field, const QString& text) {
        field->setFocus();
        QVERIFY(field->hasFocus());
        f.type(field, text);
        screen->resignKeyboard();
        QVERIFY(!field->hasFocus());
    }

    // A click into field (ending the one before, whose calculation comes back), then keys.
    void clickAndType(QLineEdit* field, const QString& text) {
        f.click(field);
        f.settleRequests();
        QTRY_VERIFY(f.overlaysClear());
        QCOMPARE(f.focused(), field);
        f.typeKeys(text);
    }

    // The 补充资料 screen an apply pushed over the detail; null when none came.
    products::ApplyProductViewController* pushedApply() {
        [&] { QTRY_VERIFY(f.nav->topViewController() != screen.data()); }();
        return qobject_cast<products::ApplyProductViewController*>(f.nav->topViewController());
    }

    sandbox::RecordedRequest lastCalc() const { return f.server->lastRequest(kCalc); }

    void waitForCalc(int count) {
        QTRY_COMPARE(f.server->requestCount(kCalc), count);
        QTRY_VERIFY(f.overlaysClear());
    }

private Q_SLOTS:
    void init() { kits::share::ShareKit::shared().reset(); }
    void cleanup() { f.tearDown(); }

    void showsTheRecord() {
        open(QStringLiteral("1001"));
        QCOMPARE(screen->titlebg->productName()->text(), QStringLiteral("房抵贷-优享"));
        QCOMPARE(screen->titlebg->productFlag()->text(), QStringLiteral("房产抵押"));
        // The category's badge is a tag to a reader, not a button that does nothing.
        QAccessibleInterface* flag =
            QAccessible::queryAccessibleInterface(screen->titlebg->productFlag());
        QCOMPARE(flag->role(), QAccessible::StaticText);
        QCOMPARE(flag->text(QAccessible::Name), QStringLiteral("房产抵押"));
        QVERIFY(!flag->state().disabled && !flag->state().focusable);
        QCOMPARE(screen->titlebg->type()->text(), QStringLiteral("平安银行"));
        QCOMPARE(screen->titlebg->cp()->text(), QStringLiteral("0.68%"));
        QCOMPARE(screen->titlebg->cp()->runs().at(1).text, QStringLiteral("%"));
        const double money = f.catalogue()->detail("1001").value("money").toString().toDouble();
        QCOMPARE(screen->yongjin->text(), QStringLiteral("￥ ") + QString::asprintf("%.2f", money));
        QCOMPARE(screen->moneyD->text(), QStringLiteral("50.00"));
        QCOMPARE(screen->i_money(), QStringLiteral("50000000.000000"));
        QCOMPARE(screen->timeD->text(), QStringLiteral("6月"));
        QCOMPARE(screen->i_time(), QStringLiteral("6"));
        QCOMPARE(screen->cpD->placeholderText(), QStringLiteral("最低0.68"));
        QCOMPARE(screen->serviceD->placeholderText(), QStringLiteral("最低0.50"));
        QCOMPARE(screen->i_cp(), QStringLiteral("0.68"));
        QCOMPARE(screen->productinfobg->height(), ProductInfoViewController::kCalculatorHeight);
        // Drawn whole: the rate placeholders ("最低0.68" beside their "%"), the rows' texts on
        // their lines, no desktop button frame.
        const QStringList findings = testsupport::layoutcheck::findings(screen);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
        // Nothing is asked on load.
        QCOMPARE(f.server->requestCount(kCalc), 0);
    }

    void rateFieldsByProduct_data() {
        QTest::addColumn<QString>("product");
        QTest::addColumn<bool>("cpShown");
        QTest::addColumn<bool>("serviceShown");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("serviceX");
        QTest::newRow("both rates") << "1001" << true << true << 185 << -1;
        QTest::newRow("no deal rate: the fee stands left") << "1003" << false << true << 185 << 78;
        QTest::newRow("no rates") << "1005" << false << false << 145 << -1;
    }
    void rateFieldsByProduct() {
        QFETCH(QString, product);
        QFETCH(bool, cpShown);
        QFETCH(bool, serviceShown);
        QFETCH(int, height);
        QFETCH(int, serviceX);
        open(product);
        QCOMPARE(screen->cpD->isVisible(), cpShown);
        QCOMPARE(screen->serviceD->isVisible(), serviceShown);
        QCOMPARE(screen->productinfobg->height(), height);
        QCOMPARE(screen->downLine->y(), screen->productinfobg->geometry().bottom() + 1);
        if (serviceX >= 0) {
            QCOMPARE(screen->serviceD->x(), serviceX);
        }
        if (!cpShown) {
            QCOMPARE(screen->i_cp(), QString());
        }
        if (!serviceShown) {
            QCOMPARE(screen->i_scp(), QString());
        }
    }

    void amounts_data() {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sent");  // empty: nothing sent
        // 1002 lends 0.3 to 30 万; 1007 from 100 万 without an upper bound.
        QTest::newRow("12.5 万") << "1002"
                                 << "12.5"
                                 << "12.50"
                                 << "12500000.000000";
        QTest::newRow("below the minimum") << "1002"
                                           << "0.1"
                                           << "0.30"
                                           << "";
        QTest::newRow("above the maximum") << "1002"
                                           << "100"
                                           << "30.00"
                                           << "30000000.000000";
        QTest::newRow("not a number") << "1002"
                                      << "abc"
                                      << "0.30"
                                      << "";
        QTest::newRow("number then text") << "1002"
                                          << "8万"
                                          << "8.00"
                                          << "8000000.000000";
        QTest::newRow("no upper bound") << "1007"
                                        << "100000"
                                        << "100000.00"
                                        << "100000000000.000000";
        QTest::newRow("the amount shown again") << "1002"
                                                << "0.30"
                                                << "0.30"
                                                << "";
    }
    void amounts() {
        QFETCH(QString, product);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, sent);
        open(product);
        enter(screen->moneyD, typed);
        QCOMPARE(screen->moneyD->text(), shown);
        if (sent.isEmpty()) {
            f.settleRequests();
            QCOMPARE(f.server->requestCount(kCalc), 0);
            return;
        }
        waitForCalc(1);
        QCOMPARE(f.query(lastCalc(), "i_money"), sent);
        QCOMPARE(f.query(lastCalc(), "productnum"), product);
        QCOMPARE(f.query(lastCalc(), "i_deadline"), screen->i_time());
        QCOMPARE(screen->i_money(), sent);
        // The reply's commission shows.
        QVERIFY(screen->yongjin->text().startsWith(QStringLiteral("￥ ")));
    }

    void anEmptiedAmountIsSentAsTheMinimum() {
        open(QStringLiteral("1002"));
        enter(screen->moneyD, QStringLiteral("20"));
        waitForCalc(1);
        // Focusing empties the field; leaving it empty means the minimum, kept and sent.
        screen->moneyD->setFocus();
        QCOMPARE(screen->moneyD->text(), QString());
        screen->resignKeyboard();
        QCOMPARE(screen->moneyD->text(), QStringLiteral("0.30"));
        waitForCalc(2);
        QCOMPARE(f.query(lastCalc(), "i_money"), QStringLiteral("300000.000000"));
        QCOMPARE(screen->i_money(), QStringLiteral("300000.000000"));
    }

    // A click empties the amount for a new one; Tab selects it whole instead: Tab passing on
    // leaves the typed amount as it was and sends nothing, typing replaces it.
    void tabSelectsTheAmountWhole() {
        open(QStringLiteral("1001"));
        clickAndType(screen->moneyD, QStringLiteral("200"));
        f.press(Qt::Key_Return);
        waitForCalc(1);
        QCOMPARE(screen->moneyD->text(), QStringLiteral("200.00"));
        const QString commission = screen->yongjin->text();
        f.click(screen->moneyT);
        QVERIFY(f.tabTo(screen->moneyD));
        QCOMPARE(screen->moneyD->text(), QStringLiteral("200.00"));
        QCOMPARE(screen->moneyD->selectedText(), QStringLiteral("200.00"));
        f.press(Qt::Key_Tab);
        f.settleRequests();
        QVERIFY(f.overlaysClear());
        QCOMPARE(screen->moneyD->text(), QStringLiteral("200.00"));
        QCOMPARE(f.server->requestCount(kCalc), 1);
        QCOMPARE(screen->yongjin->text(), commission);
        f.press(Qt::Key_Backtab);
        QCOMPARE(f.focused(), screen->moneyD);
        QCOMPARE(screen->moneyD->selectedText(), QStringLiteral("200.00"));
        f.typeKeys(QStringLiteral("300"));
        f.press(Qt::Key_Tab);
        QCOMPARE(screen->moneyD->text(), QStringLiteral("300.00"));
        waitForCalc(2);
        QCOMPARE(f.query(lastCalc(), "i_money"), QStringLiteral("300000000.000000"));
        QCOMPARE(screen->i_money(), QStringLiteral("300000000.000000"));
    }

    // The term is one Tab stop, its tap control, right after the amount; Space there opens the
    // picker, and Tab goes on to the rates and the buttons.
    void theTermIsOneTabStop() {
        open(QStringLiteral("1001"));
        auto* termTap = screen->findChild<QWidget*>(QStringLiteral("timeTap"));
        QVERIFY(f.tabTo(screen->moneyD));
        f.press(Qt::Key_Tab);
        QCOMPARE(f.focused(), termTap);
        f.press(Qt::Key_Space);
        QTRY_VERIFY(screen->isPick());
        f.press(Qt::Key_Escape);
        QTRY_VERIFY(!screen->isPick());
        QTRY_COMPARE(f.focused(), termTap);
        QStringList reached;
        for (int i = 0; i < 4; ++i) {
            f.press(Qt::Key_Tab);
            reached << f.focused()->objectName();
        }
        QCOMPARE(reached, (QStringList{"cpD", "serviceD", "askButton", "comfirBtn"}));
        f.press(Qt::Key_Backtab);
        f.press(Qt::Key_Backtab);
        f.press(Qt::Key_Backtab);
        f.press(Qt::Key_Backtab);
        QCOMPARE(f.focused(), termTap);
        f.press(Qt::Key_Backtab);
        QCOMPARE(f.focused(), screen->moneyD);
    }

    void termPicker() {
        open(QStringLiteral("1005"));  // 7 to 30 days
        QCOMPARE(screen->timeArr().size(), 24);
        QCOMPARE(screen->timeArr().first(), QStringLiteral("7日"));
        QCOMPARE(screen->timeArr().last(), QStringLiteral("30日"));
        QWidget* tap = screen->findChild<QWidget*>(QStringLiteral("timeTap"));
        f.tapView(tap);
        QVERIFY(screen->isPick());
        // The term shown already sends nothing.
        productstest::Fixture::done(screen->picker().pickView());
        QVERIFY(!screen->isPick());
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kCalc), 0);
        // Another term is sent as its number alone.
        f.tapView(tap);
        productstest::Fixture::turn(screen->picker().pickView(), 0, 3);
        productstest::Fixture::done(screen->picker().pickView());
        QCOMPARE(screen->timeD->text(), QStringLiteral("10日"));
        waitForCalc(1);
        QCOMPARE(f.query(lastCalc(), "i_deadline"), QStringLiteral("10"));
        QCOMPARE(f.query(lastCalc(), "cp"), QString());
        QCOMPARE(f.query(lastCalc(), "scp"), QString());
        // A tap on the field while its picker is open closes it.
        f.tapView(tap);
        QVERIFY(screen->isPick());
        screen->Actiondo();
        QTRY_VERIFY(!screen->isPick());
    }

    // The term's control reads its caption and the term shown, then the one picked, told again
    // as it changes.
    void aReaderHearsTheChosenTerm() {
        open(QStringLiteral("1005"));  // 7 to 30 days
        QWidget* term = screen->findChild<QWidget*>(QStringLiteral("timeTap"));
        QVERIFY(f.tabTo(term));
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(term);
        QCOMPARE(reader->role(), QAccessible::Button);
        QCOMPARE(reader->text(QAccessible::Name),
                 QStringLiteral("贷款期限 ") + screen->timeD->text());
        QVERIFY(!screen->timeD->text().isEmpty());
        testsupport::reader::Heard heard;
        f.press(Qt::Key_Space);
        QTRY_VERIFY(screen->isPick());
        productstest::Fixture::turn(screen->picker().pickView(), 0, 3);
        productstest::Fixture::done(screen->picker().pickView());
        QCOMPARE(QAccessible::queryAccessibleInterface(term)->text(QAccessible::Name),
                 QStringLiteral("贷款期限 10日"));
        QVERIFY(heard.count(term, QAccessible::NameChanged) > 0);
        waitForCalc(1);  // the new term's calculation, answered before the next test
    }

    // A malformed range (upside down, or far too long) builds no rows and opens no picker: an
    // alert says so, nothing hangs, and the term stays the shortest.
    void aMalformedTermRangeOpensNoPicker_data() {
        QTest::addColumn<QString>("maxmonth");
        QTest::newRow("upside down") << "6";
        QTest::newRow("a million months") << "1000000";
        QTest::newRow("INT_MAX") << "2147483647";
    }
    void aMalformedTermRangeOpensNoPicker() {
        QFETCH(QString, maxmonth);
        f.setUpProducts();
        QJsonObject record = f.catalogue()->detail(QStringLiteral("1002"));
        record.insert(QStringLiteral("minmonth"), QStringLiteral("12"));
        record.insert(QStringLiteral("maxmonth"), maxmonth);
        screen = qobject_cast<ProductInfoViewController*>(ui::routes::productInfo(record));
        QVERIFY(ui::ScreenPush::push(f.nav->topViewController(), screen));
        QTRY_VERIFY(screen->isVisible());
        QVERIFY(screen->timeArr().isEmpty());
        f.tapView(screen->findChild<QWidget*>(QStringLiteral("timeTap")));
        QCOMPARE(f.alertMessages(), QStringList{ui::TermPicker::kMalformed});
        QVERIFY(!screen->isPick());
        f.answerAlert();
        QCOMPARE(screen->timeD->text(), QStringLiteral("12月"));
        QCOMPARE(screen->i_time(), QStringLiteral("12"));
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kCalc), 0);
    }

    void ratesTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sent");  // empty: nothing sent
        QTest::newRow("below the minimum") << "0.5"
                                           << "0.68"
                                           << "";  // the kept rate already
        QTest::newRow("above") << "0.9"
                               << "0.9"
                               << "0.9";
        QTest::newRow("kept as typed") << "0.700"
                                       << "0.700"
                                       << "0.700";
        // A letter is refused as it is typed: the field stays empty, which changes nothing.
        QTest::newRow("not a number") << "x"
                                      << ""
                                      << "";
    }
    void ratesTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, sent);
        open(QStringLiteral("1001"));
        enter(screen->cpD, typed);
        QCOMPARE(screen->cpD->text(), shown);
        if (sent.isEmpty()) {
            f.settleRequests();
            QCOMPARE(f.server->requestCount(kCalc), 0);
        } else {
            waitForCalc(1);
            QCOMPARE(f.query(lastCalc(), "cp"), sent);
            QCOMPARE(f.query(lastCalc(), "scp"), QStringLiteral("0.50"));
        }
        QCOMPARE(screen->i_cp(), shown.isEmpty() ? QStringLiteral("0.68") : shown);
    }

    void aReplyRaisesAShownRateAndKeepsIt() {
        open(QStringLiteral("1001"));
        enter(screen->cpD, QStringLiteral("0.7"));
        waitForCalc(1);
        // From 100 万 the demo asks 0.2 more: 0.88 and 0.70.
        enter(screen->moneyD, QStringLiteral("150"));
        waitForCalc(3);  // the calculation, then one for the raised rate
        QCOMPARE(screen->cpD->text(), QStringLiteral("0.88"));
        QCOMPARE(screen->cpD->placeholderText(), QStringLiteral("最低0.88"));
        QCOMPARE(screen->serviceD->placeholderText(), QStringLiteral("最低0.70"));
        QCOMPARE(screen->i_cp(), QStringLiteral("0.88"));
        QCOMPARE(f.query(lastCalc(), "cp"), QStringLiteral("0.88"));
        QCOMPARE(f.query(lastCalc(), "i_money"), QStringLiteral("150000000.000000"));
        QCOMPARE(screen->minCP(), 0.88);
        // An empty service-fee field stays empty.
        QCOMPARE(screen->serviceD->text(), QString());
    }

    void aReplyFillsThePanelRowsItHas() {
        open(QStringLiteral("1001"));
        f.server->replyEnvelope(
            kCalc, 0,
            QJsonObject{
                {QStringLiteral("money"), QStringLiteral("88.5")},
                {QStringLiteral("lcp"), QStringLiteral("0.68")},
                {QStringLiteral("lscp"), QStringLiteral("0.50")},
                {QStringLiteral("rebatedetail"),
                 QJsonArray{QJsonObject{{QStringLiteral("title"), QStringLiteral("甲")},
                                        {QStringLiteral("money"), QStringLiteral("1")},
                                        {QStringLiteral("unit"), QStringLiteral("元")}},
                            QJsonObject{{QStringLiteral("title"), QStringLiteral("乙")},
                                        {QStringLiteral("money"), 2},
                                        {QStringLiteral("unit"), QStringLiteral("元")}},
                            QJsonObject{{QStringLiteral("title"), QStringLiteral("丙")}},
                            QJsonObject{{QStringLiteral("title"), QStringLiteral("丁")}}}}});
        enter(screen->moneyD, QStringLiteral("60"));
        waitForCalc(1);
        QCOMPARE(screen->yongjin->text(), QStringLiteral("￥ 88.50"));
        QCOMPARE(screen->panelLabel(1000)->text(), QStringLiteral("甲"));
        QCOMPARE(screen->panelLabel(2000)->text(), QStringLiteral("1元"));
        QCOMPARE(screen->panelLabel(2001)->text(), QStringLiteral("2元"));
        QCOMPARE(screen->panelLabel(1002)->text(), QStringLiteral("丙"));
        // The record has three parts: the fourth entry has no row.
        QVERIFY(!screen->panelLabel(1003));
    }

    void aFailedCalculationChangesNothingShown_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("amount") << "moneyD"
                                << "200";
        QTest::newRow("deal rate") << "cpD"
                                   << "0.9";
    }
    // The commission shown stays, and so do the values it was worked out for: the field shows
    // them again, 立即申请 would send them, and the same entry again is worked out.
    void aFailedCalculationChangesNothingShown() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        open(QStringLiteral("1001"));
        auto* edit = screen->findChild<QLineEdit*>(field);
        QVERIFY(edit);
        const QString commission = screen->yongjin->text();
        const QString shown = edit->text();
        const QString money = screen->i_money();
        f.server->spoilNextReply(kCalc, [](const sandbox::Response&) {
            return sandbox::Response::envelope(1, QJsonValue(), QStringLiteral("计算失败"));
        });
        enter(edit, typed);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), QStringLiteral("计算失败"));
        QVERIFY(f.overlaysClear());
        QCOMPARE(screen->yongjin->text(), commission);
        QCOMPARE(screen->cpD->placeholderText(), QStringLiteral("最低0.68"));
        QCOMPARE(screen->minCP(), 0.68);
        QCOMPARE(edit->text(), shown);
        QCOMPARE(screen->i_money(), money);

        const int sent = f.server->requestCount(kCalc);
        enter(edit, typed);
        waitForCalc(sent + 1);
        QVERIFY(screen->yongjin->text() != commission);
    }

    void theOverlayBlocksASecondCalculation() {
        open(QStringLiteral("1001"));
        f.server->replyNever(kCalc);
        enter(screen->cpD, QStringLiteral("0.9"));
        QTRY_COMPARE(f.server->requestCount(kCalc), 1);
        QVERIFY(!f.overlaysClear());
        enter(screen->serviceD, QStringLiteral("0.9"));
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kCalc), 1);
    }

    void thePanelOpensAndCloses() {
        open(QStringLiteral("1006"));  // an empty breakdown: the grey band alone
        QVERIFY(!screen->isShowPanel());
        f.tap(QStringLiteral("yongjinButton"));
        QVERIFY(screen->isShowPanel());
        QVERIFY(screen->yongjinPanel->isVisible());
        QVERIFY(!screen->panelLabel(1000));
        screen->yongjinInfo();
        QVERIFY(!screen->isShowPanel());
        QVERIFY(!screen->yongjinPanel->isVisible());
    }

    // Opened from the keyboard, the breakdown keeps the keys with its bar: Tab and Backtab stay
    // there, typing reaches no field under it, Escape closes it and Tab goes on again.
    void theOpenPanelKeepsTheKeys() {
        open(QStringLiteral("1001"));
        auto* bar = screen->findChild<QWidget*>(QStringLiteral("yongjinButton"));
        QVERIFY(f.tabTo(bar));
        f.press(Qt::Key_Return);
        QTRY_VERIFY(screen->isShowPanel());
        const QString amount = screen->moneyD->text();
        const int scrolled = screen->scrollView->verticalScrollBar()->value();
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab}) {
            f.press(key);
            QCOMPARE(f.focused(), bar);
        }
        f.typeKeys(QStringLiteral("80"));
        QCOMPARE(screen->moneyD->text(), amount);
        QCOMPARE(screen->scrollView->verticalScrollBar()->value(), scrolled);
        f.press(Qt::Key_Escape);
        QTRY_VERIFY(!screen->isShowPanel());
        QVERIFY(!screen->yongjinPanel->isVisible());
        QCOMPARE(f.focused(), bar);
        f.press(Qt::Key_Tab);
        QVERIFY(f.focused() != bar);
    }

    // To a screen reader "佣金明细" is a button that says whether the breakdown is expanded, its
    // arrow is not read, and while the breakdown is open what it lies over (the calculator with
    // its term control, the description) reads offscreen while its rows read as shown; closed,
    // all reads as before.
    void aReaderFindsOnlyTheOpenBreakdown() {
        open(QStringLiteral("1001"));
        auto* bar = screen->findChild<QWidget*>(QStringLiteral("yongjinButton"));
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(bar);
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("佣金明细"));
        QAccessibleInterface* arrow = QAccessible::queryAccessibleInterface(screen->downA);
        QVERIFY(arrow->state().invisible);
        QVERIFY(arrow->role() != QAccessible::Graphic);
        QVERIFY(arrow->text(QAccessible::Name).isEmpty());
        const QList<QWidget*> covered{screen->productinfobg,
                                      screen->findChild<QWidget*>(QStringLiteral("timeTap")),
                                      screen->downLine, screen->downView};
        const auto offscreen = [](QWidget* view) {
            return bool(QAccessible::queryAccessibleInterface(view)->state().offscreen);
        };
        const auto reads = [&](bool open) {
            const QAccessible::State state = button->state();
            QVERIFY(state.expandable);
            QCOMPARE(bool(state.expanded), open);
            QCOMPARE(bool(state.collapsed), !open);
            for (QWidget* view : covered) {
                QVERIFY(view);
                QVERIFY2(offscreen(view) == open, qPrintable(view->objectName()));
            }
        };
        reads(false);
        QVERIFY(f.tabTo(bar));
        f.press(Qt::Key_Space);
        QTRY_VERIFY(screen->isShowPanel());
        reads(true);
        QVERIFY(!offscreen(screen->yongjinPanel));
        QWidget* row = screen->yongjinPanel->findChild<QWidget*>(QStringLiteral("panelRow0"));
        QVERIFY(row && row->isVisible());
        QVERIFY(!offscreen(row));
        QVERIFY(!offscreen(bar->parentWidget()));  // the commission stays in sight
        f.press(Qt::Key_Space);
        QTRY_VERIFY(!screen->isShowPanel());
        reads(false);
    }

    // In real time the rows slide in before the panel counts as open and darkens; a tap while
    // it moves changes nothing.
    void thePanelSlides() {
        open(QStringLiteral("1001"));
        platform::Animation::setInstant(false);
        f.tap(QStringLiteral("yongjinButton"));
        QVERIFY(screen->yongjinPanel->isVisible());
        QVERIFY(!screen->isShowPanel());
        QWidget* rows = screen->yongjinPanel->findChild<QWidget*>(QStringLiteral("panelGroup"));
        QVERIFY(rows->y() < 0);
        screen->yongjinInfo();  // still sliding: ignored
        productstest::Fixture::advance(260);
        QVERIFY(screen->isShowPanel());
        QCOMPARE(rows->y(), 0);
        productstest::Fixture::advance(260);
        QVERIFY(screen->yongjinPanel->styleSheet().contains(QStringLiteral("0.5")));
        screen->yongjinInfo();
        QVERIFY(screen->isShowPanel());  // closing counts once the rows are away
        productstest::Fixture::advance(260);
        QVERIFY(!screen->isShowPanel());
        QVERIFY(!screen->yongjinPanel->isVisible());
        platform::Animation::setInstant(true);
    }

    // At the top of the page a rate field moves the screen up out of the keyboard's way;
    // ending the editing brings it back.
    void editingMovesTheScreenClearOfTheKeyboard() {
        open(QStringLiteral("1001"));
        platform::Animation::setInstant(false);
        const int rest = screen->y();
        screen->cpD->setFocus();
        productstest::Fixture::advance(310);
        QCOMPARE(screen->y(), rest - 80 - 64);
        screen->resignKeyboard();
        productstest::Fixture::advance(310);
        QCOMPARE(screen->y(), rest);
        platform::Animation::setInstant(true);
    }

    void applyChecksInOrder_data() {
        QTest::addColumn<QString>("product");
        QTest::addColumn<bool>("emptyAmount");
        QTest::addColumn<QString>("cp");
        QTest::addColumn<QString>("scp");
        QTest::addColumn<QString>("alert");  // empty: the application opens
        // The editing ends before the check: an emptied amount is the minimum again.
        QTest::newRow("an emptied amount") << "1001" << true << ""
                                           << ""
                                           << "请输入成单利率";
        QTest::newRow("deal rate") << "1001" << false << ""
                                   << "0.6"
                                   << "请输入成单利率";
        QTest::newRow("service fee") << "1001" << false << "0.9"
                                     << ""
                                     << "请输入手续费率";
        QTest::newRow("both rates") << "1001" << false << "0.9"
                                    << "0.6"
                                    << "";
        QTest::newRow("a product without rates") << "1005" << false << ""
                                                 << ""
                                                 << "";
    }
    void applyChecksInOrder() {
        QFETCH(QString, product);
        QFETCH(bool, emptyAmount);
        QFETCH(QString, cp);
        QFETCH(QString, scp);
        QFETCH(QString, alert);
        open(product, true);
        if (!cp.isEmpty()) {
            enter(screen->cpD, cp);
            QTRY_VERIFY(f.overlaysClear());
        }
        if (!scp.isEmpty()) {
            enter(screen->serviceD, scp);
            QTRY_VERIFY(f.overlaysClear());
        }
        f.settleRequests();
        QTRY_VERIFY(f.overlaysClear());
        if (emptyAmount) {
            f.type(screen->moneyD, QString());  // emptied while it is edited
            QVERIFY(screen->moneyD->hasFocus());
            QCOMPARE(screen->moneyD->text(), QString());
        }
        f.tap(QStringLiteral("comfirBtn"));
        if (emptyAmount) {
            QCOMPARE(screen->moneyD->text(), QStringLiteral("50.00"));
        }
        if (!alert.isEmpty()) {
            QCOMPARE(f.answerAlertWithKey(Qt::Key_Return), alert);
            QCOMPARE(f.nav->topViewController(), screen.data());
            return;
        }
        auto* apply = pushedApply();
        QVERIFY(apply);
        QCOMPARE(apply->objectName(), QStringLiteral("ApplyProductViewController"));
        QCOMPARE(apply->title(), QStringLiteral("补充资料"));
        const QJsonObject param = apply->param();
        QCOMPARE(param.value("i_money").toString(), screen->i_money());
        QCOMPARE(param.value("i_deadline").toString(), screen->i_time());
        QCOMPARE(param.value("cp").toString(), cp);
        QCOMPARE(param.value("scp").toString(), scp);
        QCOMPARE(param.value("productnum").toString(), product);
        QCOMPARE(apply->productInfo().value("productnum").toString(), product);
        QCOMPARE(screen->navigationItem()->backBarButtonTitle().value_or(QString()),
                 QStringLiteral(" "));
    }

    // A person types into a field and clicks "立即申请" without leaving it: the editing ends
    // first by the field's rules, and the application carries what the fields show; the
    // calculation that ending sends is the last one, with no loading view left over the next
    // screen.
    void applyClickedWhileTyping_data() {
        QTest::addColumn<QString>("last");  // the field still being edited at the click
        QTest::newRow("amount") << "moneyD";
        QTest::newRow("deal rate") << "cpD";
    }
    void applyClickedWhileTyping() {
        QFETCH(QString, last);
        open(QStringLiteral("1001"), true);
        const QList<QPair<QLineEdit*, QString>> entries{
            {screen->serviceD, "0.9"}, {screen->moneyD, "120"}, {screen->cpD, "1.5"}};
        QList<QPair<QLineEdit*, QString>> order;
        for (const auto& entry : entries) {
            if (entry.first->objectName() != last) {
                order << entry;
            }
        }
        for (const auto& entry : entries) {
            if (entry.first->objectName() == last) {
                order << entry;
            }
        }
        for (const auto& [field, text] : order) {
            clickAndType(field, text);
        }
        const int calcs = f.server->requestCount(kCalc);
        f.click(screen->comfirBtn);
        auto* apply = pushedApply();
        QVERIFY(apply);
        QCOMPARE(screen->moneyD->text(), QStringLiteral("120.00"));
        QCOMPARE(apply->param().value("i_money").toString(), QStringLiteral("120000000.000000"));
        QCOMPARE(apply->param().value("cp").toString(), QStringLiteral("1.5"));
        QCOMPARE(apply->param().value("scp").toString(), QStringLiteral("0.9"));
        f.settleRequests();
        QTRY_VERIFY(f.overlaysClear());
        productstest::Fixture::advance(1000);
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kCalc), calcs + 1);
        QCOMPARE(lastCalc().queryValue(last == "moneyD" ? "i_money" : "cp"),
                 last == "moneyD" ? QStringLiteral("120000000.000000") : QStringLiteral("1.5"));
        QVERIFY(f.overlaysClear());
        QCOMPARE(f.nav->topViewController(), static_cast<platform::ViewController*>(apply));
        QVERIFY(!platform::isEditor(f.focused()));
    }

    // The first detail of a run: making its web page leaves the window inactive, so the first
    // click's focus arrives with the window's activation. That click begins the editing all the
    // same (the amount is emptied), the typed values are calculated, and an apply clicked into
    // the inactive window ends the editing first and hands on what was typed.
    void aClickIntoTheInactiveWindowEditsAsAnyClick_data() {
        QTest::addColumn<QString>("first");
        QTest::newRow("the deal rate first") << "cpD";
        QTest::newRow("the amount first") << "moneyD";
    }
    void aClickIntoTheInactiveWindowEditsAsAnyClick() {
        QFETCH(QString, first);
        open(QStringLiteral("1001"), true);
        const QMap<QString, QPair<QString, QString>> typed{
            {"moneyD", {"120", "i_money=120000000.000000"}},
            {"cpD", {"1", "cp=1"}},
            {"serviceD", {"0.9", "scp=0.9"}}};
        QStringList order{first};
        for (const QString name : {"moneyD", "cpD", "serviceD"}) {
            if (name != first) {
                order << name;
            }
        }
        f.deactivateWindow();
        for (int i = 0; i < order.size(); ++i) {
            auto* field = screen->findChild<platform::TextField*>(order.at(i));
            f.click(field);
            if (i == 1) {
                // The first field's editing ended with this click: its value was calculated.
                waitForCalc(1);
                const QStringList sent = lastCalc().query.toString().split(u'&');
                QVERIFY2(sent.contains(typed.value(first).second), qPrintable(sent.join(u' ')));
            }
            f.settleRequests();
            QTRY_VERIFY(f.overlaysClear());
            QCOMPARE(f.focused(), field);
            if (field == screen->moneyD) {
                QCOMPARE(field->text(), QString());  // the amount is typed afresh
            }
            f.typeKeys(typed.value(order.at(i)).first);
        }
        f.deactivateWindow();
        f.click(screen->comfirBtn);
        auto* apply = pushedApply();
        QVERIFY(apply);
        QCOMPARE(apply->param().value("i_money").toString(), QStringLiteral("120000000.000000"));
        QCOMPARE(apply->param().value("cp").toString(), QStringLiteral("1"));
        QCOMPARE(apply->param().value("scp").toString(), QStringLiteral("0.9"));
    }

    // From the last rate field Tab reaches 咨询客服 and then 立即申请, and Return on it applies
    // with what the fields show; a click on them still leaves the field's focus alone (above).
    void theKeyboardReachesTheButtons() {
        open(QStringLiteral("1001"), true);
        clickAndType(screen->serviceD, QStringLiteral("0.9"));
        clickAndType(screen->cpD, QStringLiteral("1.5"));
        QList<QWidget*> visited;
        for (int i = 0; i < 8 && f.focused() != screen->comfirBtn; ++i) {
            f.press(Qt::Key_Tab);
            f.settleRequests();  // leaving a rate calculates
            QTRY_VERIFY(f.overlaysClear());
            visited << f.focused();
        }
        QVERIFY(visited.contains(screen->askButton));
        QCOMPARE(f.focused(), screen->comfirBtn);
        f.settleRequests();
        QTRY_VERIFY(f.overlaysClear());
        f.press(Qt::Key_Return);
        auto* apply = pushedApply();
        QVERIFY(apply);
        QCOMPARE(apply->param().value("cp").toString(), QStringLiteral("1.5"));
        QCOMPARE(apply->param().value("scp").toString(), QStringLiteral("0.9"));
    }

    void applyingSignedOutShowsTheSignInAlone() {
        open(QStringLiteral("1005"));
        core::Session::shared().isLogin = false;
        f.tap(QStringLiteral("comfirBtn"));
        QVERIFY(!f.topAlert());
        QVERIFY(ui::LoginGate::presented(f.root));
        QCOMPARE(f.nav->topViewController(), screen.data());
    }

    // The short road opens with the whole product record, signed in or not.
    void quickApplicationOpensWithTheProduct() {
        open(QStringLiteral("1005"));
        core::Session::shared().isLogin = false;
        platform::BarButtonItem* quick = nullptr;
        for (platform::BarButtonItem* item : screen->navigationItem()->rightBarButtonItems()) {
            if (item->objectName() == QLatin1String("quickApplyButton")) {
                quick = item;
            }
        }
        QVERIFY(quick);
        Q_EMIT quick->triggered();
        auto* form = qobject_cast<ui::PlaceholderScreen*>(f.nav->topViewController());
        QVERIFY(form);
        QCOMPARE(form->objectName(),
                 QStringLiteral("SpeedOfTheDeclarationForProductViewController"));
        QCOMPARE(form->title(), QStringLiteral("极速申请"));
        QCOMPARE(form->receivedValue(QStringLiteral("productInfo")).toJsonObject(),
                 screen->productInfo());
    }

    // A route that makes no screen opens nothing: "极速申请" leaves the detail on top.
    void quickApplicationRouteGivingNothing() {
        open(QStringLiteral("1005"));
        testsupport::NullRoute form(ui::routes::quickApplyProduct);
        f.tap(f.visible<QAbstractButton>(QStringLiteral("quickApplyButton")));
        QCOMPARE(f.nav->topViewController(), screen.data());
    }

    void shares_data() {
        QTest::addColumn<bool>("moments");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("微信 leaves the sheet open") << false << true;
        QTest::newRow("朋友圈 closes it") << true << false;
    }
    void shares() {
        QFETCH(bool, moments);
        QFETCH(bool, staysOpen);
        kits::share::ShareKit::shared().setResponseCode(kits::share::ShareKit::kSuccess);
        open(QStringLiteral("1001"));
        screen->shareClick();
        QTRY_VERIFY(screen->shareSheet()->isOpen());
        screen->shareSheet()
            ->panel()
            ->findChild<QAbstractButton*>(moments ? QStringLiteral("pyqButton")
                                                  : QStringLiteral("wxButton"))
            ->click();
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(QStringLiteral("好")), QStringLiteral("分享成功"));
        QTRY_COMPARE(screen->shareSheet()->isOpen(), staysOpen);
        const QList<kits::share::ShareRecord> shares = kits::share::ShareKit::shared().shares();
        QCOMPARE(shares.size(), 1);
        const QJsonObject share = f.catalogue()->detail("1001").value("share").toObject();
        QCOMPARE(shares.first().url, share.value("url").toString());
        QCOMPARE(shares.first().text, share.value("content").toString());
    }

    void theChatCarriesTheProduct() {
        open(QStringLiteral("1003"));
        f.tap(QStringLiteral("askButton"));
        QTRY_VERIFY(f.nav->topViewController() != screen.data());
        auto* chat =
            qobject_cast<kits::supportchat::SupportChatViewController*>(f.nav->topViewController());
        QVERIFY(chat);
        const kits::supportchat::SupportChatOptions& options = chat->options();
        QCOMPARE(options.groupId, QStringLiteral("kf_chedi"));
        QCOMPARE(options.agentId, QString());
        QCOMPARE(options.singleFlag, QStringLiteral("0"));
        QVERIFY(options.goods.has_value());
        const QJsonObject record = f.catalogue()->detail("1003");
        QCOMPARE(options.goods->goodsType, QStringLiteral("3"));
        QCOMPARE(options.goods->clientGoodsType, QStringLiteral("2"));
        QCOMPARE(options.goods->id, QStringLiteral("1003"));
        QCOMPARE(options.goods->link, record.value("htmlurl").toString());
        QCOMPARE(options.goods->image, record.value("logo").toString());
        QCOMPARE(options.goods->title, QStringLiteral("车抵贷-快批 车辆抵押"));
        QCOMPARE(options.goods->price, QStringLiteral("中安信 1.5%"));
    }
};

BROKER_TEST_MAIN(ProductInfoTest)
#include "tst_productinfo.moc"
