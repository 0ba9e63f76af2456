/*
 * Opens the transaction detail page from hand-made JSON and checks its layout, its handling of odd
 * data and its page records. A case passes an object with "top", "content" and "bottom" to the
 * route, which builds the page without any request, and the page is pushed on the harness's stack.
 * The checks then read the page's rows and labels directly, with positions worked out from the
 * screen width taken in init.
 */
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include "kits/analytics/Analytics.h"
#include "platform/AttributedLabel.h"
#include "platform/Device.h"
#include "platform/PlainLabel.h"
#include "support/TestEnvironment.h"
#include "ui/Routes.h"
#include "wallet/ItemTrading.h"
#include "wallet/TradingInfoViewController.h"
#include "wallet/WalletScenes.h"
#include "wallet/WalletTestSupport.h"

using wallet::ItemTrading;
using wallet::TradingInfoViewController;

namespace {

QJsonObject pair(const QString& key, const QString& value) {
    return QJsonObject{{"key", key}, {"value", value}};
}

// The number in each key and value lets a case tell which entry a row shows: entries(2) gives "键0"
// and "键1". A count of 0 gives an empty array.
QJsonArray entries(int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        list.append(pair(QStringLiteral("键%1").arg(i), QStringLiteral("值%1").arg(i)));
    }
    return list;
}

}  // namespace

class TestTradingInfo : public QObject {
    Q_OBJECT

private:
    wallettest::Harness h;
    // Points at the page opened last. It doesn't own the page and becomes null when the page is
    // destroyed.
    QPointer<TradingInfoViewController> screen;
    int w = 0;

    void open(const QJsonObject& info) {
        // The page comes from the route, as it would for an opener, which is why the scenes are
        // registered before the first case.
        screen = qobject_cast<TradingInfoViewController*>(ui::routes::tradingInfo(info));
        QVERIFY(screen);
        screen->setTitle(QStringLiteral("交易明细"));
        h.nav->pushViewController(screen, false);
    }

private Q_SLOTS:
    void initTestCase() { wallet::registerScenes(); }
    void init() {
        h.setUp();
        // Read after the harness is set up and before a page opens, since the expected widths and
        // right-hand positions all derive from it.
        w = platform::Device::screenSize().width();
    }
    void cleanup() { h.tearDown(); }

    // One row per entry, 50 apart and 51 high; the flags mark the column's ends, a single
    // entry being the end; the lines run the full width only at the ends.
    void rows_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("flags");
        QTest::newRow("three") << 3 << QStringList{"start", "", "end"};
        QTest::newRow("one") << 1 << QStringList{"end"};
        QTest::newRow("two") << 2 << QStringList{"start", "end"};
        QTest::newRow("five") << 5 << QStringList{"start", "", "", "", "end"};
        QTest::newRow("none") << 0 << QStringList{};
    }
    void rows() {
        QFETCH(int, count);
        QFETCH(QStringList, flags);
        open(QJsonObject{{"top", pair("收入金额", "+600.00")},
                         {"content", entries(count)},
                         {"bottom", pair("说明", "返佣")}});
        const QList<ItemTrading*> rows = screen->rows();
        QCOMPARE(rows.size(), count);
        for (int i = 0; i < count; ++i) {
            ItemTrading* row = rows.at(i);
            // Rows are one point taller than their pitch, so neighbours overlap by a point: row 0
            // covers y 0 to 50 and row 1 starts at 50. The lower line of one and the upper line of
            // the next share that point.
            QCOMPARE(row->geometry(), QRect(0, 50 * i, w, 51));
            QCOMPARE(row->flag(), flags.at(i));
            QCOMPARE(row->titleLabel->text(), QStringLiteral("键%1").arg(i));
            QCOMPARE(row->contentLabel->text(), QStringLiteral("值%1").arg(i));
            QCOMPARE(row->titleLabel->geometry(), QRect(15, 15, 120, 21));
            QCOMPARE(row->contentLabel->geometry(), QRect(w - 170, 15, 150, 21));
            QVERIFY(row->contentLabel->alignment() & Qt::AlignRight);
            // Only "start" widens the upper line and only "end" the lower one. A single row is
            // flagged "end", so its upper line still begins at 15.
            const int upX = flags.at(i) == "start" ? 0 : 15;
            const int downX = flags.at(i) == "end" ? 0 : 15;
            QCOMPARE(row->lineUp->geometry(), QRect(upX, 0, w - upX, 1));
            QCOMPARE(row->lineDown->geometry(), QRect(downX, 50, w - downX, 1));
            QVERIFY(row->isVisible());
        }
        QCOMPARE(screen->topKey->text(), QStringLiteral("收入金额"));
        QCOMPARE(screen->topValue->text(), QStringLiteral("+600.00"));
        // The bottom block starts 8 points under the last row's pitch.
        QCOMPARE(screen->bottomBlock->y(), screen->rowColumn->y() + 50 * count + 8);
        QVERIFY(screen->bottomBlock->isVisible());
        // Every row lies inside the column that holds it.
        for (ItemTrading* row : rows) {
            // Because of the extra point, three rows need a column 151 high. One of 150 would cut
            // off the last lower line.
            QVERIFY(screen->rowColumn->rect().contains(row->geometry()));
        }
    }

    // The bottom block hides only for an empty key; a missing bottom shows with empty texts.
    void bottomShown_data() {
        QTest::addColumn<QJsonValue>("bottom");  // undefined: no "bottom" at all
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("key");
        QTest::newRow("empty key") << QJsonValue(pair("", "不显示")) << false << "";
        QTest::newRow("key") << QJsonValue(pair("说明", "显示")) << true << "说明";
        QTest::newRow("missing bottom") << QJsonValue(QJsonValue::Undefined) << true << "";
        // A bottom that is plain text has no key to read, so it behaves like a missing one: shown,
        // with empty texts.
        QTest::newRow("bottom not an object") << QJsonValue("说明") << true << "";
        // The number 0 is read as the text "0", which isn't empty, so the block stays.
        QTest::newRow("number key")
            << QJsonValue(QJsonObject{{"key", 0}, {"value", "x"}}) << true << "0";
    }
    void bottomShown() {
        QFETCH(QJsonValue, bottom);
        QFETCH(bool, shown);
        QFETCH(QString, key);
        QJsonObject info{{"top", pair("支出金额", "-1.00")}, {"content", entries(2)}};
        // Undefined stands for leaving the key out altogether, which differs from a bottom whose
        // key is empty: the first shows the block, the second hides it.
        if (!bottom.isUndefined()) {
            info.insert("bottom", bottom);
        }
        open(info);
        QCOMPARE(screen->bottomBlock->isVisible(), shown);
        if (shown) {
            QCOMPARE(screen->bottomKey->text(), key);
            QVERIFY(screen->bottomValue);
        }
    }

    // A long value wraps with 5-point spacing; the block grows by exactly the label's height
    // and its line stays one point above the bottom edge.
    void bottomGrows() {
        const QString shortText = QStringLiteral("短说明");
        const QString longText = QStringLiteral("订单放款后按产品返佣比例计算的返佣。").repeated(8);
        open(QJsonObject{{"content", entries(3)}, {"bottom", pair("说明", shortText)}});
        // Heights are copied into plain ints because this page is popped and the pointer moved to
        // a second one before they are compared.
        const int shortLabel = screen->bottomValue->height();
        const int shortBlock = screen->bottomBlock->height();
        QCOMPARE(screen->bottomValue->lineSpacing(), 5.0);
        QCOMPARE(screen->bottomValue->numberOfLines(), 0);
        // The 84 points are the 65 above the label and 19 below it. A label 100 high gives a block
        // of 184, with the line at 183.
        QCOMPARE(shortBlock, shortLabel + 84);
        h.nav->popViewController(false);

        open(QJsonObject{{"content", entries(3)}, {"bottom", pair("说明", longText)}});
        const int longLabel = screen->bottomValue->height();
        // Makes sure that the long text wraps over several lines; without that the growth checks
        // below would prove little.
        QVERIFY(longLabel > shortLabel * 3);
        QCOMPARE(screen->bottomValue->geometry(), QRect(15, 65, w - 30, longLabel));
        QCOMPARE(screen->bottomValue->heightForWidth(w - 30), longLabel);
        QCOMPARE(screen->bottomBlock->height() - shortBlock, longLabel - shortLabel);
        QCOMPARE(screen->bottomLine->geometry().top(), longLabel + 83);
        QCOMPARE(screen->bottomLine->height(), 1);
        QCOMPARE(screen->bottomLine->y(), screen->bottomBlock->height() - 1);
        QCOMPARE(screen->bottomValue->text(), longText);
    }

    // Content of the wrong shape adds no rows and never fails; missing keys read empty.
    void oddShapes_data() {
        QTest::addColumn<QJsonObject>("info");
        QTest::addColumn<int>("rows");
        QTest::newRow("content an object") << QJsonObject{{"content", QJsonObject{{"a", 1}}}} << 0;
        QTest::newRow("content text") << QJsonObject{{"content", "x"}} << 0;
        // An array still gives one row per entry even when the entries aren't objects. The number,
        // the text and the null become three rows with empty titles.
        QTest::newRow("entries not objects")
            << QJsonObject{{"content", QJsonArray{1, "x", QJsonValue()}}} << 3;
        QTest::newRow("top text") << QJsonObject{{"top", "x"}, {"content", entries(1)}} << 1;
        QTest::newRow("empty") << QJsonObject{} << 0;
    }
    void oddShapes() {
        QFETCH(QJsonObject, info);
        QFETCH(int, rows);
        open(info);
        QCOMPARE(screen->rows().size(), rows);
        // Holds for each data row, since none of them has a "top" that is an object.
        QCOMPARE(screen->topKey->text(), QString());
        for (ItemTrading* row : screen->rows()) {
            // "键0" can come only from the case with one proper entry; in the others a row's title
            // must be empty.
            QVERIFY(row->title().isEmpty() || row->title() == "键0");
        }
    }

    // Markup in the service's texts is shown as it is.
    void plainText() {
        open(QJsonObject{{"top", pair("<b>金额</b>", "+1")},
                         {"content", QJsonArray{pair("<i>类型</i>", "<img src=x>")}},
                         {"bottom", pair("说明", "<a href='x'>链接</a>")}});
        // If a label took the text as rich text, the tags would vanish from what is shown, so the
        // tags themselves are looked for.
        QVERIFY(h.f.showsText("<b>金额</b>"));
        QVERIFY(h.f.showsText("<i>类型</i>"));
        QVERIFY(h.f.showsText("<img src=x>"));
        QCOMPARE(screen->bottomValue->text(), QStringLiteral("<a href='x'>链接</a>"));
    }

    void analytics() {
        kits::analytics::Analytics::shared().reset();
        open(QJsonObject{{"content", entries(1)}});
        h.nav->popViewController(false);
        // Taken after the pop, because leaving the page adds a record too: one visit makes two
        // records with the page's name.
        const auto records = kits::analytics::Analytics::shared().records();
        QStringList pages;
        for (const auto& record : records) {
            pages << record.name;
        }
        QCOMPARE(pages.count(TradingInfoViewController::kPage), 2);
    }
};

BROKER_TEST_MAIN(TestTradingInfo)
#include "tst_tradinginfo.moc"
