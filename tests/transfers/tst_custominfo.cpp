// The customer's information on one's own transfer: the code tables, the description block's
// height and the edited description.
#include "TransfersTestSupport.h"
#include "platform/PlainLabel.h"
#include "transfers/CustomInfoViewController.h"

using transfers::CustomInfoViewController;

// Every test goes through open, which sets up a fresh market, hands the info to the screen and
// waits until the page is visible; the checks then read the labels' texts and the blocks' heights
// straight from the screen. A description edited while the page exists goes in through
// turnDetailStr and is looked for after a blank page has been pushed over the screen and popped
// again.
class CustomInfoTest : public QObject {
    Q_OBJECT
    transferstest::Fixture f;
    QPointer<CustomInfoViewController> screen;

    void open(const QJsonObject& info) {
        f.setUpMarket();
        screen = new CustomInfoViewController;
        // The info is set before the push, so the page already has its values when it first comes
        // into view.
        screen->findInfo = info;
        f.nav->pushViewController(screen, false);
        QTRY_VERIFY(screen->isVisible());
    }

private Q_SLOTS:
    void cleanup() { f.tearDown(); }

    // Ages count from 1: "2" gives "18-22 岁" and "8" gives "70+", so "9" lies past the end.
    // Marriage runs from "1" to "6", so "0" lies before the start. Such codes, and an empty one,
    // must give an empty text.
    void valuesFromTheCodes_data() {
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("marriage");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("known codes") << "2"
                                     << "1"
                                     << "3" << QStringList{"18-22 岁", "未知", "不良"};
        QTest::newRow("the last of each") << "8"
                                          << "6"
                                          << "2" << QStringList{"70+", "丧偶", "良好"};
        QTest::newRow("codes outside the tables") << "9"
                                                  << "0"
                                                  << "" << QStringList{"", "", ""};
    }
    void valuesFromTheCodes() {
        QFETCH(QString, age);
        QFETCH(QString, marriage);
        QFETCH(QString, credit);
        QFETCH(QStringList, shown);
        open({{"agetypeid", age}, {"p_m", marriage}, {"zx", credit}, {"content", "资料齐全"}});
        // The list stands in extra parentheses because the preprocessor does not see braces as
        // grouping and would split the macro's arguments at the commas inside them.
        QCOMPARE((QStringList{screen->ageValue->text(), screen->marriageValue->text(),
                              screen->creditValue->text()}),
                 shown);
        QCOMPARE(screen->detailValue->text(), QStringLiteral("资料齐全"));
    }

    void theDescriptionSizesItsBlock() {
        open({{"content", ""}});
        // 64 is the block's height with nothing to show, and the rest of the page adds a fixed
        // 160, so the empty page is 224 high.
        QCOMPARE(screen->detailBlock()->height(), 64);
        QCOMPARE(screen->content()->height(), 64 + 160);
        // Edited to a long text: shown in full the next time the page comes into view.
        const QString longText = QString(300, QChar(0x5B57));
        screen->turnDetailStr = longText;
        f.nav->pushViewController(new platform::ViewController, false);
        f.nav->popViewController(false);
        QTRY_COMPARE(screen->detailValue->text(), longText);
        QVERIFY(screen->detailBlock()->height() > 64 + 60);
        QCOMPARE(screen->content()->height(), screen->detailBlock()->height() + 160);
        // QRect::bottom() is top + height - 1, hence the + 1 before the margin of 20. In a block
        // 200 high the label's bottom() must be 179, as 179 + 1 + 20 = 200.
        QCOMPARE(screen->detailValue->geometry().bottom() + 1 + 20,
                 screen->detailBlock()->height());

        // 140 characters without a space: broken over lines, all drawn inside the screen.
        const QString token = QString(140, QLatin1Char('A'));
        screen->turnDetailStr = token;
        f.nav->pushViewController(new platform::ViewController, false);
        f.nav->popViewController(false);
        QTRY_COMPARE(screen->detailValue->text(), token);
        QVERIFY(screen->detailValue->showsWholeText());
        QVERIFY(screen->detailValue->height() >= 3 * screen->detailValue->fontMetrics().height());
        QVERIFY(screen->detailValue->geometry().right() < screen->width());
    }
};

BROKER_TEST_MAIN(CustomInfoTest)
#include "tst_custominfo.moc"
