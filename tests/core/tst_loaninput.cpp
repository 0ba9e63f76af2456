// The calculator's input rules: how typed text reads, amounts on the wire and in the field,
// the bounds, the term rows and the lowest rates.
#include <QtTest>

#include "core/LoanInput.h"
#include "support/TestEnvironment.h"

using namespace core::loaninput;

// Data-driven checks of free functions that share no state, so the tests can run in any order.
// Each _data slot fills the table for the slot of the same name, which runs once per row.
class LoanInputTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void leadingNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::addColumn<int>("integer");
        QTest::newRow("plain") << "12.5" << 12.5 << 12;
        // Reading stops at the first character that cannot continue the number, so a unit typed
        // after it does no harm.
        QTest::newRow("unit after") << "30日" << 30.0 << 30;
        QTest::newRow("blank before") << " 8万" << 8.0 << 8;
        QTest::newRow("leading point") << ".5" << 0.5 << 0;
        QTest::newRow("text first") << "abc" << 0.0 << 0;
        QTest::newRow("empty") << "" << 0.0 << 0;
        // The reading stops at x and gives the 0 before it, not 16.
        QTest::newRow("no hex") << "0x10" << 0.0 << 0;
        QTest::newRow("no inf") << "inf" << 0.0 << 0;
        QTest::newRow("no nan") << "nan" << 0.0 << 0;
        // The two readers differ here: the exponent overflows a double, which reads as 0, while
        // the integer reader takes the digit 1 and stops at e.
        QTest::newRow("overflow") << "1e999" << 0.0 << 1;
        QTest::newRow("negative") << "-3" << -3.0 << -3;
        // The integer reader caps at INT_MAX instead of wrapping round; the double holds the value
        // exactly.
        QTest::newRow("huge integer") << "99999999999" << 99999999999.0 << INT_MAX;
    }
    void leadingNumbers() {
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(int, integer);
        // QCOMPARE allows doubles a tiny relative error, but where 0 is expected the result must
        // be exactly 0.
        QCOMPARE(leadingNumber(text), number);
        QCOMPARE(leadingInteger(text), integer);
    }

    void amounts_data() {
        QTest::addColumn<double>("wan");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("shown");
        // One wan is 10,000 units of 100 cents, so 12.5 becomes 12.5 x 1,000,000 = 12,500,000
        // cents, sent with six decimals. The field shows the wan figure itself with two.
        QTest::newRow("12.5") << 12.5 << "12500000.000000"
                              << "12.50";
        QTest::newRow("100") << 100.0 << "100000000.000000"
                             << "100.00";
        // 0.3 has no exact binary form, so this row checks that the scaled amount still prints as
        // a round number and reads back as 0.3.
        QTest::newRow("0.3") << 0.3 << "300000.000000"
                             << "0.30";
        QTest::newRow("0") << 0.0 << "0.000000"
                           << "0.00";
    }
    void amounts() {
        QFETCH(double, wan);
        QFETCH(QString, param);
        QFETCH(QString, shown);
        QCOMPARE(moneyParam(wan), param);
        QCOMPARE(amountText(wan), shown);
        QCOMPARE(wanFromCents(param), wan);
    }

    void bounds_data() {
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("kept");
        QTest::newRow("inside") << 10.0 << 1.0 << 50.0 << 10.0;
        QTest::newRow("below") << 0.5 << 1.0 << 50.0 << 1.0;
        QTest::newRow("above") << 60.0 << 1.0 << 50.0 << 50.0;
        // A maximum of 0 means that there is no upper limit, not that everything is cut to 0.
        QTest::newRow("no upper bound") << 1e6 << 1.0 << 0.0 << 1e6;
        QTest::newRow("at the minimum") << 1.0 << 1.0 << 50.0 << 1.0;
    }
    void bounds() {
        QFETCH(double, typed);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, kept);
        QCOMPARE(clampAmount(typed, min, max), kept);
    }

    void terms() {
        QCOMPARE(termUnit("1"), QStringLiteral("日"));
        QCOMPARE(termUnit("2"), QStringLiteral("月"));
        QCOMPARE(termUnit("3"), QStringLiteral("年"));
        // An empty code falls back to years, the same unit as "3".
        QCOMPARE(termUnit(""), QStringLiteral("年"));
        const QStringList days = termRows(termRange(7, 30), QStringLiteral("日"));
        // Both ends count: 30 - 7 + 1 = 24 rows.
        QCOMPARE(days.size(), 24);
        QCOMPARE(days.first(), QStringLiteral("7日"));
        QCOMPARE(days.last(), QStringLiteral("30日"));
        QCOMPARE(termRows(termRange(5, 5), QStringLiteral("年")),
                 QStringList{QStringLiteral("5年")});
        // A loop that steps past the last term before testing it would overflow int here, so the
        // range has to stop at INT_MAX without adding one.
        QVERIFY(termRows(termRange(INT_MAX, INT_MAX), QStringLiteral("月")).size() == 1);
    }

    // A range the service sends: sane ones give a row per term, malformed ones none (and never
    // a loop that overflows or runs for ever).
    void termRanges_data() {
        QTest::addColumn<QString>("minmonth");
        QTest::addColumn<QString>("maxmonth");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("count");
        QTest::newRow("6 to 120") << "6"
                                  << "120" << true << 115;
        QTest::newRow("one term") << "12"
                                  << "12" << true << 1;
        // The largest range accepted: 1 to 1200 is 1,200 terms. Starting at 0 below makes it
        // 1,201, which is refused whole and not cut short.
        QTest::newRow("1,200 terms") << "1"
                                     << "1200" << true << 1200;
        QTest::newRow("zero first") << "0"
                                    << "3" << true << 4;
        QTest::newRow("1,201 terms") << "0"
                                     << "1200" << false << 0;
        QTest::newRow("upside down") << "12"
                                     << "6" << false << 0;
        QTest::newRow("a million") << "1"
                                   << "1000000" << false << 0;
        QTest::newRow("INT_MAX") << "1"
                                 << "2147483647" << false << 0;
        QTest::newRow("beyond int") << "1"
                                    << "99999999999" << false << 0;
        // The count would be 2^32, too large for an int, so a size worked out in int could wrap
        // and look small.
        QTest::newRow("whole int range") << "-2147483648"
                                         << "2147483647" << false << 0;
        // Just seven terms, yet refused because the range starts below zero.
        QTest::newRow("negative") << "-3"
                                  << "3" << false << 0;
        // The ends are read as leading numbers, 6 and 24, giving 24 - 6 + 1 = 19 terms.
        QTest::newRow("text") << "6个月"
                              << "24个月" << true << 19;
        // Empty ends read as 0, so the range is the single term 0 and counts as valid.
        QTest::newRow("missing") << ""
                                 << "" << true << 1;
    }
    void termRanges() {
        QFETCH(QString, minmonth);
        QFETCH(QString, maxmonth);
        QFETCH(bool, valid);
        QFETCH(int, count);
        const TermRange range =
            productTermRange(QJsonObject{{"minmonth", minmonth}, {"maxmonth", maxmonth}});
        QCOMPARE(range.valid, valid);
        QCOMPARE(range.terms().size(), count);
        // The picker's rows must match the terms one for one, including none for a malformed
        // range.
        QCOMPARE(termRows(range, QStringLiteral("月")).size(), count);
    }

    // A form that sends months only takes a range in days or years as months: years are 12
    // months each, days whole months rounded up (30 days a month); a malformed range stays so.
    void monthRanges_data() {
        QTest::addColumn<QString>("loantype");
        QTest::addColumn<QString>("minmonth");
        QTest::addColumn<QString>("maxmonth");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::newRow("months as they are") << "2"
                                            << "6"
                                            << "120" << true << 6 << 120;
        // 7 days round up to 1 month and 30 days are exactly 1, so both ends meet in a single
        // term.
        QTest::newRow("7 to 30 days") << "1"
                                      << "7"
                                      << "30" << true << 1 << 1;
        // One day over a full month already counts as another: 31 days give 2.
        QTest::newRow("30 to 31 days") << "1"
                                       << "30"
                                       << "31" << true << 1 << 2;
        QTest::newRow("0 to 90 days") << "1"
                                      << "0"
                                      << "90" << true << 0 << 3;
        QTest::newRow("1 to 5 years") << "3"
                                      << "1"
                                      << "5" << true << 12 << 60;
        QTest::newRow("no loantype: years") << ""
                                            << "2"
                                            << "3" << true << 24 << 36;
        QTest::newRow("a hundred years") << "3"
                                         << "1"
                                         << "100" << true << 12 << 1200;
        // 101 years are 1,212 months, and 12 to 1,212 makes 1,201 terms, one over the limit. The
        // ends are still reported although the range is invalid, so callers must look at valid
        // first.
        QTest::newRow("over a hundred years of months") << "3"
                                                        << "1"
                                                        << "101" << false << 12 << 1212;
        // Twelve times INT_MAX does not fit, so both ends are held at INT_MAX. The range stays
        // invalid even though equal ends would look like one sound term.
        QTest::newRow("years past int") << "3"
                                        << "2147483647"
                                        << "2147483647" << false << INT_MAX << INT_MAX;
        // 60 and 31 days both round up to 2 months, which hides the wrong order. Validity
        // therefore has to come from the range in days, not from the converted ends.
        QTest::newRow("upside down days") << "1"
                                          << "60"
                                          << "31" << false << 2 << 2;
        // -3 days round up to 0 months, so here too the converted range of 0 to 1 looks sound and
        // the original verdict must be carried over.
        QTest::newRow("negative days") << "1"
                                       << "-3"
                                       << "3" << false << 0 << 1;
    }
    void monthRanges() {
        QFETCH(QString, loantype);
        QFETCH(QString, minmonth);
        QFETCH(QString, maxmonth);
        QFETCH(bool, valid);
        QFETCH(int, min);
        QFETCH(int, max);
        const QJsonObject product{
            {"loantype", loantype}, {"minmonth", minmonth}, {"maxmonth", maxmonth}};
        const TermRange months = productMonthRange(product);
        QCOMPARE(months.valid, valid);
        QCOMPARE(months.min, min);
        QCOMPARE(months.max, max);
        // terms() goes by valid and not by the ends: 6 to 120 gives 115 terms, while an invalid 2
        // to 2 gives none.
        QCOMPARE(months.terms().size(), valid ? max - min + 1 : 0);
    }

    void rates_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<QString>("shown");
        QTest::newRow("below") << "0.5" << 0.68 << "0.68";
        QTest::newRow("at") << "0.68" << 0.68 << "0.68";
        // A rate that is high enough keeps its text untouched, trailing zeros included.
        QTest::newRow("above, as typed") << "0.700" << 0.68 << "0.700";
        QTest::newRow("text reads 0") << "x" << 0.68 << "0.68";
        // The text reads as 0, which is not below a minimum of 0, so it is left as typed.
        QTest::newRow("text, no minimum") << "x" << 0.0 << "x";
        // An empty field is the exception: it would read as 0 like "x", but it is not raised to
        // the minimum.
        QTest::newRow("empty stays") << "" << 0.68 << "";
    }
    void rates() {
        QFETCH(QString, typed);
        QFETCH(double, minimum);
        QFETCH(QString, shown);
        QCOMPARE(raisedRate(typed, minimum), shown);
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it for the
// Q_OBJECT code to be built.
BROKER_TEST_MAIN(LoanInputTest)
#include "tst_loaninput.moc"
