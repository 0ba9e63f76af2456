// The transfer record's reading rules: money in 万, the code tables and the list colours.
#include <QtTest>

#include "support/TestEnvironment.h"
#include "transfers/TransferRecord.h"

using transfers::TransferRecord;

// Table-driven: Qt Test calls a function ending in _data first, then runs the test of the same
// name once for each row. The readers are static, so no window or server is set up.
class TransferRecordTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The input is fen as text. 100 fen make a yuan and 10000 yuan a 万, so the value is divided by
    // 1000000 and shown with two decimals.
    void money_data() {
        QTest::addColumn<QString>("fen");
        QTest::addColumn<QString>("wan");
        QTest::addColumn<QString>("wanYuan");
        // 123456 / 1000000 is 0.123456, shown as 0.12.
        QTest::newRow("123456") << "123456"
                                << "0.12"
                                << "0.12 万元";
        QTest::newRow("50 万") << "50000000"
                               << "50.00"
                               << "50.00 万元";
        // An empty amount reads as zero, not as empty text.
        QTest::newRow("empty") << ""
                               << "0.00"
                               << "0.00 万元";
        // 12.345678 goes up to 12.35; cutting the digits off would give 12.34.
        QTest::newRow("rounding") << "12345678"
                                  << "12.35"
                                  << "12.35 万元";
    }
    void money() {
        QFETCH(QString, fen);
        QFETCH(QString, wan);
        QFETCH(QString, wanYuan);
        QCOMPARE(TransferRecord::wan(fen), wan);
        QCOMPARE(TransferRecord::wanYuan(fen), wanYuan);
    }

    // The first column names the reader to call, the second is the code as the record holds it,
    // the third the expected text.
    void codeTables_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("age 2") << "age"
                               << "2"
                               << "18-22 岁";
        QTest::newRow("age 8") << "age"
                               << "8"
                               << "70+";
        // Past the last age code tested, 8: an unknown code gives empty text, not the nearest
        // range.
        QTest::newRow("age 9") << "age"
                               << "9"
                               << "";
        QTest::newRow("marriage 1") << "marriage"
                                    << "1"
                                    << "未知";
        // The picker has its own wording: the same code 1 is "未知" in the plain marriage table
        // above.
        QTest::newRow("marriage picker 1") << "marriagePicker"
                                           << "1"
                                           << "未填";
        QTest::newRow("marriage picker 3") << "marriagePicker"
                                           << "3"
                                           << "已婚";
        QTest::newRow("assets 5") << "assets"
                                  << "5"
                                  << "无房有车";
        QTest::newRow("credit 3") << "credit"
                                  << "3"
                                  << "不良";
        // Credit leaves an absent code empty, while occupation below falls back to "其他" for both
        // an empty and an unknown code.
        QTest::newRow("credit absent") << "credit"
                                       << ""
                                       << "";
        QTest::newRow("occupation 4") << "occupation"
                                      << "4"
                                      << "自雇";
        QTest::newRow("occupation empty") << "occupation"
                                          << ""
                                          << "其他";
        QTest::newRow("occupation 9") << "occupation"
                                      << "9"
                                      << "其他";
    }
    void codeTables() {
        QFETCH(QString, table);
        QFETCH(QString, code);
        QFETCH(QString, text);
        QString shown;
        if (table == "age") {
            shown = TransferRecord::ageText(code);
        } else if (table == "marriage") {
            shown = TransferRecord::marriageText(code);
        } else if (table == "marriagePicker") {
            shown = TransferRecord::marriagePickerText(code);
        } else if (table == "assets") {
            shown = TransferRecord::assetsText(code);
        } else if (table == "credit") {
            // The last branch takes any remaining table name, so a new table needs its own branch
            // above it.
            shown = TransferRecord::creditText(code);
        } else {
            shown = TransferRecord::occupationText(code);
        }
        QCOMPARE(shown, text);
    }

    // QColor::fromRgb reads 0xRRGGBB and makes the colour opaque, so the values need no alpha
    // part.
    void listStatusColours_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("1") << "1" << QColor::fromRgb(0x00BC00);
        QTest::newRow("2") << "2" << QColor::fromRgb(0xFE0000);
        QTest::newRow("5") << "5" << QColor::fromRgb(0xCCCCCC);
        QTest::newRow("4") << "4" << QColor::fromRgb(0x7B1AD9);
        QTest::newRow("10") << "10" << QColor::fromRgb(0xE40003);
        // A status without a colour gives an invalid QColor, which does not compare equal to black
        // or any other real colour. A caller can therefore tell it apart.
        QTest::newRow("unknown") << "7" << QColor();
    }
    void listStatusColours() {
        QFETCH(QString, status);
        QFETCH(QColor, colour);
        QCOMPARE(TransferRecord::listStatusColor(status), colour);
    }

    void fieldsReadAsText() {
        // One field for each kind of value: a JSON number, a string and a null. "missing", read
        // below, is not in the record at all.
        const QJsonObject record{{"i_money", 123456}, {"status", "10"}, {"orderid", QJsonValue()}};
        // A number becomes its plain digits, the form that wan() takes: "123456" would go on to
        // read as "0.12".
        QCOMPARE(TransferRecord::text(record, "i_money"), QStringLiteral("123456"));
        QCOMPARE(TransferRecord::text(record, "status"), QStringLiteral("10"));
        // Null and missing both read as empty. QString comparison treats null and empty strings as
        // equal, so this does not fix which of them is returned.
        QCOMPARE(TransferRecord::text(record, "orderid"), QString());
        QCOMPARE(TransferRecord::text(record, "missing"), QString());
    }
};

// The test class is declared in this .cpp, so its moc output has to be included after it for the
// meta-object to be built.
BROKER_TEST_MAIN(TransferRecordTest)
#include "tst_transferrecord.moc"
