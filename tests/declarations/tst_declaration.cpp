/*
 * Drives the loan declaration form through real taps, wheel turns and key presses, against a demo
 * service that records the requests it gets. A test opens the form on a fresh navigation stack,
 * fills amount, term, type and, where the type calls for one, the rate, then presses the start
 * button. It then looks at three places: the alerts shown, the search request as recorded, and the
 * screen on top of the stack. The helpers at the top of the class do the filling and share one
 * fixture and one pointer to the form, so the form must be open before they are called. Replies
 * and pushes arrive later than the press that causes them, hence the waiting checks after most
 * presses.
 */
#include <QPushButton>

#include "declarations/DeclarationHelpSheet.h"
#include "declarations/DeclarationProductViewController.h"
#include "declarations/DeclarationViewController.h"
#include "declarations/DeclarationsTestSupport.h"
#include "platform/Animation.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/TextField.h"
#include "support/Reader.h"
#include "support/TestEnvironment.h"
#include "ui/LoginGate.h"
#include "ui/PickerSheetHost.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/SheetMask.h"

using declarations::DeclarationProductViewController;
using declarations::DeclarationViewController;

namespace {
// The service paths whose requests are counted and read back: the product search the form sends,
// and the type list it loads for its picker.
const QString kSearch = QStringLiteral("/quick2/productsearch");
const QString kTypes = QStringLiteral("/quick2/getproducttype");
}  // namespace

// The fixture is a member and so is reused from one test function to the next; opening the form
// sets it up and cleanup() tears it down, so nothing typed or counted carries over.
class DeclarationTest : public QObject {
    Q_OBJECT
    declarationstest::Fixture f;
    // A guarded pointer, because the navigation stack and the fixture's teardown decide how long
    // the form lives; it reads null once the form is gone.
    QPointer<DeclarationViewController> screen;

    // The form as the home page's "我要报单" opens it.
    void open(bool signedIn = true, bool waitForTypes = true) {
        // The stack has to exist before the push below, which starts from its top controller.
        f.setUpDeclarations(signedIn);
        // The form is made through the route, not constructed directly, so the cast also checks
        // that the route leads to the right screen.
        platform::ViewController* made = ui::routes::declaration();
        screen = qobject_cast<DeclarationViewController*>(made);
        QVERIFY(screen);
        screen->setTitle(QStringLiteral("申请条件"));
        QVERIFY(ui::ScreenPush::push(f.nav->topViewController(), screen));
        QTRY_VERIFY(screen->isVisible());
        // The type picker has nothing to offer until the list has arrived, and an overlay still up
        // could take the taps that follow, so both are waited for.
        if (waitForTypes) {
            QTRY_VERIFY(screen->typesLoaded());
            QTRY_VERIFY(f.overlaysClear());
        }
    }

    // Finds a text field by object name; the result is null when no such field exists. Names
    // ending in D, as in "timeD", are fields showing a value, while "timeS" and "typeS" are the
    // controls that get pressed.
    platform::TextField* field(const char* name) const {
        return screen->findChild<platform::TextField*>(QLatin1String(name));
    }
    QWidget* view(const char* name) const {
        return screen->findChild<QWidget*>(QLatin1String(name));
    }
    QPushButton* startButton() const { return screen->findChild<QPushButton*>("startBtn"); }

    // Leaving the field is what formats the amount: "12" becomes "12.00". The Tab key ends the
    // edit as a user would, and clearFocus() makes sure the field is not left focused for the next
    // step.
    void typeAmount(const QString& text) {
        f.type(field("moneyD"), text);
        QTest::keyClick(field("moneyD"), Qt::Key_Tab);
        field("moneyD")->clearFocus();
    }
    // Picks the term: the number's row and the unit's row ("月", "年", "日").
    void pickTerm(int numberRow, int unitRow) {
        // Rows count from zero, so the number chosen is the row plus one: pickTerm(11, 0) gives
        // "12月" and pickTerm(2, 2) gives "3日". A row of 0 leaves that wheel where the picker
        // opened it, which is the first row on a form not yet filled.
        f.tapView(view("timeS"));
        QTRY_VERIFY(f.sheet());
        if (numberRow > 0) {
            declarationstest::Fixture::turnTo(f.sheet(), 0, numberRow);
        }
        if (unitRow > 0) {
            declarationstest::Fixture::turnTo(f.sheet(), 1, unitRow);
        }
        productstest::Fixture::done(f.sheet());
        // The sheet may be destroyed or merely hidden when it closes, so either counts as gone.
        QTRY_VERIFY(!f.sheet() || !f.sheet()->isVisible());
    }
    // The category is turned first because the second wheel lists the sub-types of the category
    // chosen. On a new form pickType(1, 1) gives "信用贷款 生意贷", and pickType(0, 0) accepts the first
    // row of both wheels untouched.
    void pickType(int category, int subType) {
        f.tapView(view("typeS"));
        QTRY_VERIFY(f.sheet());
        if (category > 0) {
            declarationstest::Fixture::turnTo(f.sheet(), 0, category);
        }
        if (subType > 0) {
            declarationstest::Fixture::turnTo(f.sheet(), 1, subType);
        }
        productstest::Fixture::done(f.sheet());
        QTRY_VERIFY(!f.sheet() || !f.sheet()->isVisible());
    }
    // Reads the row's own hidden flag instead of isVisible(), so the answer does not depend on
    // whether its parents are on the screen.
    bool rateRowShown() const { return !view("serverI")->isHidden(); }
    // Losing the focus ends the edit; "0.8" then reads "0.80", which is also the form in which it
    // is sent.
    void typeRate(const QString& text) {
        f.type(field("serverT"), text);
        field("serverT")->clearFocus();
    }

private Q_SLOTS:
    void cleanup() { f.tearDown(); }

    // Each missing value is named in turn; the event counts every tap; nothing is sent.
    void checksInOrder() {
        // After each alert just the value it named is filled in, so the next tap must get one
        // check further: amount, term, type, rate. The order of the list is therefore the order of
        // the checks.
        open();
        const QStringList expected{"请输入贷款金额", "请选择贷款期限", "请选择贷款类型",
                                   "请输入成单费率"};
        f.tap(startButton());
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), expected.at(0));
        typeAmount("12");
        QCOMPARE(field("moneyD")->text(), QStringLiteral("12.00"));
        f.tap(startButton());
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), expected.at(1));
        pickTerm(11, 0);
        QCOMPARE(field("timeD")->text(), QStringLiteral("12月"));
        f.tap(startButton());
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), expected.at(2));
        pickType(1, 0);  // 信用贷款 工薪贷: a service-fee rate
        QCOMPARE(field("typeD")->text(), QStringLiteral("信用贷款 工薪贷"));
        QVERIFY(rateRowShown());
        QVERIFY(f.showsText(QStringLiteral("成单费率")));
        f.tap(startButton());
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), expected.at(3));
        // Four taps, four events: the event is counted before the checks, so a refused tap counts
        // too.
        QCOMPARE(f.events(DeclarationViewController::kEvent), 4);
        QCOMPARE(f.server->requestCount(kSearch), 0);
    }

    // A row's picker control reads the row's caption and the choice shown, told again as it
    // changes.
    void aReaderHearsTheChoices_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("贷款期限") << "timeS"
                                  << "贷款期限"
                                  << "12月";
        QTest::newRow("贷款类型") << "typeS"
                                  << "贷款类型"
                                  << "信用贷款 工薪贷";
    }
    void aReaderHearsTheChoices() {
        QFETCH(QString, control);
        QFETCH(QString, caption);
        QFETCH(QString, chosen);
        open();
        // The control is reached by Tab before it is read, which also proves that a keyboard user
        // can get to it.
        QWidget* chooser = view(control.toLatin1().constData());
        QVERIFY(f.tabTo(chooser));
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(chooser);
        QCOMPARE(reader->role(), QAccessible::Button);
        QCOMPARE(reader->text(QAccessible::Name), caption);
        // Listening has to start before the pick, or the name change it causes would be missed.
        testsupport::reader::Heard heard;
        if (control == QLatin1String("timeS")) {
            pickTerm(11, 0);
        } else {
            pickType(1, 0);
        }
        // The interface is asked for again after the pick, and the name is now caption, space,
        // choice, as in "贷款期限 12月".
        QCOMPARE(QAccessible::queryAccessibleInterface(chooser)->text(QAccessible::Name),
                 caption + QLatin1Char(' ') + chosen);
        QVERIFY(heard.count(chooser, QAccessible::NameChanged) > 0);
    }

    // The amount is read by its row's caption, typed or not; its placeholder at most describes it.
    void aReaderHearsTheAmountByItsCaption() {
        open();
        QVERIFY(f.tabTo(field("moneyD")));
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(field("moneyD"));
        QCOMPARE(reader->role(), QAccessible::EditableText);
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("贷款金额"));
        // The keys go to whatever has the focus, here the amount reached by Tab above. The name
        // must stay the caption and not turn into the typed text.
        f.typeKeys(QStringLiteral("12"));
        QCOMPARE(QAccessible::queryAccessibleInterface(field("moneyD"))->text(QAccessible::Name),
                 QStringLiteral("贷款金额"));
    }

    // Tab reaches every row in the order shown, Space opens a row's picker and Return takes
    // what its band shows; the form goes out from the keyboard alone.
    void theFormIsFilledAndSentFromTheKeyboard() {
        open();
        const QStringList rows{"moneyD", "timeS", "typeS", "helpBtn", "serverT", "startBtn"};
        // Lists the form's own stops in Tab order, dropping other focusable widgets. The round may
        // start anywhere, so it is rotated to begin at the amount: typeS, startBtn, moneyD, timeS
        // becomes moneyD, timeS, typeS, startBtn.
        const auto reached = [&] {
            QStringList cycle = f.tabCycle();
            cycle.removeIf([&rows](const QString& name) { return !rows.contains(name); });
            // From the amount on, wherever the round began.
            const qsizetype from = qMax<qsizetype>(0, cycle.indexOf(QStringLiteral("moneyD")));
            return cycle.mid(from) + cycle.first(from);
        };
        // With no type chosen the rate row is hidden, so its help button and field must not be Tab
        // stops yet; they appear in the comparison with all rows further down.
        QCOMPARE(reached(), (QStringList{"moneyD", "timeS", "typeS", "startBtn"}));
        QVERIFY(f.tabTo(field("moneyD")));
        f.typeKeys(QStringLiteral("12"));
        f.press(Qt::Key_Tab);
        QCOMPARE(f.focused(), view("timeS"));
        QCOMPARE(field("moneyD")->text(), QStringLiteral("12.00"));
        // The focused row's picker opened with key, its first wheel turned one row, taken.
        const auto pickNextRow = [this](Qt::Key key) {
            f.press(key);
            QTRY_VERIFY(f.sheet() && f.sheet()->isVisible());
            f.press(Qt::Key_Down);
            f.press(Qt::Key_Return);
            QTRY_VERIFY(!f.sheet() || !f.sheet()->isVisible());
        };
        // One row down from the first is the second number, hence "2月"; the same step in the type
        // picker below moves from 房产抵押 to 信用贷款 with its first sub-type.
        pickNextRow(Qt::Key_Space);
        QCOMPARE(field("timeD")->text(), QStringLiteral("2月"));
        QCOMPARE(f.focused(), view("timeS"));  // back where it was
        f.press(Qt::Key_Tab);
        pickNextRow(Qt::Key_Return);
        QCOMPARE(field("typeD")->text(), QStringLiteral("信用贷款 工薪贷"));
        QVERIFY(rateRowShown());
        QCOMPARE(reached(), rows);
        QVERIFY(f.tabTo(field("serverT")));
        f.typeKeys(QStringLiteral("0.8"));
        f.press(Qt::Key_Tab);
        QCOMPARE(f.focused(), startButton());
        f.press(Qt::Key_Return);
        QTRY_COMPARE(f.server->requestCount(kSearch), 1);
        const sandbox::RecordedRequest request = f.server->lastRequest(kSearch);
        // The amount goes out multiplied by one million, 12.00 becoming 12000000.00, while the
        // term is sent as a bare number with its unit in a separate parameter.
        QCOMPARE(request.queryValue(QStringLiteral("i_money")), QStringLiteral("12000000.00"));
        QCOMPARE(request.queryValue(QStringLiteral("i_deadline")), QStringLiteral("2"));
        QCOMPARE(request.queryValue(QStringLiteral("cp")), QStringLiteral("0.80"));
        QTRY_VERIFY(qobject_cast<DeclarationProductViewController*>(f.nav->topViewController()));
    }

    // Signed out: the sign-in scene and no check alert, no event.
    void signedOutGate() {
        // The form is empty here, so a check running ahead of the sign-in gate would show up as an
        // alert, and counting ahead of it as an event.
        open(false);
        f.tap(startButton());
        QTRY_VERIFY(ui::LoginGate::presented(f.root));
        QVERIFY(!f.topAlert());
        QCOMPARE(f.events(DeclarationViewController::kEvent), 0);
        QCOMPARE(f.server->requestCount(kSearch), 0);
    }

    // What each amount, term and type sends, and what the next step receives.
    void parameters_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("numberRow");
        QTest::addColumn<int>("unitRow");
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("subType");
        QTest::addColumn<QString>("rate");  // empty: the rate row must be hidden
        QTest::addColumn<QString>("typeText");
        QTest::addColumn<QVariantMap>("sent");
        QTest::addColumn<QString>("handedRate");
        // Builds the full set of search parameters. The unit travels as loantype: 日 is "1", 月 is
        // "2", 年 is "3". The kind of rate travels as cptype: "cp" for a deal rate, "scp" for a
        // service fee, and empty with a cp of "0" when the type has no rate.
        const auto sent = [](const char* money, const char* deadline, const char* loantype,
                             const char* big, const char* small, const char* cptype,
                             const char* cp) {
            return QVariantMap{{"i_money", money}, {"i_deadline", deadline}, {"loantype", loantype},
                               {"catbigk", big},   {"catsmallk", small},     {"cptype", cptype},
                               {"cp", cp}};
        };
        QTest::newRow("0.5 万, 12月, deal rate")
            << "0.5" << 11 << 0 << 0 << 0 << "1.2"
            << "房产抵押 一押" << sent("500000.00", "12", "2", "fangdi", "fd_yz", "cp", "1.20")
            << "1.20";
        // A zero amount passes the form's own check, which asks just for a value, and is sent as
        // "0.00"; the refusal comes from the service.
        QTest::newRow("zero, 3日, fee rate")
            << "0" << 2 << 2 << 1 << 1 << "0.8"
            << "信用贷款 生意贷" << sent("0.00", "3", "1", "xinyong", "xy_sy", "scp", "0.80")
            << "0.80";
        QTest::newRow("60年, no rate")
            << "60" << 59 << 1 << 2 << 0 << ""
            << "车辆抵押 押证" << sent("60000000.00", "60", "3", "chedi", "cd_yz", "", "0") << "0";
        // An empty sub-type list and, in the next row, no list at all must both send an empty
        // catsmallk and show the category name by itself.
        QTest::newRow("empty sub-type list")
            << "100" << 0 << 0 << 3 << 0 << "2"
            << "企业贷款" << sent("100000000.00", "1", "2", "qiye", "", "scp", "2.00") << "2.00";
        QTest::newRow("no sub-type list")
            << "12.5" << 5 << 1 << 4 << 0 << "1.5"
            << "过桥垫资" << sent("12500000.00", "6", "3", "guoqiao", "", "scp", "1.50") << "1.50";
    }
    void parameters() {
        QFETCH(QString, amount);
        QFETCH(int, numberRow);
        QFETCH(int, unitRow);
        QFETCH(int, category);
        QFETCH(int, subType);
        QFETCH(QString, rate);
        QFETCH(QString, typeText);
        QFETCH(QVariantMap, sent);
        QFETCH(QString, handedRate);
        open();
        typeAmount(amount);
        pickTerm(numberRow, unitRow);
        pickType(category, subType);
        QCOMPARE(field("typeD")->text(), typeText);
        QCOMPARE(rateRowShown(), !rate.isEmpty());
        if (!rate.isEmpty()) {
            typeRate(rate);
        }
        f.tap(startButton());
        QTRY_COMPARE(f.server->requestCount(kSearch), 1);
        const sandbox::RecordedRequest request = f.server->lastRequest(kSearch);
        // Equal sizes together with every expected key being found mean that no extra parameter
        // slips in and none is left out, even one whose value is empty.
        QCOMPARE(request.query.queryItems().size(), sent.size());
        for (auto it = sent.cbegin(); it != sent.cend(); ++it) {
            QVERIFY2(request.query.hasQueryItem(it.key()), qPrintable(it.key()));
            QCOMPARE(request.queryValue(it.key()), it.value().toString());
        }
        // No choice screen follows a refused search, so this row ends here, before the checks on
        // the next screen.
        if (amount == QLatin1String("0")) {
            // The service refuses a zero amount; the form keeps its values.
            QTRY_VERIFY(f.topAlert());
            QCOMPARE(f.answerAlert(), QStringLiteral("请输入正确的贷款金额"));
            QCOMPARE(field("moneyD")->text(), QStringLiteral("0.00"));
            QCOMPARE(f.nav->topViewController(), screen.data());
            return;
        }
        QTRY_VERIFY(qobject_cast<DeclarationProductViewController*>(f.nav->topViewController()));
        auto* next = qobject_cast<DeclarationProductViewController*>(f.nav->topViewController());
        QCOMPARE(next->title(), QStringLiteral("推荐产品"));
        // The choice screen gets amount and term as shown on the form, not as sent. The first row
        // hands over "0.50", "12月", "2", "fangdi", "fd_yz", "1.20"; the order matters because the
        // list is read by position.
        QCOMPARE(next->daikuanInfo(),
                 (QStringList{field("moneyD")->text(), field("timeD")->text(),
                              sent.value("loantype").toString(), sent.value("catbigk").toString(),
                              sent.value("catsmallk").toString(), handedRate}));
        QCOMPARE(next->cptype(), sent.value("cptype").toString());
        QCOMPARE(next->imgverify(), sandbox::DemoProducts::photoGroups());
        QTRY_VERIFY(f.overlaysClear());
    }

    // Back from the choice the form keeps its values; sending again makes a new, empty choice.
    void valuesSurviveTheChoice() {
        open();
        typeAmount("10");
        pickTerm(11, 0);
        pickType(1, 0);
        typeRate("0.8");
        f.tap(startButton());
        QTRY_VERIFY(qobject_cast<DeclarationProductViewController*>(f.nav->topViewController()));
        // Guarded because popping the screen may destroy it, and the pointer is used again below
        // to tell the two screens apart.
        QPointer<DeclarationProductViewController> first =
            qobject_cast<DeclarationProductViewController*>(f.nav->topViewController());
        QVERIFY(first->dataSource().size() >= 3);
        // One product is chosen so that a selection carried over into the second screen would be
        // noticed.
        first->selected(0);
        QCOMPARE(first->productTotal(), 1);
        f.nav->popViewController(false);
        QTRY_COMPARE(f.nav->topViewController(), screen.data());
        QCOMPARE(field("moneyD")->text(), QStringLiteral("10.00"));
        QCOMPARE(field("timeD")->text(), QStringLiteral("12月"));
        QCOMPARE(field("typeD")->text(), QStringLiteral("信用贷款 工薪贷"));
        QCOMPARE(field("serverT")->text(), QStringLiteral("0.80"));
        typeAmount("20");
        f.tap(startButton());
        QTRY_COMPARE(f.server->requestCount(kSearch), 2);
        // The request is counted before its reply has pushed anything, so the new screen needs a
        // wait of its own.
        QTRY_VERIFY(f.nav->topViewController() != screen.data());
        auto* second = qobject_cast<DeclarationProductViewController*>(f.nav->topViewController());
        QVERIFY(second && second != first.data());
        QCOMPARE(second->productTotal(), 0);
        QCOMPARE(second->daikuanInfo().value(0), QStringLiteral("20.00"));
        QCOMPARE(f.server->lastRequest(kSearch).queryValue("i_money"),
                 QStringLiteral("20000000.00"));
        QCOMPARE(declarationstest::Fixture::pagesBegun().first(), DeclarationViewController::kPage);
        QVERIFY(declarationstest::Fixture::pagesBegun().contains(
            DeclarationProductViewController::kPage));
    }

    // The rate row follows the type: hidden and emptied for typeid "1", shown empty again.
    void rateRowFollowsTheType() {
        open();
        // Row 0 in both wheels means the picker is just opened and accepted, which is enough to
        // choose the first type.
        pickType(0, 0);  // 房产抵押 一押: deal rate
        QVERIFY(rateRowShown());
        QVERIFY(f.showsText(QStringLiteral("成单利率")));
        typeRate("1.5");
        pickType(2, 0);  // 车辆抵押 押证: none
        QVERIFY(!rateRowShown());
        QCOMPARE(field("serverT")->text(), QString());
        pickType(2, 1);  // 车辆抵押 押车: deal rate again
        QVERIFY(rateRowShown());
        // The 1.5 typed earlier must not come back with the row: it belonged to another type, and
        // the user has to enter a rate afresh.
        QCOMPARE(field("serverT")->text(), QString());
        QCOMPARE(screen->feiPercent(), QStringLiteral("请输入成单利率"));
    }

    // The rate row fades out over 0.25 s when a type without a rate is chosen: a press on
    // "获取推荐产品" meanwhile (here through the accessibility action, which no mask stops)
    // goes by the type chosen, not by the row still on the screen.
    void aFadingRateRowDecidesNothing() {
        open();
        // The rate is left empty on purpose. If the press went by the row still fading, it would
        // raise the missing-rate alert instead of sending.
        typeAmount("12");
        pickTerm(11, 0);
        pickType(0, 0);  // 房产抵押 一押: deal rate
        QVERIFY(rateRowShown());
        f.tapView(view("typeS"));
        QTRY_VERIFY(f.sheet());
        declarationstest::Fixture::turnTo(f.sheet(), 0, 2);  // 车辆抵押 押证: none
        // The wheels are turned by hand here and not through pickType(), because animation has to
        // be switched on between the turn and the accepting press.
        platform::Animation::setInstant(false);
        productstest::Fixture::done(f.sheet());
        QVERIFY(rateRowShown());  // still fading
        startButton()->click();
        QVERIFY(f.alertMessages().isEmpty());
        QTRY_COMPARE(f.server->requestCount(kSearch), 1);
        QCOMPARE(f.server->lastRequest(kSearch).queryValue("cptype"), QString());
        QCOMPARE(f.server->lastRequest(kSearch).queryValue("cp"), QStringLiteral("0"));
        // 400 ms is past the 250 ms fade, so the row must now be truly hidden.
        declarationstest::Fixture::advance(400);
        platform::Animation::setInstant(true);
        QVERIFY(!rateRowShown());
    }

    // A failed type list: the alert; the arrow loads it again and then opens the picker.
    void typesLoadAgainOnTheArrow() {
        // open() cannot be used: the failing reply has to be in place after the service is set up
        // but before the form asks for its types.
        f.setUpDeclarations(true);
        f.server->replyEnvelope(kTypes, 1, QJsonValue(), QStringLiteral("类型加载失败"));
        screen = qobject_cast<DeclarationViewController*>(ui::routes::declaration());
        QVERIFY(screen);
        QVERIFY(ui::ScreenPush::push(f.nav->topViewController(), screen));
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(), QStringLiteral("类型加载失败"));
        QVERIFY(!screen->typesLoaded());
        QTRY_VERIFY(f.overlaysClear());
        // The failing handler is removed and the demo service installs its own again, so the next
        // load succeeds.
        f.server->removeHandler(kTypes);
        f.demo->install();
        // A single tap has to do both, load and then open the picker. The count of 2 at the end is
        // the failed load plus this one.
        f.tapView(view("typeS"));
        QTRY_VERIFY(screen->typesLoaded());
        QTRY_VERIFY(f.sheet() && f.sheet()->isVisible());
        QCOMPARE(productstest::Fixture::rows(f.sheet(), 0),
                 (QStringList{"房产抵押", "信用贷款", "车辆抵押", "企业贷款", "过桥垫资"}));
        QCOMPARE(f.server->requestCount(kTypes), 2);
    }

    // A category without sub-types is offered under its own name alone.
    void categoryWithoutSubTypes() {
        open();
        f.tapView(view("typeS"));
        QTRY_VERIFY(f.sheet());
        declarationstest::Fixture::turnTo(f.sheet(), 0, 3);
        // The second wheel is not left empty but repeats the category name. The form still shows
        // that name once and keeps the sub-type key empty.
        QCOMPARE(productstest::Fixture::rows(f.sheet(), 1), QStringList{"企业贷款"});
        productstest::Fixture::done(f.sheet());
        QCOMPARE(field("typeD")->text(), QStringLiteral("企业贷款"));
        QCOMPARE(screen->catbigk(), QStringLiteral("qiye"));
        QCOMPARE(screen->catsmallk(), QString());
    }

    // A tap on the dimmed screen closes the picker and changes nothing.
    void maskClosesThePicker() {
        open();
        pickTerm(5, 0);
        f.tapView(view("timeS"));
        QTRY_VERIFY(f.sheet() && f.sheet()->isVisible());
        QVERIFY(screen->isPick());
        // The wheel is moved to 21 without being accepted, so the "6月" picked before must survive;
        // without this turn the last check would prove little.
        declarationstest::Fixture::turnTo(f.sheet(), 0, 20);
        auto* mask = f.find<ui::SheetMask>(QStringLiteral("mask"));
        QVERIFY(mask && mask->isVisible());
        f.tapView(mask, QPoint(10, 10));
        QTRY_VERIFY(!screen->isPick());
        QCOMPARE(field("timeD")->text(), QStringLiteral("6月"));
    }

    // The rate's explanation for each kind, and "我知道啦".
    void helpSheet_data() {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("deal rate") << 0 << "成单利率"
                                   << "您最终与客户的成交利率。";
        QTest::newRow("fee rate") << 1 << "成单费率"
                                  << "您最终与客户成交的服务费率。";
    }
    void helpSheet() {
        QFETCH(int, category);
        QFETCH(QString, title);
        QFETCH(QString, text);
        open();
        // A type with a rate has to be chosen first, since the help button belongs to the rate
        // row.
        pickType(category, 0);
        f.tap(screen->findChild<QPushButton*>("helpBtn"));
        QTRY_VERIFY(screen->helpSheet());
        declarations::DeclarationHelpSheet* sheet = screen->helpSheet();
        // The sheet slides in, so its final position is awaited before the close button is tapped.
        QTRY_COMPARE(sheet->y(), declarations::DeclarationHelpSheet::kTop);
        QVERIFY(f.showsText(title));
        QVERIFY(f.showsText(text));
        f.tap(sheet->closeButton());
        QTRY_VERIFY(!screen->helpSheet());
        QVERIFY(!f.showsText(text));
    }

    // Opened from the keyboard, the sheet holds it: "我知道啦" has the focus, and Escape or
    // Return closes the sheet, the focus going back to the "?".
    void helpSheetAnswersTheKeyboard_data() {
        QTest::addColumn<int>("closeKey");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Return") << int(Qt::Key_Return);
    }
    void helpSheetAnswersTheKeyboard() {
        QFETCH(int, closeKey);
        open();
        pickType(1, 0);
        auto* help = screen->findChild<QPushButton*>("helpBtn");
        QVERIFY(f.tabTo(help));
        f.press(Qt::Key_Return);
        QTRY_VERIFY(screen->helpSheet());
        declarations::DeclarationHelpSheet* sheet = screen->helpSheet();
        QTRY_COMPARE(f.focused(), sheet->closeButton());
        f.press(Qt::Key_Tab);
        // The close button is the sheet's one Tab stop, so Tab comes round to it again.
        QCOMPARE(f.focused(), sheet->closeButton());  // nothing behind the sheet
        f.press(Qt::Key(closeKey));
        QTRY_VERIFY(!screen->helpSheet());
        QTRY_COMPARE(f.focused(), help);
    }

    // A reply that ends the session takes the overlay away and shows nothing.
    void sessionEndClearsTheOverlay() {
        open();
        typeAmount("60");
        pickTerm(11, 0);
        // This type has no rate, so the search goes out with the rate never entered.
        pickType(2, 0);
        f.server->replyEnvelope(kSearch, -5, QJsonValue(), QStringLiteral("请重新登录"));
        f.tap(startButton());
        QTRY_COMPARE(f.sessionEnds, 1);
        QTRY_VERIFY(f.overlaysClear());
        // The reply carries a message, yet it must not appear as an alert; the form stays on top
        // with its values.
        QVERIFY(!f.topAlert());
        QCOMPARE(f.nav->topViewController(), screen.data());
        QCOMPARE(field("moneyD")->text(), QStringLiteral("60.00"));
    }

    // Sending twice while the proposals load sends once.
    void oneSearchAtATime() {
        open();
        typeAmount("60");
        pickTerm(11, 0);
        pickType(0, 0);
        // All values are filled in, so the checks cannot be what holds back the second press.
        typeRate("1.2");
        f.checkOneSubmit(
            kSearch, [this] { f.tap(startButton()); }, [this] { f.tapAgain(startButton()); });
    }

    // A double click, or Return twice, on 获取推荐产品 as a person gives them, with the service
    // answering before the second press, while the choice screen slides in: one search, one
    // choice screen over the form.
    void aDoublePressSearchesOnce_data() {
        QTest::addColumn<bool>("keys");
        QTest::newRow("double click") << false;
        QTest::newRow("Return Return") << true;
    }
    void aDoublePressSearchesOnce() {
        QFETCH(bool, keys);
        open();
        typeAmount("60");
        pickTerm(11, 0);
        pickType(0, 0);
        typeRate("1.2");
        QVERIFY(f.tabTo(startButton()));
        // With animation on, the choice screen takes time to slide in, and the second press can
        // fall inside that time.
        platform::Animation::setInstant(false);
        if (keys) {
            f.press(Qt::Key_Return);
            // The reply is let in first, then 50 ms pass, so the slide has begun but the form's
            // button may still be within reach of the second press.
            f.settleRequests();
            productstest::Fixture::advance(50);
            f.press(Qt::Key_Return);
        } else {
            f.doubleClick(startButton(), [this] {
                f.settleRequests();
                productstest::Fixture::advance(50);
            });
        }
        // Requests and animation are run out twice, so that a second search, had one been sent,
        // would have time to be answered and push its own screen.
        f.settleRequests();
        productstest::Fixture::advance(1000);
        f.settleRequests();
        productstest::Fixture::advance(1000);
        QTRY_VERIFY(f.overlaysClear());
        QCOMPARE(f.server->requestCount(kSearch), 1);
        QVERIFY(qobject_cast<DeclarationProductViewController*>(f.nav->topViewController()));
        // Three controllers: the plain one the stack was made with, the form, and one choice
        // screen.
        QCOMPARE(f.nav->viewControllers().size(), 3);
        QCOMPARE(f.nav->viewControllers().at(1), screen.data());
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file,
// so its meta-object code has to be compiled in here.
BROKER_TEST_MAIN(DeclarationTest)
#include "tst_declaration.moc"
