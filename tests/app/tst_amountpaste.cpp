// Amounts and counts pasted into every such field of the screens, as a person pastes them (the
// clipboard and Ctrl+V through the window): a comma or a blank is left out only where it
// separates thousands ("1,234.5", "12 345"); any other comma ("1 000,50", "50,5", "0,68") may be
// a decimal comma, and any other blank, tab or line break may part two numbers ("200 50", two
// cells of a sheet), so the paste is refused whole with the field's hint and the field keeps what
// it had: no amount goes out ten to a thousand times what was meant. A leading "¥" is left out
// only before an amount in yuan; a field of 万, a rate or an area refuses it, and a number longer
// than the field's limit is refused whole.
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <functional>

#include "account/AccountTestSupport.h"
#include "account/SignedInConsultant.h"
#include "activities/AddActivityViewController.h"
#include "app/AppScenes.h"
#include "core/JsonText.h"
#include "orders/OrderEditViewController.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoModules.h"
#include "support/TestEnvironment.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/ZHPickView.h"
#include "valuation/noneRoomCerViewController.h"
#include "wallet/WithdrawalsViewController.h"

namespace {

const QString kDecimalHint = QStringLiteral("只能输入数字和一个小数点");
const QString kNumberHint = QStringLiteral("只能输入数字");

// The "data" of a reply of the demo service.
QJsonValue fetch(const QString& path, const QVariantMap& params = {}) {
    QObject receiver;
    QJsonValue data;
    bool done = false;
    core::Global::getData(
        path, params, &receiver,
        [&](const QJsonValue& reply) {
            data = reply;
            done = true;
        },
        [&](const QString&) { done = true; });
    [&] { QTRY_VERIFY(done); }();
    return data;
}

// The first product of the demo catalogue, with its detail.
QJsonObject firstProduct() {
    const QJsonArray list =
        fetch(QStringLiteral("/product2/list")).toObject().value(QStringLiteral("list")).toArray();
    const QString number = core::jsonText(list.first().toObject(), "productnum");
    return fetch(QStringLiteral("/product2/detail"), {{QStringLiteral("productnum"), number}})
        .toObject();
}

platform::ViewController* orderEdit() {
    const QJsonArray orders =
        fetch(QStringLiteral("/order2/list")).toObject().value(QStringLiteral("list")).toArray();
    const QJsonObject order =
        fetch(QStringLiteral("/order2/detail"),
              {{QStringLiteral("orderid"), core::jsonText(orders.first().toObject(), "orderid")}})
            .toObject();
    auto* edit = new orders::OrderEditViewController;
    edit->setProductInfo(
        fetch(QStringLiteral("/product2/detail"),
              {{QStringLiteral("productnum"), core::jsonText(order, "productnum")}})
            .toObject());
    edit->setOrderInfo(order);
    return edit;
}

}  // namespace

class TestAmountPaste : public QObject {
    Q_OBJECT

    accounttest::Fixture f;
    platform::NavigationController* nav = nullptr;
    QString m_openKind;
    QPointer<platform::ViewController> m_screen;

    // An amount or a count field of the screens: the screen that has it, its name, what a person
    // does to have it shown (a choice that brings its row), whether it holds a whole count,
    // whether it holds yuan (not 万, a rate or an area) and its length limit (0: none of its own).
    struct Kind {
        std::function<platform::ViewController*()> make;
        QString field;
        std::function<void(accounttest::Fixture&, platform::ViewController*)> reveal = {};
        bool count = false;
        bool yuan = false;
        int limit = 0;
    };

    // Takes the row the picker sheet up now offers after turning it down rows, as a person does
    // with the keys.
    static void pickWithKeys(accounttest::Fixture& f, int down) {
        QTRY_VERIFY(f.window->findChild<ui::ZHPickView*>(QStringLiteral("pickview")));
        for (int i = 0; i < down; ++i) {
            f.press(Qt::Key_Down);
        }
        f.press(Qt::Key_Return);
    }

    static QMap<QString, Kind> kinds() {
        return {
            {"withdrawal amount",
             {.make = [] { return new wallet::WithdrawalsViewController; },
              .field = "tixianT",
              .yuan = true}},
            {"quick application amount",
             {.make = [] { return ui::routes::quickApplyProduct(firstProduct()); },
              .field = "moneyNum",
              .limit = 12}},
            {"calculator amount",
             {[] { return ui::routes::productInfo(firstProduct()); }, "moneyD", {}}},
            {"calculator rate",
             {[] { return ui::routes::productInfo(firstProduct()); }, "cpD", {}}},
            {"calculator fee",
             {[] { return ui::routes::productInfo(firstProduct()); }, "serviceD", {}}},
            {"order amount", {orderEdit, "moneyD", {}}},
            {"order rate or fee", {orderEdit, "cpD|serviceD", {}}},
            {"declaration amount",
             {.make = [] { return ui::routes::declaration(); }, .field = "moneyD", .limit = 12}},
            {"declaration rate",
             {.make = [] { return ui::routes::declaration(); },
              .field = "serverT",
              .reveal =
                  [](accounttest::Fixture& f, platform::ViewController* screen) {
                      // 房产抵押 一押, the first type, asks for the deal rate.
                      f.click(screen->findChild<QWidget*>(QStringLiteral("typeS")));
                      pickWithKeys(f, 0);
                  },
              .limit = 8}},
            {"activity fee (AA)",
             {.make = [] { return new activities::AddActivityViewController; },
              .field = "moneyField",
              .reveal =
                  [](accounttest::Fixture& f, platform::ViewController* screen) {
                      f.click(screen->findChild<QWidget*>(QStringLiteral("tap117")));
                      pickWithKeys(f, 1);  // AA制
                  },
              .yuan = true}},
            {"floor area",
             {[] { return new valuation::noneRoomCerViewController; }, "floorageTextField", {}}},
            {"transfer amount",
             {.make = [] { return ui::routes::addShuai(); }, .field = "money", .limit = 12}},
            {"customer turnover", {[] { return ui::routes::addShuai(); }, "liushui", {}}},
            {"activity people limit",
             {.make = [] { return new activities::AddActivityViewController; },
              .field = "peopleNum",
              .count = true,
              .limit = 6}},
            {"quick application term",
             {.make = [] { return ui::routes::quickApply(); },
              .field = "dateNum",
              .count = true,
              .limit = 4}},
        };
    }

    // The kind's field on its screen, pushed as its opener does (one screen for the rows of a
    // kind).
    platform::TextField* field(const QString& kind) {
        const Kind k = kinds().value(kind);
        if (m_openKind != kind || !m_screen) {
            if (m_screen) {
                nav->popToRootViewController(false);
            }
            m_screen = k.make();
            if (!m_screen) {
                return nullptr;
            }
            ui::ScreenPush::Style style;
            style.animated = false;
            [&] { QVERIFY(ui::ScreenPush::push(nav, m_screen, style)); }();
            f.settleRequests();
            [&] { QTRY_VERIFY(f.overlaysClear()); }();
            if (k.reveal) {
                k.reveal(f, m_screen);
            }
            m_openKind = kind;
        }
        // The first of the names that is shown (a product asks for a rate or for a fee).
        for (const QString& name : k.field.split(u'|')) {
            auto* found = m_screen->findChild<platform::TextField*>(name);
            if (found && found->isVisible()) {
                return found;
            }
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        app::AppScenes::registerScenes();
        f.addModules = [](sandbox::DemoService& demo) { sandbox::addDemoModules(demo); };
        f.setUp();
        accounttest::signIn(f, sandbox::DemoAccounts::kDemoMobile);
        f.dismissAlerts();  // a notice of the secret store, where none answers
        auto* root = new platform::ViewController;
        root->setObjectName(QStringLiteral("Root"));
        nav = new platform::NavigationController(root);
        QVERIFY(f.root->presentViewController(nav, false));
    }
    void cleanupTestCase() { f.tearDown(); }

    void pastedIntoEveryAmountOrCount_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("before");  // what the field holds before the paste
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("held");  // what it holds after
        QTest::addColumn<QString>("hint");
        const QList<std::pair<QString, QString>> amounts{{"1,234.5", "1234.5"},
                                                         {"12,345", "12345"},
                                                         {"¥1,234.5", "1234.5"},
                                                         {"8.5", "8.5"},
                                                         {"1 234.5", "1234.5"},
                                                         {"12 345", "12345"},
                                                         {" 500 ", "500"},
                                                         {"500\r\n", "500"},
                                                         {"¥ 1 234", "1234"},
                                                         {"¥500,000", "500000"},
                                                         {"￥12.5", "12.5"},
                                                         {QStringLiteral("1\u00A0234.5"), "1234.5"},
                                                         {QStringLiteral("1\u2009234"), "1234"}};
        const QStringList notAmounts{"1 000,50", "50,5",    "0,68",      "1.000,5",   "1,00",
                                     ",5",       "5,",      "-8.5",      "200 50",    "12 3.5",
                                     "200\t50",  "200\n50", "1 234,567", "1,234 567", "1  234"};
        const QList<std::pair<QString, QString>> counts{
            {"12", "12"}, {"1,234", "1234"}, {"1 234", "1234"}, {" 50 ", "50"}, {"36\n", "36"}};
        const QStringList notCounts{"200 50", "12 3", "200\t50", "200\n50", "1 234,567",
                                    "1,00",   "0,68", "-5",      "1.5",     "12个月"};
        const QMap<QString, Kind> all = kinds();
        for (auto k = all.cbegin(); k != all.cend(); ++k) {
            const QString& kind = k.key();
            for (const auto& [pasted, held] : k->count ? counts : amounts) {
                // "¥" is no part of an amount in 万, a rate or an area: "¥500,000" in 万 would
                // be 50 亿元.
                if (!k->yuan && pasted.contains(QRegularExpression(QStringLiteral("[¥￥]")))) {
                    QTest::addRow("%s: %s", qPrintable(kind), qPrintable(pasted))
                        << kind << QStringLiteral("12") << pasted << QStringLiteral("12")
                        << kDecimalHint;
                    continue;
                }
                QTest::addRow("%s: %s", qPrintable(kind), qPrintable(pasted))
                    << kind << QString() << pasted << held << QString();
            }
            // As many digits as the limit are taken; a longer number (thirty digits a double
            // cannot carry) is refused whole.
            if (k->limit > 0) {
                const QString fits(k->limit, u'9');
                QTest::addRow("%s: %d digits", qPrintable(kind), k->limit)
                    << kind << QString() << fits << fits << QString();
                QTest::addRow("%s: %d digits", qPrintable(kind), k->limit + 1)
                    << kind << QString() << fits + u'9' << QString()
                    << QStringLiteral("最多输入%1位").arg(k->limit);
                QTest::addRow("%s: 30 digits", qPrintable(kind))
                    << kind << QStringLiteral("12")
                    << QStringLiteral("123456789012345678901234567890") << QStringLiteral("12")
                    << QStringLiteral("最多输入%1位").arg(k->limit);
            }
            for (const QString& pasted : k->count ? notCounts : notAmounts) {
                QTest::addRow("%s: %s", qPrintable(kind), qPrintable(pasted))
                    << kind << QStringLiteral("12") << pasted << QStringLiteral("12")
                    << (k->count ? kNumberHint : kDecimalHint);
            }
        }
    }
    void pastedIntoEveryAmountOrCount() {
        QFETCH(QString, kind);
        QFETCH(QString, before);
        QFETCH(QString, pasted);
        QFETCH(QString, held);
        QFETCH(QString, hint);
        platform::TextField* amount = field(kind);
        QVERIFY2(amount, qPrintable(kind + QStringLiteral(": no field shown")));
        f.type(amount, before);
        QCOMPARE(f.focused(), amount);
        QGuiApplication::clipboard()->setText(pasted);
        f.press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(amount->text(), held);
        QCOMPARE(amount->shownHint(), hint);
    }
};

BROKER_TEST_MAIN(TestAmountPaste)
#include "tst_amountpaste.moc"
