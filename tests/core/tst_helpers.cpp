/*
 * Checks the text, lookup, colour, hash, JSON and text-measuring helpers of core::Global, plus
 * core::md5Encrypt, against fixed expected results. Qt Test runs each private slot, and a slot
 * with a _data partner runs once per row of that table. The partner's columns and the QFETCH calls
 * must agree in name and type. Two pieces of state live outside the class, the platform clock and
 * the shared Session, so the tests that depend on them set them again on every row before calling
 * the helper.
 */
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "core/Global.h"
#include "core/Session.h"
#include "platform/Clock.h"
#include "support/TestEnvironment.h"

using core::Global;

class TestHelpers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Pins grouping in threes, counted leftwards from the dot. Input that is not a number comes
    // back unchanged, and the fraction is kept as typed.
    void countNumAndChangeformat_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("millions with fraction") << "1234567.89"
                                                << "1,234,567.89";
        QTest::newRow("three digits") << "123"
                                      << "123";
        QTest::newRow("999") << "999"
                             << "999";
        QTest::newRow("negative") << "-1234"
                                  << "-1,234";
        // The sign must not count as a digit, or this would become "-,123".
        QTest::newRow("negative three digits") << "-123"
                                               << "-123";
        QTest::newRow("negative millions") << "-1234567"
                                           << "-1,234,567";
        QTest::newRow("thousand with zeros") << "1000.00"
                                             << "1,000.00";
        QTest::newRow("million") << "1000000"
                                 << "1,000,000";
        // Passing the fraction through a floating-point number would lose the trailing zero and
        // give "1,234,567.5".
        QTest::newRow("fraction kept as text") << "1234567.50"
                                               << "1,234,567.50";
        QTest::newRow("zero fraction") << "0.00"
                                       << "0.00";
        QTest::newRow("half") << "0.5"
                              << "0.5";
        // Only the text between the first and second dot survives as the fraction; everything from
        // the second dot on is dropped.
        QTest::newRow("two dots drop the rest") << "1.2.3"
                                                << "1.2";
        QTest::newRow("grouped with two dots") << "12345.6.7"
                                               << "12,345.6";
        QTest::newRow("not a number") << "abc"
                                      << "abc";
        // Long enough that grouping by position alone would give "ab,cde,fgh", which the
        // three-letter row could not reveal.
        QTest::newRow("not a number, long") << "abcdefgh"
                                            << "abcdefgh";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("ends with dot") << "1234."
                                       << "1,234.";
        // Six commas are expected here, as many as the 19 digits of the largest signed 64-bit
        // value would take. The leading "123456" therefore stays in one piece, and a helper that
        // groups all digits would fail this row.
        QTest::newRow("beyond 64 bits") << "123456789012345678901234"
                                        << "123456,789,012,345,678,901,234";
    }

    void countNumAndChangeformat() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(Global::countNumAndChangeformat(input), expected);
    }

    // Groups of four are counted from the right, so the short group comes first: 19 digits split
    // as 3 + 4 × 4. The letters row shows that the characters need not be digits, and four or
    // fewer get no blank.
    void bankNumAndChangeformat_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("eight") << "12345678"
                               << "1234 5678";
        QTest::newRow("nineteen") << "6222021234567890123"
                                  << "622 2021 2345 6789 0123";
        QTest::newRow("ten letters") << "ABCDEFGHIJ"
                                     << "AB CDEF GHIJ";
        QTest::newRow("five") << "12345"
                              << "1 2345";
        QTest::newRow("four") << "1234"
                              << "1234";
        QTest::newRow("one") << "1"
                             << "1";
        QTest::newRow("empty") << ""
                               << "";
    }

    void bankNumAndChangeformat() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(Global::bankNumAndChangeformat(input), expected);
    }

    // Despite the helper's name only mobile numbers pass: a listed two-digit prefix plus nine more
    // digits, eleven in all. An e-mail address is refused.
    void isValidateEmailAndTel_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("valid");
        for (const char* prefix : {"13", "14", "15", "17", "18"}) {
            QTest::addRow("prefix %s", prefix) << QString::fromLatin1(prefix) + "912345678" << true;
        }
        for (const char* prefix : {"12", "16", "19", "10", "23"}) {
            QTest::addRow("refused prefix %s", prefix)
                << QString::fromLatin1(prefix) + "912345678" << false;
        }
        QTest::newRow("10 digits") << "1381234567" << false;
        QTest::newRow("12 digits") << "138123456789" << false;
        QTest::newRow("leading blank") << " 13812345678" << false;
        QTest::newRow("trailing blank") << "13812345678 " << false;
        // A pattern that ends in $ can still match before a final line break, so this row needs an
        // exact end-of-text check.
        QTest::newRow("trailing line break") << "13812345678\n" << false;
        QTest::newRow("letter") << "1381234567a" << false;
        // QChar::isDigit accepts these characters too, so the helper has to test for ASCII digits.
        QTest::newRow("full-width digits") << QStringLiteral("１３８１２３４５６７８") << false;
        QTest::newRow("country code") << "+8613812345678" << false;
        QTest::newRow("e-mail") << "a@b.com" << false;
        QTest::newRow("empty") << "" << false;
    }

    void isValidateEmailAndTel() {
        QFETCH(QString, input);
        QFETCH(bool, valid);
        QCOMPARE(Global::isValidateEmailAndTel(input), valid);
    }

    // Ages are cut down to whole units, never rounded: 90 minutes is 1 hour and 1439 minutes is
    // 23. A month counts as 30 days and a year as 360.
    void compareCurrentTime_data() {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("expected");
        const qint64 minute = 60;
        const qint64 day = 1440 * minute;
        // The casts matter because the streamed type must be exactly the column's qint64; a plain
        // int would abort the test.
        QTest::newRow("now") << qint64(0) << "刚刚";
        QTest::newRow("59 s") << qint64(59) << "刚刚";
        // A time ahead of the clock reads as "just now" rather than as a negative age.
        QTest::newRow("future") << qint64(-3600) << "刚刚";
        QTest::newRow("61 s") << qint64(61) << "1分前";
        QTest::newRow("59 min") << 59 * minute + 59 << "59分前";
        QTest::newRow("60 min") << 60 * minute << "1小时前";
        QTest::newRow("90 min") << 90 * minute << "1小时前";
        QTest::newRow("1439 min") << 1439 * minute << "23小时前";
        QTest::newRow("1 day") << day << "1天前";
        QTest::newRow("29 days") << 29 * day << "29天前";
        QTest::newRow("30 days") << 30 * day << "1月前";
        QTest::newRow("359 days") << 359 * day << "11月前";
        QTest::newRow("360 days") << 360 * day << "1年前";
        // 725 / 360 gives 2, while a 365-day year would give 1, so this row fixes the length of
        // the year.
        QTest::newRow("725 days") << 725 * day << "2年前";
    }

    void compareCurrentTime() {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, expected);
        platform::Clock::useVirtualTime(1700000000000);
        // The extra 1234 ms matter to the "61 s" row: measured from the starting instant the age
        // would be only 59.766 s and the result would be "刚刚".
        platform::Clock::advance(1234);  // the helper must read the platform clock
        const qint64 then = platform::Clock::nowMs() - secondsAgo * 1000;
        QCOMPARE(Global::compareCurrentTime(QString::number(then)), expected);
    }

    void compareCurrentTimeOfOddInput_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // Unreadable text counts as 1970, as the phone's number reading gave 0.
        const qint64 years = (1700000000000LL / 1000 / 60) / 518400;
        QTest::newRow("garbage") << "abc" << QStringLiteral("%1年前").arg(years);
        QTest::newRow("empty") << "" << QStringLiteral("%1年前").arg(years);
        // Only 999.1 ms before the clock. If the fraction made the text unreadable, it would count
        // as 0 and give 54 years.
        QTest::newRow("fractional ms") << "1699999999000.9"
                                       << "刚刚";
        QTest::newRow("infinite") << "inf" << QStringLiteral("%1年前").arg(years);
        // The age does not fit in 64 bits, so the minute count is expected to stop at the largest
        // qint64 before it is divided into years.
        QTest::newRow("far past") << "-1e300"
                                  << QStringLiteral("%1年前").arg(
                                         std::numeric_limits<qint64>::max() / 518400);
    }

    void compareCurrentTimeOfOddInput() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        platform::Clock::useVirtualTime(1700000000000);
        QCOMPARE(Global::compareCurrentTime(input), expected);
    }

    void getCityCodeForCityKey_data() {
        QTest::addColumn<QJsonArray>("cityList");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // Only the list at element 0 holds entries. Among them are a repeated key, numbers in
        // place of strings, an entry without a key and a value that is not an object, so one table
        // serves several rows.
        const QJsonArray table{
            QJsonArray{
                QJsonObject{{"citykey", "010"}, {"citycode", "110000"}, {"cityname", "北京市"}},
                QJsonObject{{"citykey", "021"}, {"citycode", "310000"}},
                QJsonObject{{"citykey", "010"}, {"citycode", "duplicate"}},
                QJsonObject{{"citykey", 755}, {"citycode", 440300}},
                QJsonObject{{"citycode", "nokey"}}, QJsonValue(42)},
            QJsonArray{}};
        QTest::newRow("first match wins") << table << "010"
                                          << "110000";
        QTest::newRow("second entry") << table << "021"
                                      << "310000";
        QTest::newRow("numbers read as text") << table << "755"
                                              << "440300";
        QTest::newRow("no match") << table << "0571" << QString();
        // The entry without a citykey could read as empty text, so an empty key must not match it
        // and return "nokey".
        QTest::newRow("empty key") << table << "" << QString();
        QTest::newRow("empty table") << QJsonArray() << "010" << QString();
        QTest::newRow("element 0 not a list")
            << QJsonArray{QJsonObject{{"citykey", "010"}}} << "010" << QString();
    }

    void getCityCodeForCityKey() {
        QFETCH(QJsonArray, cityList);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        core::Session::shared().cityList = cityList;
        const QString code = Global::getCityCodeForCityKey(key);
        QCOMPARE(code, expected);
        // QCOMPARE treats a null and an empty QString as equal, so the null result for "not found"
        // needs its own check.
        QCOMPARE(code.isNull(), expected.isNull());
    }

    void colorWithHex_data() {
        QTest::addColumn<quint32>("hex");
        QTest::addColumn<double>("alpha");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("dark grey") << quint32(0x333333) << 1.0 << QColor(51, 51, 51);
        // The bytes are red, green and blue from high to low: 0x7B, 0x1A and 0xD9 are 123, 26 and
        // 217.
        QTest::newRow("accent, half") << quint32(0x7B1AD9) << 0.5 << QColor(123, 26, 217, 128);
        QTest::newRow("high byte ignored") << quint32(0xFF00FF00) << 1.0 << QColor(0, 255, 0);
        QTest::newRow("alpha clamped") << quint32(0xFFFFFF) << 2.0 << QColor(255, 255, 255);
    }

    void colorWithHex() {
        QFETCH(quint32, hex);
        QFETCH(double, alpha);
        QFETCH(QColor, expected);
        const QColor color = Global::colorWithHex(hex, alpha);
        QCOMPARE(color.red(), expected.red());
        QCOMPARE(color.green(), expected.green());
        QCOMPARE(color.blue(), expected.blue());
        // Alpha 0.5 has no exact 8-bit value: the expected 128 / 255 is about 0.502, hence the
        // tolerance.
        QVERIFY(qAbs(color.alphaF() - expected.alphaF()) < 0.01);
    }

    void md5Encrypt_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << ""
                               << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("abc") << "abc"
                             << "900150983cd24fb0d6963f7d28e17f72";
        QTest::newRow("code") << "123456"
                              << "e10adc3949ba59abbe56e057f20f883e";
        QTest::newRow("Chinese as UTF-8")
            << QStringLiteral("中文") << "a7bac2239fcdcb3a067903d8077c4a07";
        // The explicit length 5 keeps the zero byte and "cd" in the input. The expected digest is
        // that of "ab" alone.
        QTest::newRow("stops at a zero byte")
            << QString::fromUtf8("ab\0cd", 5) << "187ef4436122d1cc2f40dc2b92f0eba0";
    }

    void md5Encrypt() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(core::md5Encrypt(input), expected);
    }

    void dataTOjsonString() {
        const QJsonObject object{{"a", 1}, {"名", "值"}};
        const QString text = Global::dataTOjsonString(object);
        // Comparing the parsed object rather than the text keeps the check independent of spacing
        // and key order.
        QCOMPARE(QJsonDocument::fromJson(text.toUtf8()).object(), object);
        QVERIFY(text.contains(QLatin1Char('\n')));  // pretty-printed
        QVERIFY(!Global::dataTOjsonString(QJsonArray{1, 2}).isNull());
        // Only objects and arrays become text; a bare string or a null value yields a null
        // QString.
        QVERIFY(Global::dataTOjsonString(QJsonValue("text")).isNull());
        QVERIFY(Global::dataTOjsonString(QJsonValue()).isNull());
    }

    void heightForContentAddsLineSpacing() {
        QFont font;
        font.setPixelSize(15);
        const QSizeF box(300, 10000);
        const QSizeF one = Global::heightForContent("订单", font, box);
        // The line separator forces a second line although the box is wide enough for both words.
        const QSizeF two = Global::heightForContent(
            QStringLiteral("订单") + QChar::LineSeparator + QStringLiteral("详情"), font, box);
        QVERIFY(one.height() > 0);
        QVERIFY(one.width() > 0 && one.width() <= box.width());
        // The 8 pixels go between lines and not after the last one; otherwise the single line
        // would include them too and two lines would be exactly twice as high.
        QCOMPARE(two.height(), 2 * one.height() + 8);

        // Chinese text, and a word without a place to break (measured as the labels draw it:
        // broken inside, on as many lines as it needs, never one line wider than the box).
        for (const QString& longText : {QString(200, QChar(0x5B57)),
                                        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ").repeated(8)}) {
            const QSizeF wrapped = Global::heightForContent(longText, font, QSizeF(100, 10000));
            QVERIFY(wrapped.width() <= 100);
            // Five lines is a loose lower bound, so the check does not hang on the exact glyph
            // widths of the installed font.
            QVERIFY(wrapped.height() > 5 * one.height());
        }
    }
};

// A Q_OBJECT class defined in a .cpp file needs its moc output included after the class, or its
// meta-object code is not linked.
BROKER_TEST_MAIN(TestHelpers)
#include "tst_helpers.moc"
