#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include "core/Session.h"
#include "kits/analytics/Analytics.h"
#include "platform/PickerWheel.h"
#include "platform/PlainLabel.h"
#include "platform/RemoteImageView.h"
#include "platform/TextField.h"
#include "support/Drawn.h"
#include "support/Reader.h"
#include "support/TestEnvironment.h"
#include "ui/ScreenPush.h"
#include "ui/ZHPickView.h"
#include "wallet/LMPopInputPasswordView.h"
#include "wallet/MoneyResultViewController.h"
#include "wallet/NACustomCell.h"
#include "wallet/WalletScenes.h"
#include "wallet/WalletTestSupport.h"
#include "wallet/WithdrawalsViewController.h"
#include "wallet/YLPasswordTextFiled.h"

using wallet::WithdrawalsViewController;

namespace {

const QString kCheck = QStringLiteral("/wallet/checkpaypasswd");
const QString kBind = QStringLiteral("/chinapnr/bind");
const QString kApply = QStringLiteral("/withdraw/apply");

}  // namespace

class TestWithdrawals : public QObject {
    Q_OBJECT

private:
    wallettest::Harness h;
    QPointer<WithdrawalsViewController> screen;

    void open() {
        screen = new WithdrawalsViewController;
        screen->setTitle(QStringLiteral("提现"));
        h.nav->pushViewController(screen, false);
        QTRY_COMPARE(h.f.server->requestCount("/wallet/mybind"), 1);
        h.f.settleRequests();
        QTRY_VERIFY(h.f.overlaysClear());
    }
    // 提现 pressed over what the form shows: the password pop-up it brings up, if any.
    wallet::LMPopInputPasswordView* confirm() {
        h.f.click(screen->findChild<QPushButton*>("comfirBtn"));
        return h.f.window->findChild<wallet::LMPopInputPasswordView*>();
    }
    // Opens the picker, turns the wheel to row and confirms.
    void pickCard(int row) {
        h.tap(screen, "selectBank");
        auto* sheet = h.f.window->findChild<ui::ZHPickView*>(QStringLiteral("pickview"));
        QVERIFY(sheet);
        sheet->pickerView()->selectRow(row, 0);
        h.f.tap(sheet->doneButton());
    }
    QString text(const char* name) { return screen->findChild<QLineEdit*>(name)->text(); }
    // Types the password into the pop-up and confirms it.
    void givePassword(const QString& digits) {
        auto* pop = h.f.window->findChild<wallet::LMPopInputPasswordView*>();
        QVERIFY(pop);
        h.f.type(pop->textFiled(), digits);
        h.f.tap(pop->ensureButton());
    }

private Q_SLOTS:
    void initTestCase() { wallet::registerScenes(); }
    void init() {
        h.setUp();
        h.f.demo->accounts().setUserField(h.userId, "money", 1234.56);
        h.wallet->setPayPasswordHash(h.userId, wallettest::Harness::md5("123456"));
    }
    void cleanup() { h.tearDown(); }

    void figures() {
        open();
        QCOMPARE(screen->findChild<QLabel*>("yueT")->text(), QStringLiteral("1,234.56"));
        QCOMPARE(screen->findChild<QLabel*>("leijiT")->text(), QStringLiteral("0.00"));
        QCOMPARE(screen->bindInfo().size(), 2);
    }

    // At most two decimals, digits only. A refused key costs only itself and the keys typed
    // right after it, and the hint says what the field takes: "1e9" never becomes 19, and what
    // was validly typed stays.
    void amountField_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("hint");
        const QString pattern = QStringLiteral("最多九位整数和两位小数");
        const QString decimal = QStringLiteral("只能输入数字和一个小数点");
        QTest::newRow("whole") << "300"
                               << "300"
                               << "";
        QTest::newRow("two decimals") << "1234.56"
                                      << "1234.56"
                                      << "";
        QTest::newRow("a third decimal") << "12.345"
                                         << "12.34" << pattern;
        QTest::newRow("a tenth digit") << "1234567890"
                                       << "123456789" << pattern;
        QTest::newRow("letters") << "2a0"
                                 << "2" << decimal;
        QTest::newRow("two points") << "1.2.3"
                                    << "1.2" << decimal;
        QTest::newRow("an exponent") << "1e9"
                                     << "1" << decimal;
    }
    void amountField() {
        QFETCH(QString, typed);
        QFETCH(QString, held);
        QFETCH(QString, hint);
        open();
        h.type(screen, "tixianT", typed);
        QCOMPARE(text("tixianT"), held);
        QCOMPARE(screen->findChild<platform::TextField*>("tixianT")->shownHint(), hint);
    }

    // A paste keeps an amount's digits (its separators left out) and refuses one the field
    // cannot hold, whole, with the hint.
    void amountPasted_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("held");
        QTest::newRow("an amount") << "300.50"
                                   << "300.50";
        QTest::newRow("with separators") << "¥1,234.5"
                                         << "1234.5";
        QTest::newRow("three decimals") << "1.234"
                                        << "";
        QTest::newRow("a word") << "300元"
                                << "";
        QTest::newRow("blanks") << " 500 "
                                << "500";
        QTest::newRow("a sign") << "-500"
                                << "";
        QTest::newRow("a sign after a blank") << " -8.5"
                                              << "";
        QTest::newRow("thousands") << "1,234.50"
                                   << "1234.50";
        QTest::newRow("a decimal comma") << "1 000,50"
                                         << "";
        QTest::newRow("a thousands blank") << "1 234.50"
                                           << "1234.50";
        QTest::newRow("two cells of a sheet") << "200\t50"
                                              << "";
    }
    void amountPasted() {
        QFETCH(QString, pasted);
        QFETCH(QString, held);
        open();
        auto* field = screen->findChild<platform::TextField*>("tixianT");
        h.f.click(field);
        QGuiApplication::clipboard()->setText(pasted);
        h.f.press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), held);
        QCOMPARE(field->shownHint().isEmpty(), !held.isEmpty());
    }

    // "-500" pasted is no amount of 500, "1 000,50" none of 100050, and two cells of a sheet
    // ("200⇥50") none of 20050: the paste is refused with the hint, and 提现 finds the amount
    // missing; nothing is asked or sent.
    void aRefusedAmountSendsNothing_data() {
        QTest::addColumn<QString>("pasted");
        QTest::newRow("a sign") << "-500";
        QTest::newRow("a decimal comma") << "1 000,50";
        QTest::newRow("a comma after the point") << "1.000,5";
        QTest::newRow("a blank between two numbers") << "200 50";
        QTest::newRow("a blank in the whole part") << "12 3.5";
        QTest::newRow("two cells of a sheet") << "200\t50";
        QTest::newRow("two rows of a sheet") << "200\r\n50";
        QTest::newRow("blanks and commas") << "1 234,567";
    }
    void aRefusedAmountSendsNothing() {
        QFETCH(QString, pasted);
        open();
        auto* field = screen->findChild<platform::TextField*>("tixianT");
        h.f.click(field);
        QGuiApplication::clipboard()->setText(pasted);
        h.f.press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), QString());
        QCOMPARE(field->shownHint(), QStringLiteral("只能输入数字和一个小数点"));
        pickCard(0);
        QVERIFY(!confirm());
        QCOMPARE(h.f.answerAlertWithKey(Qt::Key_Return), QStringLiteral("请输入提现金额"));
        h.f.settleRequests();
        QCOMPARE(h.f.server->requestCount(kCheck), 0);
        QCOMPARE(h.f.server->requestCount(kApply), 0);
    }

    // "1,234.50" or "1 234.50" pasted is ¥1,234.50: its thousands separator left out, 123450 fen
    // are sent.
    void aPastedThousandsAmountIsSentAsShown_data() {
        QTest::addColumn<QString>("pasted");
        QTest::newRow("a comma") << "1,234.50";
        QTest::newRow("a blank") << "1 234.50";
        QTest::newRow("a no-break blank") << "1\u00A0234.50";
    }
    void aPastedThousandsAmountIsSentAsShown() {
        QFETCH(QString, pasted);
        open();
        auto* field = screen->findChild<platform::TextField*>("tixianT");
        h.f.click(field);
        QGuiApplication::clipboard()->setText(pasted);
        h.f.press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("1234.50"));
        pickCard(0);
        auto* pop = confirm();
        QVERIFY(pop && pop->isVisible());
        h.f.typeKeys(QStringLiteral("123456"));
        h.f.press(Qt::Key_Return);
        QTRY_COMPARE(h.top(), QStringLiteral("MoneyResultViewController"));
        h.f.settleRequests();
        QCOMPARE(h.f.server->lastRequest(kApply).queryValue("money"), QStringLiteral("123450"));
    }

    // The password typed into the pop-up and Return, as at a desktop: one check, one
    // withdrawal, however often Return is pressed.
    void returnConfirmsOnce() {
        open();
        h.type(screen, "tixianT", "300");
        pickCard(0);
        auto* pop = confirm();
        QVERIFY(pop && pop->isVisible());
        QCOMPARE(h.f.focused(), pop->textFiled());
        h.f.typeKeys(QStringLiteral("123456"));
        h.f.press(Qt::Key_Return);
        h.f.press(Qt::Key_Return);
        QTRY_COMPARE(h.top(), QStringLiteral("MoneyResultViewController"));
        h.f.press(Qt::Key_Return);
        h.f.settleRequests();
        QCOMPARE(h.f.server->requestCount(kCheck), 1);
        QCOMPARE(h.f.server->requestCount(kApply), 1);
        QCOMPARE(h.f.server->lastRequest(kApply).queryValue("money"), QStringLiteral("30000"));
    }

    // A reader is told the pop-up as a dialog that asks for the payment password, and how
    // many of the six cells hold a digit as they are typed and deleted; the digits themselves
    // are never in what it reads. A refusal's hint holds the field's description while it
    // shows, and the count comes back after it.
    void thePasswordPopUpReadsAsADialogWithTheCountTyped() {
        open();
        h.type(screen, "tixianT", "300");
        pickCard(0);
        auto* pop = confirm();
        QVERIFY(pop && pop->isVisible());
        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(pop);
        QVERIFY(dialog);
        QCOMPARE(dialog->role(), QAccessible::Dialog);
        QCOMPARE(dialog->text(QAccessible::Name), QStringLiteral("请输入支付密码"));
        QCOMPARE(h.f.focused(), pop->textFiled());
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(pop->textFiled());
        QVERIFY(field);
        const auto count = [](int n) { return QStringLiteral("已输入%1位，共6位").arg(n); };
        // Only the count's figures are digits in what it reads.
        const auto read = [field] {
            QStringList texts;
            for (QAccessible::Text t : {QAccessible::Name, QAccessible::Value, QAccessible::Help}) {
                texts << field->text(t);
            }
            return texts.join(QLatin1Char('|'));
        };
        QCOMPARE(field->text(QAccessible::Description), count(0));
        const QString digits = QStringLiteral("739215");
        for (int i = 0; i < digits.size(); ++i) {
            h.f.typeKeys(digits.mid(i, 1));
            QCOMPARE(field->text(QAccessible::Description), count(i + 1));
            QVERIFY2(!read().contains(QRegularExpression(QStringLiteral("\\d"))),
                     qPrintable(read()));
        }
        h.f.typeKeys(QStringLiteral("8"));  // a seventh: refused with the hint
        QCOMPARE(field->text(QAccessible::Description), QStringLiteral("密码为6位数字"));
        h.f.press(Qt::Key_Backspace);
        QCOMPARE(field->text(QAccessible::Description), count(5));
        h.f.press(Qt::Key_Backspace);
        QCOMPARE(field->text(QAccessible::Description), count(4));
    }

    // The picker fills the card and, unless the card has none, the branch.
    void picking() {
        open();
        h.type(screen, "bankKai", "我的支行");
        pickCard(1);
        QCOMPARE(text("banT"), QStringLiteral("中国建设银行(尾号5678)"));
        QCOMPARE(text("bankKai"), QStringLiteral("我的支行"));
        QCOMPARE(screen->selectIndex(), 1);
        QTRY_VERIFY(!h.f.window->findChild<ui::ZHPickView*>(QStringLiteral("pickview")));
        pickCard(0);
        QCOMPARE(text("banT"), QStringLiteral("招商银行(尾号1234)"));
        QCOMPARE(text("bankKai"), QStringLiteral("招商银行北京朝阳支行"));
    }

    // The chooser reads what it is for and the card chosen, told again as the card changes.
    void aReaderHearsTheChosenCard() {
        open();
        auto* chooser = screen->findChild<QPushButton*>("selectBank");
        QVERIFY(h.f.tabTo(chooser));
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(chooser);
        QCOMPARE(reader->role(), QAccessible::Button);
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("选择银行卡"));
        testsupport::reader::Heard heard;
        h.f.press(Qt::Key_Return);
        auto* sheet = h.f.window->findChild<ui::ZHPickView*>(QStringLiteral("pickview"));
        QTRY_VERIFY(sheet);
        sheet->pickerView()->selectRow(1, 0);
        h.f.tap(sheet->doneButton());
        QCOMPARE(text("banT"), QStringLiteral("中国建设银行(尾号5678)"));
        QCOMPARE(QAccessible::queryAccessibleInterface(chooser)->text(QAccessible::Name),
                 QStringLiteral("选择银行卡 中国建设银行(尾号5678)"));
        QVERIFY(heard.count(chooser, QAccessible::NameChanged) > 0);
    }

    // The card row is one Tab stop, the chooser itself: Return there opens the picker.
    void theCardIsChosenFromTheKeyboard() {
        open();
        h.f.click(screen->findChild<QLineEdit*>("tixianT"));
        const QStringList stops = h.f.tabCycle();
        // It ends where it began, on the amount.
        QVERIFY2(stops.mid(0, 3) == (QStringList{"selectBank", "bankKai", "comfirBtn"}) &&
                     !stops.contains("banT"),
                 qPrintable(stops.join(u' ')));
        QVERIFY(h.f.tabTo(screen->findChild<QPushButton*>("selectBank")));
        h.f.press(Qt::Key_Return);
        QTRY_VERIFY(h.f.window->findChild<ui::ZHPickView*>(QStringLiteral("pickview")));
    }

    // The picker's rows: the bank's icon and "bank(tail)", the middle one highlighted; it opens
    // on the first card whatever was chosen before, and the row brought to the middle is chosen.
    void pickerRows() {
        QJsonArray cards = h.wallet->cards(h.userId);
        cards.append(QJsonObject{{"id", "103"},
                                 {"bankname", "中国银行"},
                                 {"jbankaccount", "尾号9999"},
                                 {"icon", ""},
                                 {"bankaddress", "中国银行支行"}});
        h.wallet->setCards(h.userId, cards);
        open();
        pickCard(2);
        QCOMPARE(text("banT"), QStringLiteral("中国银行(尾号9999)"));
        QTRY_VERIFY(!h.f.window->findChild<ui::ZHPickView*>(QStringLiteral("pickview")));

        h.tap(screen, "selectBank");
        auto* sheet = h.f.window->findChild<ui::ZHPickView*>(QStringLiteral("pickview"));
        QVERIFY(sheet);
        QCOMPARE(sheet->cancelButton()->text(), QStringLiteral("\u3000\u3000取消"));
        QCOMPARE(sheet->doneButton()->text(), QStringLiteral("确定\u3000\u3000"));
        platform::PickerWheel* wheel = sheet->pickerView();
        const QStringList titles{"招商银行(尾号1234)", "中国建设银行(尾号5678)",
                                 "中国银行(尾号9999)"};
        for (int r = 0; r < 3; ++r) {
            auto* cell = qobject_cast<wallet::NACustomCell*>(wheel->viewForRow(r, 0));
            QVERIFY(cell);
            QCOMPARE(cell->label->text(), titles.at(r));
            QCOMPARE(cell->height(), wallet::NACustomCell::kHeight);
            QCOMPARE(cell->avatar->geometry(), QRect(50, 10, 30, 30));
            QCOMPARE(cell->isHighlighted(), r == 0);
            QCOMPARE(cell->iconOpacity(), r == 0 ? 1.0 : 0.5);
            QCOMPARE(cell->label->palette().color(QPalette::WindowText),
                     QColor(r == 0 ? 0x0000FF : 0x808080));
        }
        QCOMPARE(wheel->selectedRowInComponent(0), 0);
        // A finger on the second card brings it to the middle and lights it.
        QListWidget* list = wheel->componentView(0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        h.f.advance(platform::PickerWheel::RestMs);
        QCOMPARE(wheel->selectedRowInComponent(0), 1);
        QCOMPARE(wheel->middleRow(0), 1);
        auto* second = qobject_cast<wallet::NACustomCell*>(wheel->viewForRow(1, 0));
        auto* first = qobject_cast<wallet::NACustomCell*>(wheel->viewForRow(0, 0));
        QVERIFY(second->isHighlighted());
        QVERIFY(!first->isHighlighted());
        // The lit row stands in the band across the wheel's middle, the one mark it draws.
        QVERIFY(qAbs(second->mapTo(list->viewport(), second->rect().center()).y() -
                     list->viewport()->height() / 2) <= 1);
        QVERIFY(list->viewport()->rect().contains(first->mapTo(list->viewport(), QPoint(0, 0))));
        h.f.tap(sheet->doneButton());
        QCOMPARE(text("banT"), QStringLiteral("中国建设银行(尾号5678)"));
        QCOMPARE(screen->selectIndex(), 1);
    }

    // The card picker stands on the window's bottom edge, as every picker does: no dimmed strip
    // of the screen shows below it.
    void thePickerStandsOnTheBottomEdge() {
        open();
        h.tap(screen, "selectBank");
        auto* sheet = h.f.window->findChild<ui::ZHPickView*>(QStringLiteral("pickview"));
        QVERIFY(sheet);
        testsupport::ScreenFixture::advance(ui::ZHPickView::kAnimationMs + 50);
        QCOMPARE(sheet->geometry().bottom() + 1, h.f.window->height());
        const QImage drawn = testsupport::drawn::picture(h.f.window);
        // Left of the rows' icons the wheel's white runs down to the last line.
        for (int y = drawn.height() - 60; y < drawn.height(); ++y) {
            QVERIFY2(testsupport::drawn::near(drawn.pixelColor(5, y), Qt::white, 8),
                     qPrintable(
                         QStringLiteral("line %1: %2").arg(y).arg(drawn.pixelColor(5, y).name())));
        }
    }

    void checks_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("card");  // -1: none chosen
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("message");  // empty: the pop-up opens
        QTest::newRow("all empty") << "" << -1 << ""
                                   << "请输入提现金额";
        QTest::newRow("no card") << "300" << -1 << "支行"
                                 << "请选择银行";
        QTest::newRow("199.99") << "199.99" << 0 << ""
                                << "提现金额不能低于200元。";
        QTest::newRow("no branch") << "200" << 1 << ""
                                   << "请输入银行开户行";
        QTest::newRow("200 passes") << "200" << 1 << "支行"
                                    << "";
    }
    void checks() {
        QFETCH(QString, amount);
        QFETCH(int, card);
        QFETCH(QString, branch);
        QFETCH(QString, message);
        open();
        h.type(screen, "tixianT", amount);
        if (card >= 0) {
            pickCard(card);
        }
        h.type(screen, "bankKai", branch);
        h.tap(screen, "comfirBtn");
        auto* pop = h.f.window->findChild<wallet::LMPopInputPasswordView*>();
        if (message.isEmpty()) {
            QVERIFY(pop && pop->isVisible());
            QVERIFY(!h.f.topAlert());
        } else {
            QVERIFY(!pop);
            QCOMPARE(h.f.answerAlertWithKey(Qt::Key_Return), message);
        }
        h.f.settleRequests();
        QCOMPARE(h.f.server->requestCount(kCheck), 0);
    }

    // The three requests, the result page, the balance lowered; "返回" goes to the screen above
    // the root.
    void withdraws() {
        open();
        h.type(screen, "tixianT", "1234.5");
        pickCard(0);
        h.tap(screen, "comfirBtn");
        givePassword("123456");
        QTRY_COMPARE(h.top(), QStringLiteral("MoneyResultViewController"));
        QCOMPARE(h.f.server->lastRequest(kCheck).queryValue("passwd"),
                 wallettest::Harness::md5("123456"));
        QCOMPARE(h.f.server->requestCount(kBind), 1);
        const sandbox::RecordedRequest sent = h.f.server->lastRequest(kApply);
        QCOMPARE(sent.queryValue("money"), QStringLiteral("123450"));
        QCOMPARE(sent.queryValue("bid"), QStringLiteral("101"));
        QCOMPARE(sent.queryValue("bankaddress"), QStringLiteral("招商银行北京朝阳支行"));
        auto* result = qobject_cast<wallet::MoneyResultViewController*>(h.nav->topViewController());
        QVERIFY(result);
        QVERIFY(result->tipStr().startsWith(
            "恭喜您，您的提现申请提交成功，我们将在三个工作日内处理，如需帮助请联系"));
        QVERIFY(h.f.showsText(result->tipStr()));
        QVERIFY(h.f.overlaysClear());
        QCOMPARE(h.f.demo->accounts().user(h.userId).value("money").toDouble(), 0.06);
        result->backPage();
        QTRY_COMPARE(h.top(), QStringLiteral("Centre"));
        QStringList pages;
        for (const auto& record : kits::analytics::Analytics::shared().records()) {
            pages << record.kind + ":" + record.name;
        }
        QVERIFY(pages.contains("pageBegin:WithDrawalsView"));
        QVERIFY(pages.contains("pageEnd:WithDrawalsView"));
        QVERIFY(pages.contains("pageBegin:WithDrawalsSuccessView"));
        QVERIFY(pages.contains("pageEnd:WithDrawalsSuccessView"));
    }

    // A screen pushed or presented over the withdrawal while its password pop-up is up (a
    // notification's 查看) takes the pop-up away as its 取消: the Return meant for the new screen
    // sends nothing. Back on the withdrawal, 提现 asks again and goes out once.
    void aScreenOverThePasswordPopUpCancelsIt_data() {
        QTest::addColumn<bool>("presented");
        QTest::newRow("pushed") << false;
        QTest::newRow("presented") << true;
    }
    void aScreenOverThePasswordPopUpCancelsIt() {
        QFETCH(bool, presented);
        open();
        h.type(screen, "tixianT", "200");
        pickCard(0);
        h.tap(screen, "comfirBtn");
        testsupport::ScreenFixture::advance(wallet::LMPopInputPasswordView::kFadeMs + 50);
        QPointer<wallet::LMPopInputPasswordView> pop =
            h.f.window->findChild<wallet::LMPopInputPasswordView*>();
        QVERIFY(pop);
        h.f.typeKeys(QStringLiteral("123456"));
        QVERIFY(pop->ensureButton()->isEnabled());

        auto* over = new platform::ViewController;
        over->setObjectName(QStringLiteral("Over"));
        if (presented) {
            QVERIFY(screen->presentViewController(over, true));
        } else {
            QVERIFY(ui::ScreenPush::push(screen, over));
        }
        QTRY_VERIFY(over->appearance() == platform::ViewController::Appearance::Appeared);
        QTRY_VERIFY(h.f.overlaysClear());
        QVERIFY(!pop || !pop->isVisible());
        QVERIFY(!h.f.showsText(QStringLiteral("请输入支付密码")));
        h.f.press(Qt::Key_Return);
        h.f.settleRequests();
        QCOMPARE(h.f.server->requestCount(kCheck), 0);
        QCOMPARE(h.f.server->requestCount(kApply), 0);
        QCOMPARE(h.f.demo->accounts().user(h.userId).value("money").toDouble(), 1234.56);

        if (presented) {
            over->dismissViewController(false);
        } else {
            h.nav->popViewController(false);
        }
        QTRY_VERIFY(screen->appearance() == platform::ViewController::Appearance::Appeared);
        h.tap(screen, "comfirBtn");
        givePassword("123456");
        QTRY_COMPARE(h.top(), QStringLiteral("MoneyResultViewController"));
        QCOMPARE(h.f.server->requestCount(kApply), 1);
        QCOMPARE(h.f.server->lastRequest(kApply).queryValue("money"), QStringLiteral("20000"));
    }

    // While the password pop-up is up, nothing behind it takes a key or a click; a confirmation
    // sends the amount, card and branch taken at "提现", and one attempt sends one withdrawal
    // however many pop-ups confirm it.
    void oneConfirmationSendsOneWithdrawal() {
        open();
        h.type(screen, "tixianT", "1234.5");
        pickCard(0);
        auto* withdraw = screen->findChild<QPushButton*>("comfirBtn");
        h.f.click(withdraw);
        testsupport::ScreenFixture::advance(400);  // the pop-up has faded in
        const auto pops = [this] {
            int shown = 0;
            for (auto* pop : h.f.window->findChildren<wallet::LMPopInputPasswordView*>()) {
                shown += pop->isVisible() ? 1 : 0;
            }
            return shown;
        };
        QCOMPARE(pops(), 1);
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Return}) {
            h.f.press(key);
        }
        h.f.click(withdraw);
        h.f.click(screen->findChild<QLineEdit*>("tixianT"));
        h.f.typeKeys(QStringLiteral("1"));
        QCOMPARE(pops(), 1);
        QCOMPARE(text("tixianT"), QStringLiteral("1234.5"));

        // A second pop-up all the same (opened by the code), and the field changed behind both.
        QPointer<wallet::LMPopInputPasswordView> first =
            h.f.window->findChild<wallet::LMPopInputPasswordView*>();
        screen->tixian();
        testsupport::ScreenFixture::advance(400);
        QCOMPARE(pops(), 2);
        screen->findChild<QLineEdit*>("tixianT")->setText(QStringLiteral("1"));
        wallet::LMPopInputPasswordView* second = nullptr;
        for (auto* pop : h.f.window->findChildren<wallet::LMPopInputPasswordView*>()) {
            second = pop != first && pop->isVisible() ? pop : second;
        }
        QVERIFY(second);
        QCOMPARE(h.f.focused(), second->textFiled());
        h.f.typeKeys(QStringLiteral("123456"));
        h.f.click(second->ensureButton());
        QTRY_COMPARE(h.top(), QStringLiteral("MoneyResultViewController"));
        h.f.settleRequests();
        // The result page covers the withdrawal: the first pop-up went with it, as a 取消.
        QVERIFY(!first || !first->isVisible());
        h.f.typeKeys(QStringLiteral("123456"));
        h.f.press(Qt::Key_Return);
        h.f.settleRequests();
        QCOMPARE(h.f.server->requestCount(kApply), 1);
        QCOMPARE(h.f.server->lastRequest(kApply).queryValue("money"), QStringLiteral("123450"));
        QCOMPARE(h.f.demo->accounts().user(h.userId).value("money").toDouble(), 0.06);
    }

    // A refusal stops the chain where it happens.
    void chainStops_data() {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("failing");  // the path scripted to refuse, empty for none
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("binds");
        QTest::addColumn<int>("applies");
        QTest::newRow("wrong password") << "654321"
                                        << ""
                                        << "支付密码错误" << 0 << 0;
        QTest::newRow("provider refuses") << "123456" << kBind << "开户信息有误" << 1 << 0;
        QTest::newRow("over the balance") << "123456" << kApply << "可提现余额不足" << 1 << 1;
    }
    void chainStops() {
        QFETCH(QString, digits);
        QFETCH(QString, failing);
        QFETCH(QString, message);
        QFETCH(int, binds);
        QFETCH(int, applies);
        if (failing == kBind) {
            h.f.server->replyEnvelope(kBind, 1, QJsonValue(), message);
        }
        if (failing == kApply) {
            h.f.demo->accounts().setUserField(h.userId, "money", 300);
        }
        open();
        h.type(screen, "tixianT", failing == kApply ? "300.01" : "500");
        pickCard(0);
        h.tap(screen, "comfirBtn");
        givePassword(digits);
        QTRY_VERIFY(h.f.topAlert());
        QCOMPARE(h.f.answerAlert(), message);
        h.f.settleRequests();
        QCOMPARE(h.f.server->requestCount(kBind), binds);
        QCOMPARE(h.f.server->requestCount(kApply), applies);
        QCOMPARE(h.top(), QStringLiteral("WithdrawalsViewController"));
        QVERIFY(h.f.overlaysClear());
        QCOMPARE(text("tixianT"), failing == kApply ? QStringLiteral("300.01") : "500");
    }

    // The withdrawal went out and its answer never came readable: it may have been made. The
    // alert points to 交易明细 instead of inviting a retry, the figures and the wallet are read
    // again at once, and "提现" takes nothing until that re-read has ended and shows; one press
    // sent one withdrawal.
    void lostAnswerPointsToTheAccountFlow_data() {
        QTest::addColumn<QString>("reply");  // what reaches the app after the service acted
        QTest::newRow("502") << "502";
        QTest::newRow("connection closed") << "drop";
        QTest::newRow("a page, not the envelope") << "html";
        QTest::newRow("an object without a code") << "no code";
    }
    void lostAnswerPointsToTheAccountFlow() {
        QFETCH(QString, reply);
        open();
        const QString mybind = QStringLiteral("/wallet/mybind");
        const QString mywallet = QStringLiteral("/wallet/mywallet");
        h.f.server->spoilNextReply(kApply, [reply](const sandbox::Response&) {
            if (reply == QLatin1String("drop")) {
                return sandbox::Response::drop();
            }
            if (reply == QLatin1String("no code")) {
                return sandbox::Response::json(QJsonObject{{"data", QJsonObject()}});
            }
            return sandbox::Response::raw("<html>Bad Gateway</html>", "text/html",
                                          reply == QLatin1String("502") ? 502 : 200);
        });
        // The re-read waits until the test lets it answer.
        h.f.server->holdReplies(mybind);
        h.type(screen, "tixianT", "500");
        pickCard(0);
        h.tap(screen, "comfirBtn");
        givePassword("123456");
        QTRY_VERIFY(h.f.topAlert());
        const QString shown = h.f.topAlert()->message();
        QCOMPARE(shown, WithdrawalsViewController::kUnknownText);
        QVERIFY(shown.contains(QStringLiteral("交易明细")));
        QVERIFY(!shown.contains(core::kNetworkErrorText));
        QTRY_COMPARE(h.f.server->heldCount(mybind), 1);
        QTRY_COMPARE(h.f.server->requestCount(mywallet), 1);
        QCOMPARE(h.f.answerAlertWithKey(Qt::Key_Return), WithdrawalsViewController::kUnknownText);

        // Until the figures are back, "提现" asks for no password and sends nothing.
        h.f.click(screen->findChild<QPushButton*>("comfirBtn"));
        screen->tixian();
        testsupport::ScreenFixture::advance(400);
        QVERIFY(!h.f.window->findChild<wallet::LMPopInputPasswordView*>());
        QVERIFY(!h.f.topAlert());
        QCOMPARE(h.f.server->requestCount(kCheck), 1);

        h.f.server->holdReplies(mybind, false);
        QVERIFY(h.f.server->releaseHeld(mybind));
        // The withdrawal was made: the figures say so, and the fields are kept.
        QTRY_COMPARE(screen->findChild<QLabel*>("yueT")->text(), QStringLiteral("734.56"));
        QCOMPARE(screen->findChild<QLabel*>("leijiT")->text(), QStringLiteral("500.00"));
        QTRY_VERIFY(h.f.overlaysClear());
        QCOMPARE(text("tixianT"), QStringLiteral("500"));
        QCOMPARE(text("banT"), QStringLiteral("招商银行(尾号1234)"));
        QCOMPARE(h.f.server->requestCount(kApply), 1);
        QCOMPARE(h.f.demo->accounts().user(h.userId).value("money").toDouble(), 734.56);
        QCOMPARE(h.top(), QStringLiteral("WithdrawalsViewController"));

        // The figures have told the outcome: "提现" takes a new withdrawal as any other, with
        // no question whether the last one was made.
        h.tap(screen, "comfirBtn");
        QTRY_VERIFY(h.f.window->findChild<wallet::LMPopInputPasswordView*>());
        givePassword("123456");
        QTRY_COMPARE(h.f.server->requestCount(kApply), 2);
        QTRY_COMPARE(h.top(), QStringLiteral("MoneyResultViewController"));
        QVERIFY(!h.f.topAlert());
    }

    // When the figures cannot be read either, the outcome stays unknown: the next withdrawal is
    // sent only once the person has confirmed it may be a second one.
    void anUncheckedWithdrawalIsAskedBeforeItIsSentAgain() {
        open();
        h.f.server->spoilNextReply(
            kApply, [](const sandbox::Response&) { return sandbox::Response::drop(); });
        h.f.server->spoilNextReply(QStringLiteral("/wallet/mybind"), [](const sandbox::Response&) {
            return sandbox::Response::raw("<html>Bad Gateway</html>", "text/html", 502);
        });
        h.type(screen, "tixianT", "500");
        pickCard(0);
        h.tap(screen, "comfirBtn");
        givePassword("123456");
        QTRY_VERIFY(h.f.topAlert());
        QCOMPARE(h.f.answerAlertWithKey(Qt::Key_Return), WithdrawalsViewController::kUnknownText);
        QTRY_VERIFY(h.f.topAlert());
        QVERIFY(h.f.answerAlertWithKey(Qt::Key_Return).startsWith(ui::FormRequest::kUncheckedLead));
        QTRY_VERIFY(h.f.overlaysClear());

        h.tap(screen, "comfirBtn");
        QTRY_VERIFY(h.f.window->findChild<wallet::LMPopInputPasswordView*>());
        givePassword("123456");
        QTRY_VERIFY(h.f.topAlert());
        QVERIFY(h.f.topAlert()->message().contains(QStringLiteral("可能已经提交")));
        QCOMPARE(h.f.server->requestCount(kApply), 1);
        h.f.answerAlert(QStringLiteral("确定"));
        QTRY_COMPARE(h.f.server->requestCount(kApply), 2);
        QTRY_COMPARE(h.top(), QStringLiteral("MoneyResultViewController"));
    }

    // Nothing reached the service: the network text stays, nothing is read again.
    void unsentWithdrawalKeepsTheNetworkText() {
        open();
        // The network goes away between the provider's step and the withdrawal.
        QUrl nowhere;
        {
            sandbox::Server gone;
            QVERIFY(gone.start());
            nowhere = gone.baseUrl();
        }  // nothing listens on that port any more
        h.f.server->spoilNextReply(kBind, [nowhere](const sandbox::Response& response) {
            core::Session::shared().apiBaseURL = nowhere;
            return response;
        });
        h.type(screen, "tixianT", "500");
        pickCard(0);
        h.tap(screen, "comfirBtn");
        givePassword("123456");
        QTRY_VERIFY(h.f.topAlert());
        QCOMPARE(h.f.answerAlert(), core::kNetworkErrorText);
        h.f.settleRequests();
        QCOMPARE(h.f.server->requestCount(kApply), 0);
        QCOMPARE(h.f.server->requestCount("/wallet/mybind"), 1);
        QCOMPARE(h.f.server->requestCount("/wallet/mywallet"), 0);
        QCOMPARE(h.f.demo->accounts().user(h.userId).value("money").toDouble(), 1234.56);
        QCOMPARE(text("tixianT"), QStringLiteral("500"));
        QVERIFY(h.f.overlaysClear());
    }

    // Without a card nothing can be chosen and nothing is sent.
    void noCards() {
        h.wallet->setCards(h.userId, QJsonArray());
        open();
        h.tap(screen, "selectBank");
        QVERIFY(!h.f.window->findChild<ui::ZHPickView*>(QStringLiteral("pickview")));
        QVERIFY(h.f.topAlert());
        h.f.answerAlert();
        h.type(screen, "tixianT", "300");
        h.type(screen, "bankKai", "支行");
        h.tap(screen, "comfirBtn");
        QCOMPARE(h.f.answerAlert(), QStringLiteral("请选择银行"));
        QVERIFY(!h.f.window->findChild<wallet::LMPopInputPasswordView*>());
    }
};

BROKER_TEST_MAIN(TestWithdrawals)
#include "tst_withdrawals.moc"
