// The two quick application forms: the checks, what "/apply/loan" carries, the success and
// failure alerts, the records they open, the product form's range and term picker.
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QToolButton>

#include "QuickApplyTestSupport.h"
#include "core/Session.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/PickerWheel.h"
#include "platform/TextField.h"
#include "quickapply/DeclarationListViewController.h"
#include "quickapply/SpeedOfTheDeclarationForProductViewController.h"
#include "quickapply/SpeedOfTheDeclarationViewController.h"
#include "support/Reader.h"
#include "ui/PagedList.h"
#include "ui/TermPicker.h"
#include "ui/ZHPickView.h"

using quickapply::QuickApplyForm;
using quickapply::SpeedOfTheDeclarationForProductViewController;
using quickapply::SpeedOfTheDeclarationViewController;
using quickapplytest::kApply;

namespace {

// A product with the given range (1/100 yuan) and months.
QJsonObject product(const QString& num, double minrange, double maxrange, int minmonth,
                    int maxmonth) {
    return QJsonObject{{"productnum", num},
                       {"title", "房抵贷-优享"},
                       {"minrange", QString::number(minrange, 'f', 0)},
                       {"maxrange", QString::number(maxrange, 'f', 0)},
                       {"minmonth", QString::number(minmonth)},
                       {"maxmonth", QString::number(maxmonth)},
                       {"loantype", "2"}};
}

// The catalogue's record of a product.
QJsonObject catalogueProduct(const QString& num) {
    for (const QJsonObject& record : productstest::Fixture::initialCatalogue().products()) {
        if (record.value("productnum").toString() == num) {
            return record;
        }
    }
    return {};
}

}  // namespace

class QuickApplyFormTest : public QObject {
    Q_OBJECT
    quickapplytest::Fixture f;

    QuickApplyForm* openGeneral() {
        auto* form = new SpeedOfTheDeclarationViewController;
        f.setUpQuick(form);
        return form;
    }
    SpeedOfTheDeclarationForProductViewController* openProduct(const QJsonObject& record) {
        auto* form = new SpeedOfTheDeclarationForProductViewController;
        form->setProductInfo(record);
        f.setUpQuick(form);
        return form;
    }
    // A catalogue product's number, so the service accepts it.
    QString knownProduct() const {
        return f.initialCatalogue().products().first().value("productnum").toString();
    }
    void pickTerm(SpeedOfTheDeclarationForProductViewController* form, int row) {
        form->selectQX();
        QVERIFY(form->isPick());
        productstest::Fixture::turn(form->picker().pickView(), 0, row);
        productstest::Fixture::done(form->picker().pickView());
        QVERIFY(!form->isPick());
    }

private Q_SLOTS:
    void cleanup() { f.tearDown(); }

    void checksComeBeforeSending_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("alert");
        QTest::newRow("nothing") << ""
                                 << "" << QuickApplyForm::kNoAmount;
        QTest::newRow("no amount") << ""
                                   << "12" << QuickApplyForm::kNoAmount;
        QTest::newRow("no term") << "30"
                                 << "" << QuickApplyForm::kNoTerm;
    }
    void checksComeBeforeSending() {
        QFETCH(QString, amount);
        QFETCH(QString, term);
        QFETCH(QString, alert);
        QuickApplyForm* form = openGeneral();
        f.type(form->amountField(), amount);
        f.type(form->termField(), term);
        f.tap(form->submitButton());
        QCOMPARE(f.topAlert()->title(), QStringLiteral("提示"));
        QCOMPARE(f.answerAlert(QStringLiteral("确定")), alert);
        QCOMPARE(form->type(), QStringLiteral("0"));
        // The alert's button leads nowhere.
        QCOMPARE(f.nav->topViewController(), form);
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kApply), 0);
    }

    void generalFormSendsAndOpensTheRecords_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("money");
        QTest::newRow("12.5 万") << "12.5"
                                 << "24"
                                 << "12500000.00";
        // Double precision: a fraction of 万 loses nothing.
        QTest::newRow("0.13 万") << "0.13"
                                 << "6"
                                 << "130000.00";
        // A unit or letters typed after the number are refused as they come: the number stays.
        QTest::newRow("50万") << "50万"
                              << "12"
                              << "50000000.00";
        QTest::newRow("12abc") << "12abc"
                               << "36"
                               << "12000000.00";
    }
    void generalFormSendsAndOpensTheRecords() {
        QFETCH(QString, amount);
        QFETCH(QString, term);
        QFETCH(QString, money);
        QuickApplyForm* form = openGeneral();
        f.type(form->amountField(), amount);
        f.type(form->termField(), term);
        f.tap(form->submitButton());
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.lastQuery(kApply, {"i_money", "i_month", "productnum"}),
                 (QStringList{"i_money=" + money, "i_month=" + term, "productnum="}));
        QCOMPARE(f.topAlert()->title(), QString());
        QCOMPARE(form->type(), QStringLiteral("1"));
        QVERIFY(f.overlaysClear());
        QCOMPARE(f.answerAlert(QStringLiteral("确定")), QuickApplyForm::kSent);
        auto* records =
            qobject_cast<quickapply::DeclarationListViewController*>(f.nav->topViewController());
        QVERIFY(records);
        QCOMPARE(records->title(), QStringLiteral("申请记录"));
        // What was just sent is the newest record.
        QTRY_VERIFY(records->list()->count() > 0);
        QCOMPARE(records->list()->row(0).value("i_month").toString(), term);
        // Back on the form: both fields are empty again.
        f.nav->popViewController(false);
        QCOMPARE(form->amountField()->text(), QString());
        QCOMPARE(form->termField()->text(), QString());
    }

    void failureKeepsTheForm() {
        QuickApplyForm* form = openGeneral();
        f.server->replyEnvelope(kApply, 1, QJsonValue(), QStringLiteral("今日申请次数已满"));
        f.type(form->amountField(), QStringLiteral("20"));
        f.type(form->termField(), QStringLiteral("12"));
        f.tap(form->submitButton());
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.topAlert()->title(), QStringLiteral("提示"));
        QCOMPARE(f.answerAlert(QStringLiteral("确定")), QStringLiteral("今日申请次数已满"));
        QCOMPARE(form->type(), QStringLiteral("0"));
        QCOMPARE(f.nav->topViewController(), form);
        QCOMPARE(form->amountField()->text(), QStringLiteral("20"));
        // The same tap sends again.
        f.tap(form->submitButton());
        QTRY_COMPARE(f.server->requestCount(kApply), 2);
    }

    // The application went out and no readable answer came: it may have been made, so the alert
    // points to 申请记录 instead of inviting a retry; one tap sent it once. When nothing reached
    // the service, the network text stays.
    void lostAnswerPointsToTheRecords_data() {
        QTest::addColumn<QString>("reply");  // what the sandbox does after acting
        QTest::addColumn<QString>("alert");
        QTest::addColumn<int>("records");  // the records the service holds afterwards
        QTest::newRow("502") << "502" << QuickApplyForm::kUnknown << 1;
        QTest::newRow("a page, not the envelope") << "html" << QuickApplyForm::kUnknown << 1;
        QTest::newRow("connection refused") << "refused" << core::kNetworkErrorText << 0;
    }
    void lostAnswerPointsToTheRecords() {
        QFETCH(QString, reply);
        QFETCH(QString, alert);
        QFETCH(int, records);
        QuickApplyForm* form = openGeneral();
        f.signIn();
        const int before = f.quick()->records(f.demoUser()).size();
        if (reply == QLatin1String("refused")) {
            sandbox::Server gone;
            QVERIFY(gone.start());
            core::Session::shared().apiBaseURL = gone.baseUrl();
        } else {
            f.server->spoilNextReply(kApply, [reply](const sandbox::Response&) {
                return sandbox::Response::raw("<html>Bad Gateway</html>", "text/html",
                                              reply == QLatin1String("502") ? 502 : 200);
            });
        }
        f.type(form->amountField(), QStringLiteral("20"));
        f.type(form->termField(), QStringLiteral("12"));
        f.tap(form->submitButton());
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.topAlert()->title(), QStringLiteral("提示"));
        QCOMPARE(f.answerAlert(QStringLiteral("确定")), alert);
        QCOMPARE(form->type(), QStringLiteral("0"));
        QCOMPARE(f.nav->topViewController(), form);
        QCOMPARE(form->amountField()->text(), QStringLiteral("20"));
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kApply), records);
        QCOMPARE(f.quick()->records(f.demoUser()).size(), before + records);
    }

    // Sent to 申请记录 by a lost answer, the person comes back to what was typed, and the next
    // press asks before it sends the same application again. An answered one empties the form.
    void aLostAnswerKeepsTheFormForWhoWentToCheck_data() {
        QTest::addColumn<bool>("forProduct");
        QTest::newRow("极速报单") << false;
        QTest::newRow("极速申请 of a product") << true;
    }
    void aLostAnswerKeepsTheFormForWhoWentToCheck() {
        QFETCH(bool, forProduct);
        QuickApplyForm* form =
            forProduct ? openProduct(product(knownProduct(), 0, 300000000, 6, 24)) : openGeneral();
        f.signIn();
        f.type(form->amountField(), QStringLiteral("33"));
        if (forProduct) {
            pickTerm(static_cast<SpeedOfTheDeclarationForProductViewController*>(form), 8);
        } else {
            f.type(form->termField(), QStringLiteral("18"));
        }
        testsupport::spoilNextReply(*f.server, kApply, QStringLiteral("drop"));
        f.click(form->submitButton());
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(QStringLiteral("确定")), QuickApplyForm::kUnknown);
        QCOMPARE(f.server->requestCount(kApply), 1);

        const auto checkRecordsAndComeBack = [this, form] {
            f.click(f.visible<QToolButton>(QStringLiteral("recordsItem")));
            QVERIFY(qobject_cast<quickapply::DeclarationListViewController*>(
                f.nav->topViewController()));
            f.click(f.visible<QToolButton>(QStringLiteral("backButton")));
            QTRY_COMPARE(f.nav->topViewController(), form);
        };
        checkRecordsAndComeBack();
        QCOMPARE(form->amountField()->text(), QStringLiteral("33"));
        QCOMPARE(form->termField()->text(), QStringLiteral("18"));

        f.click(form->submitButton());
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(QStringLiteral("确定")),
                 QStringLiteral("这条申请可能已经提交，确定仍要继续吗？"));
        QTRY_COMPARE(f.server->requestCount(kApply), 2);
        QTRY_COMPARE(f.alertMessages(), QStringList{QuickApplyForm::kSent});
        QCOMPARE(f.lastQuery(kApply, {"i_money", "i_month"}),
                 (QStringList{"i_money=33000000.00", "i_month=18"}));
        f.answerAlert(QStringLiteral("确定"));
        QVERIFY(
            qobject_cast<quickapply::DeclarationListViewController*>(f.nav->topViewController()));
        f.click(f.visible<QToolButton>(QStringLiteral("backButton")));
        QTRY_COMPARE(f.nav->topViewController(), form);
        QCOMPARE(form->amountField()->text(), QString());

        // A new entry after that is a new application: it goes without a question.
        f.type(form->amountField(), QStringLiteral("20"));
        if (forProduct) {
            pickTerm(static_cast<SpeedOfTheDeclarationForProductViewController*>(form), 6);
        } else {
            f.type(form->termField(), QStringLiteral("12"));
        }
        f.click(form->submitButton());
        QTRY_COMPARE(f.alertMessages(), QStringList{QuickApplyForm::kSent});
        QCOMPARE(f.server->requestCount(kApply), 3);
    }

    void recordsItemOpensTheRecords() {
        QuickApplyForm* form = openGeneral();
        form->editAction();
        QVERIFY(
            qobject_cast<quickapply::DeclarationListViewController*>(f.nav->topViewController()));
    }

    void productPlaceholders_data() {
        QTest::addColumn<double>("maxrange");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("term");
        QTest::newRow("a range") << 300000000.0 << "50.00~300.00"
                                 << "6~24";
        QTest::newRow("no upper bound") << 0.0 << "最低贷款50.00"
                                        << "6~24";
    }
    void productPlaceholders() {
        QFETCH(double, maxrange);
        QFETCH(QString, amount);
        QFETCH(QString, term);
        auto* form = openProduct(product(knownProduct(), 50000000, maxrange, 6, 24));
        QCOMPARE(form->amountField()->placeholderText(), amount);
        QCOMPARE(form->termField()->placeholderText(), term);
        QVERIFY(f.showsText(QStringLiteral("房抵贷-优享")));
    }

    void amountKeptInTheRange_data() {
        QTest::addColumn<double>("maxrange");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("above") << 300000000.0 << "500"
                               << "300.00";
        QTest::newRow("below") << 300000000.0 << "20"
                               << "50.00";
        QTest::newRow("inside") << 300000000.0 << "100"
                                << "100";
        // Letters are refused as they are typed: what was typed before them is what counts.
        QTest::newRow("not a number") << 300000000.0 << "abc"
                                      << "";
        QTest::newRow("a unit typed") << 300000000.0 << "100万"
                                      << "100";
        QTest::newRow("a unit typed above") << 300000000.0 << "500万"
                                            << "300.00";
        QTest::newRow("no upper bound") << 0.0 << "5000"
                                        << "5000";
    }
    void amountKeptInTheRange() {
        QFETCH(double, maxrange);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        auto* form = openProduct(product(knownProduct(), 50000000, maxrange, 6, 24));
        f.type(form->amountField(), typed);
        form->resignKeyboard();
        QCOMPARE(form->amountField()->text(), kept);
        QCOMPARE(form->totalMoney(), kept);
    }

    void termRows_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("6 to 24") << 6 << 24 << QStringList{"6个月",  "7个月",  "8个月",  "9个月",
                                                           "10个月", "11个月", "12个月", "15个月",
                                                           "18个月", "21个月", "24个月"};
        QTest::newRow("13 to 17") << 13 << 17 << QStringList{"15个月"};
        QTest::newRow("upside down") << 24 << 6 << QStringList{};
    }
    void termRows() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, rows);
        QCOMPARE(SpeedOfTheDeclarationForProductViewController::termRows(
                     core::loaninput::termRange(from, to)),
                 rows);
    }

    // "i_month" and the records are in months: a product whose term is in days or years offers
    // its range in months, days rounded up to whole months and years 12 months each, with the
    // same rows as a range in months (every month up to 12, then the multiples of 3).
    void aTermInDaysOrYearsIsOfferedInMonths_data() {
        QTest::addColumn<QString>("num");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("信用贷-生意通, 7 to 30 days") << "1005"
                                                     << "1~1" << QStringList{"1个月"};
        QTest::newRow("房抵贷-二抵通, 1 to 5 years")
            << "1004"
            << "12~60" << QStringList{"12个月", "15个月", "18个月", "21个月", "24个月", "27个月",
                                      "30个月", "33个月", "36个月", "39个月", "42个月", "45个月",
                                      "48个月", "51个月", "54个月", "57个月", "60个月"};
        QTest::newRow("信用贷-工薪, 3 to 36 months")
            << "1002"
            << "3~36" << QStringList{"3个月",  "4个月",  "5个月",  "6个月",  "7个月",  "8个月",
                                     "9个月",  "10个月", "11个月", "12个月", "15个月", "18个月",
                                     "21个月", "24个月", "27个月", "30个月", "33个月", "36个月"};
    }
    void aTermInDaysOrYearsIsOfferedInMonths() {
        QFETCH(QString, num);
        QFETCH(QString, placeholder);
        QFETCH(QStringList, rows);
        const QJsonObject record = catalogueProduct(num);
        QVERIFY(!record.isEmpty());
        auto* form = openProduct(record);
        QCOMPARE(form->termField()->placeholderText(), placeholder);
        f.type(form->amountField(), QStringLiteral("20"));
        f.tapView(form->findChild<QWidget*>(QStringLiteral("termTap")));
        QVERIFY(form->isPick());
        QCOMPARE(form->picker().pickView()->pickerView()->rowsInComponent(0), rows);
        productstest::Fixture::turn(form->picker().pickView(), 0, int(rows.size()) - 1);
        productstest::Fixture::done(form->picker().pickView());
        const QString months = rows.last().chopped(2);
        QCOMPARE(form->termField()->text(), months);
        f.tap(form->submitButton());
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.lastQuery(kApply, {"i_month", "productnum"}),
                 (QStringList{"i_month=" + months, "productnum=" + num}));
    }

    // From the keyboard alone: Tab reaches the amount, the term (a field, or the product's row
    // that opens its picker) and 提交申请, in that order and round; Return there sends.
    void theFormIsFilledAndSentFromTheKeyboard_data() {
        QTest::addColumn<bool>("forProduct");
        QTest::newRow("极速报单") << false;
        QTest::newRow("极速申请 of a product") << true;
    }
    void theFormIsFilledAndSentFromTheKeyboard() {
        QFETCH(bool, forProduct);
        QuickApplyForm* form =
            forProduct ? openProduct(product(knownProduct(), 0, 300000000, 6, 24)) : openGeneral();
        const QString term = forProduct ? QStringLiteral("termTap") : QStringLiteral("dateNum");
        const QStringList order{"moneyNum", term, "getbtn"};
        QStringList cycle = f.tabCycle();
        cycle.removeIf([&order](const QString& name) { return !order.contains(name); });
        QCOMPARE(cycle, order);
        QVERIFY(f.tabTo(form->amountField()));
        f.typeKeys(QStringLiteral("12.5"));
        f.press(Qt::Key_Tab);
        if (forProduct) {
            auto* productForm = static_cast<SpeedOfTheDeclarationForProductViewController*>(form);
            f.press(Qt::Key_Return);  // the picker opens on its first row, 6个月
            QVERIFY(productForm->isPick());
            f.press(Qt::Key_Return);
            QVERIFY(!productForm->isPick());
            QCOMPARE(f.focused()->objectName(), term);  // back where it was
        } else {
            f.typeKeys(QStringLiteral("6"));
        }
        f.press(Qt::Key_Tab);
        QCOMPARE(f.focused(), form->submitButton());
        f.press(Qt::Key_Return);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.lastQuery(kApply, {"i_money", "i_month"}),
                 (QStringList{"i_money=12500000.00", "i_month=6"}));
        QCOMPARE(f.server->requestCount(kApply), 1);
    }

    // The term's control reads its caption and the months chosen, told again as they change.
    void aReaderHearsTheChosenTerm() {
        auto* form = openProduct(product(knownProduct(), 0, 300000000, 6, 24));
        QWidget* term = form->findChild<QWidget*>(QStringLiteral("termTap"));
        QVERIFY(f.tabTo(term));
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(term);
        QCOMPARE(reader->role(), QAccessible::Button);
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("贷款期限"));
        testsupport::reader::Heard heard;
        f.press(Qt::Key_Return);  // the picker opens on 6个月
        QVERIFY(form->isPick());
        productstest::Fixture::turn(form->picker().pickView(), 0, 1);
        productstest::Fixture::done(form->picker().pickView());
        QVERIFY(!form->isPick());
        QCOMPARE(form->termField()->text(), QStringLiteral("7"));
        QCOMPARE(QAccessible::queryAccessibleInterface(term)->text(QAccessible::Name),
                 QStringLiteral("贷款期限 7个月"));
        QVERIFY(heard.count(term, QAccessible::NameChanged) > 0);
    }

    void productFormSendsThePickedTerm() {
        const QString num = knownProduct();
        auto* form = openProduct(product(num, 0, 300000000, 6, 24));
        QVERIFY(!form->termField()->isEnabled() || form->termField()->isReadOnly());
        // 0.13 万 stays 130000.00 (single precision would send 129999.99).
        f.type(form->amountField(), QStringLiteral("0.13"));
        pickTerm(form, 8);  // 18个月
        QCOMPARE(form->termField()->text(), QStringLiteral("18"));
        f.tap(form->submitButton());
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.lastQuery(kApply, {"i_money", "i_month", "productnum"}),
                 (QStringList{"i_money=130000.00", "i_month=18", "productnum=" + num}));
        f.answerAlert(QStringLiteral("确定"));
        QVERIFY(
            qobject_cast<quickapply::DeclarationListViewController*>(f.nav->topViewController()));
        // Back: the fields and the accepted amount are empty, the picked months stay.
        f.nav->popViewController(false);
        QCOMPARE(form->amountField()->text(), QString());
        QCOMPARE(form->totalMoney(), QString());
        QCOMPARE(form->totalMouth(), QStringLiteral("18"));
    }

    // The first click into an inactive window begins the amount's editing like any click, and
    // a submit clicked into the inactive window ends it first, through its clamp.
    void aClickIntoTheInactiveWindowKeepsTheAmountInRange() {
        const QString num = knownProduct();
        auto* form = openProduct(product(num, 50000000, 300000000, 6, 24));
        pickTerm(form, 0);
        f.deactivateWindow();
        f.click(form->amountField());
        QCOMPARE(f.focused(), form->amountField());
        f.typeKeys(QStringLiteral("500"));
        f.deactivateWindow();
        f.click(form->submitButton());
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(form->amountField()->text(), QStringLiteral("300.00"));
        QCOMPARE(f.lastQuery(kApply, {"i_money", "i_month"}),
                 (QStringList{"i_money=300000000.00", "i_month=6"}));
    }

    // A pasted amount is the amount meant: "1,234.5" (万) goes out as 1234.5 万; "50,5" is no
    // 505 万, "¥500,000" no 500,000 万, thirty digits are past the field's limit: each is refused
    // with the hint, and the form asks for the amount, sending nothing.
    void aPastedAmountGoesOutAsMeant_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("sent");  // i_money; empty: nothing sent
        QTest::newRow("thousands") << "1,234.5"
                                   << "1234500000.00";
        QTest::newRow("a decimal comma") << "50,5" << QString();
        QTest::newRow("a decimal comma after blanks") << "1 000,50" << QString();
        // "¥" belongs to an amount in yuan: in 万 "¥500,000" would be 50 亿元.
        QTest::newRow("a yuan sign") << "¥500,000" << QString();
        // Thirty digits would go out through a double as other digits.
        QTest::newRow("thirty digits") << "123456789012345678901234567890" << QString();
    }
    void aPastedAmountGoesOutAsMeant() {
        QFETCH(QString, pasted);
        QFETCH(QString, sent);
        const QString num = knownProduct();
        auto* form = openProduct(product(num, 0, 2000000000, 6, 24));
        pickTerm(form, 0);
        f.click(form->amountField());
        QGuiApplication::clipboard()->setText(pasted);
        f.press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form->amountField()->shownHint().isEmpty(), !sent.isEmpty());
        f.tap(form->submitButton());
        QTRY_VERIFY(f.topAlert());
        if (sent.isEmpty()) {
            QCOMPARE(f.answerAlert(), QuickApplyForm::kNoAmount);
            f.settleRequests();
            QCOMPARE(f.server->requestCount(kApply), 0);
            return;
        }
        QCOMPARE(f.lastQuery(kApply, {"i_money"}), QStringList{"i_money=" + sent});
    }

    void closingThePickerKeepsTheTerm() {
        auto* form = openProduct(product(knownProduct(), 0, 300000000, 6, 24));
        pickTerm(form, 0);
        form->selectQX();
        productstest::Fixture::turn(form->picker().pickView(), 0, 3);
        form->closePick();
        QVERIFY(!form->isPick());
        QCOMPARE(form->termField()->text(), QStringLiteral("6"));
    }

    // A range the service should not send (upside down, or far too long) opens no wheel: an
    // alert says so, nothing hangs, and the form still asks for a term.
    void malformedRangeOpensNoWheel_data() {
        QTest::addColumn<int>("minmonth");
        QTest::addColumn<int>("maxmonth");
        QTest::newRow("upside down") << 24 << 6;
        QTest::newRow("a million months") << 1 << 1000000;
        QTest::newRow("INT_MAX") << 1 << INT_MAX;
    }
    void malformedRangeOpensNoWheel() {
        QFETCH(int, minmonth);
        QFETCH(int, maxmonth);
        auto* form = openProduct(product(knownProduct(), 0, 0, minmonth, maxmonth));
        f.tapView(form->findChild<QWidget*>(QStringLiteral("termTap")));
        QCOMPARE(f.alertMessages(), QStringList{ui::TermPicker::kMalformed});
        QVERIFY(!form->isPick());
        QVERIFY(!form->picker().pickView());
        f.answerAlert();
        QCOMPARE(form->termField()->text(), QString());
        f.type(form->amountField(), QStringLiteral("10"));
        f.tap(form->submitButton());
        QCOMPARE(f.answerAlert(QStringLiteral("确定")), QuickApplyForm::kNoTerm);
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kApply), 0);
    }
};

QTEST_MAIN(QuickApplyFormTest)
#include "tst_quickapplyform.moc"
