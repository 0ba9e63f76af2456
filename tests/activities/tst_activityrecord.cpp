// The activity record's code tables and the hour after an activity's start, and the demo
// service's activities refusing what makes no sense.
#include <QDateTime>
#include <QTest>

#include "activities/ActivityRecord.h"

namespace record = activities::record;

namespace {
// The text carries no zone, so it is read as local time and the number differs from machine to
// machine. The rows therefore use only offsets from it, beside a cdate holding the same text.
const qint64 kStart = QDateTime::fromString(QStringLiteral("2026-06-01 10:00:00"),
                                            QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                          .toMSecsSinceEpoch();
// Builds the record for one row: the extra fields are copied first and the start is put in
// afterwards, so a cdate among the extras would be replaced.
QJsonObject at(const QString& cdate, const QJsonObject& more = {}) {
    QJsonObject r = more;
    r.insert("cdate", cdate);
    return r;
}
}  // namespace

// Each slot ending in _data fills a table, and Qt Test runs the slot of the same name once per
// row. The current time is passed in as a number, so no result hangs on when the test runs.
class ActivityRecordTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Column names and types must match the QFETCH lines in categories() exactly. The colour is a
    // signed int so that -1 can stand for no colour.
    void categories_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("colour");  // -1: none
        QTest::newRow("communication") << "communication"
                                       << "交流"
                                       << "q_event_tip_01talk" << 0x6666FF;
        QTest::newRow("party") << "party"
                               << "聚餐"
                               << "q_event_tip_02foods" << 0xFF6600;
        QTest::newRow("ktv") << "ktv"
                             << "KTV"
                             << "q_event_tip_04ktv" << 0x663399;
        QTest::newRow("outing") << "outing"
                                << "郊游"
                                << "q_event_tip_03tours" << 0x339933;
        QTest::newRow("sport") << "sport"
                               << "运动"
                               << "q_event_tip_05sport" << 0xCC0000;
        QTest::newRow("other") << "other"
                               << "其他"
                               << "q_event_tip_06others" << 0x6A3906;
        // A code outside the table yields an empty text, an empty icon and no colour, not some
        // default category.
        QTest::newRow("unknown") << "boating"
                                 << ""
                                 << "" << -1;
        // This is the text shown for the code "ktv", not the code itself; looking it up as a code
        // must find nothing.
        QTest::newRow("case matters") << "KTV"
                                      << ""
                                      << "" << -1;
    }

    void categories() {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(QString, icon);
        QFETCH(int, colour);
        QCOMPARE(record::categoryText(code), text);
        QCOMPARE(record::categoryIcon(code), icon);
        // Compares presence first. A failed QCOMPARE leaves the slot, so the dereference below is
        // not reached with an empty optional.
        QCOMPARE(record::categoryColour(code).has_value(), colour >= 0);
        if (colour >= 0) {
            QCOMPARE(int(*record::categoryColour(code)), colour);
            // The way back from text to code is checked for known rows only; the empty text of the
            // unknown rows belongs to no code.
            QCOMPARE(record::categoryCode(text), code);
        }
    }

    void pickerOrder() {
        // The list comparison covers order and length, so a new category has to be added here at
        // its place as well as in the rows above.
        QCOMPARE(record::categoryCodes(),
                 (QStringList{"communication", "party", "ktv", "outing", "sport", "other"}));
    }

    void feeBadge_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("colour");
        // The cast is needed because the literal is an int, while the column was declared as
        // quint32 and Qt Test insists on the exact type.
        QTest::newRow("AA制") << "AA制" << quint32(0xFBA401);
        QTest::newRow("免费") << "免费" << quint32(0x7ECEF4);
        // The match is case-sensitive: lower case gets the same colour as "免费", and so does an
        // empty name.
        QTest::newRow("aa制") << "aa制" << quint32(0x7ECEF4);
        QTest::newRow("empty") << "" << quint32(0x7ECEF4);
    }

    void feeBadge() {
        QFETCH(QString, name);
        QFETCH(quint32, colour);
        QCOMPARE(record::feeBadgeColour(name), colour);
    }

    // Only web addresses with a host load; anything else keeps the placeholder.
    void webAddress_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("loads");
        QTest::newRow("https") << "https://img.example.com/a.png" << true;
        QTest::newRow("http, upper case") << "HTTP://img.example.com/a.png" << true;
        QTest::newRow("no host") << "http:///a.png" << false;
        QTest::newRow("file") << "file:///tmp/a.png" << false;
        QTest::newRow("image name") << "add" << false;
        QTest::newRow("empty") << "" << false;
    }

    void webAddress() {
        QFETCH(QString, text);
        QFETCH(bool, loads);
        // Only whether an address comes back is compared, not its spelling, so the upper-case row
        // does not fix how the scheme is returned.
        QCOMPARE(record::webAddress(text).isEmpty(), !loads);
    }

    void review() {
        QCOMPARE(record::reviewMark("1")->text, QStringLiteral("未通过审核"));
        QCOMPARE(record::reviewMark("1")->colour, quint32(0xFF9900));
        QCOMPARE(record::reviewMark("5")->text, QStringLiteral("待审核"));
        QCOMPARE(record::reviewMark("8")->text, QStringLiteral("审核中"));
        QCOMPARE(record::reviewMark("8")->notice, QStringLiteral("请您耐心等待"));
        // A passed review, "10", has no mark, and neither has an empty code; callers must test the
        // result before reading its text or colour.
        QVERIFY(!record::reviewMark("10"));
        QVERIFY(!record::reviewMark(""));
    }

    // start < now < start + one hour, both ends excluded; an unreadable start is 0.
    void window_data() {
        QTest::addColumn<QString>("cdate");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<bool>("underWay");
        QTest::addColumn<bool>("over");
        const QString start = QStringLiteral("2026-06-01 10:00:00");
        QTest::newRow("before") << start << kStart - 1 << false << false;
        QTest::newRow("at the start") << start << kStart << false << false;
        QTest::newRow("just after") << start << kStart + 1 << true << false;
        QTest::newRow("59 minutes") << start << kStart + 59 * 60000 << true << false;
        // Exactly one hour after the start the activity is neither under way nor over, so the two
        // functions are not opposites of each other.
        QTest::newRow("at one hour") << start << kStart + 3600000 << false << false;
        QTest::newRow("61 minutes") << start << kStart + 61 * 60000 << false << true;
        // The start counts as 0, and kStart lies far more than 3600000 ms after that, hence over.
        QTest::newRow("unreadable") << "明天" << kStart << false << true;
        // With the start at 0, a now of 1000 falls between 0 and 3600000, hence under way.
        QTest::newRow("missing") << "" << qint64(1000) << true << false;
    }

    void window() {
        QFETCH(QString, cdate);
        QFETCH(qint64, now);
        QFETCH(bool, underWay);
        QFETCH(bool, over);
        // An empty cell stands for a record without the cdate key, not for one with an empty
        // string in it.
        const QJsonObject r = cdate.isEmpty() ? QJsonObject() : at(cdate);
        QCOMPARE(record::isUnderWay(r, now), underWay);
        QCOMPARE(record::isOver(r, now), over);
    }

    // My activities' badges: once over, the window decides; before, the codes in their order.
    void myBadges_data() {
        QTest::addColumn<qint64>("minutesSinceStart");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("review");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("joinedBadge");
        QTest::newRow("59, open") << qint64(59) << "10"
                                  << "10"
                                  << ""
                                  << "";
        // The same codes as the row before, two minutes later: myBadge changes because the hour is
        // past, while joinedBadge takes no time and stays empty.
        QTest::newRow("61, open") << qint64(61) << "10"
                                  << "10"
                                  << "q_event_stu_03"
                                  << "";
        // Once over, a failed review ("1") wins over the cancelled status ("20"); joinedBadge goes
        // by the status and shows the cancelled badge.
        QTest::newRow("61, failed") << qint64(61) << "20"
                                    << "1"
                                    << "q_event_stu_02"
                                    << "q_event_stu_04";
        QTest::newRow("61, cancelled") << qint64(61) << "20"
                                       << "10"
                                       << "q_event_stu_04"
                                       << "q_event_stu_04";
        // Before the start the order is the other way round: status "15" wins although the review
        // is "1".
        QTest::newRow("ahead, expired") << qint64(-60) << "15"
                                        << "1"
                                        << "q_event_stu_03"
                                        << "q_event_stu_03";
        QTest::newRow("ahead, cancelled") << qint64(-60) << "20"
                                          << "5"
                                          << "q_event_stu_04"
                                          << "q_event_stu_04";
        QTest::newRow("ahead, failed") << qint64(-60) << "10"
                                       << "1"
                                       << "q_event_stu_02"
                                       << "";
        QTest::newRow("ahead, pending") << qint64(-60) << "10"
                                        << "5"
                                        << "q_event_stu_01"
                                        << "";
        // Review "8" gives the same badge as "5" in the row above.
        QTest::newRow("ahead, in review") << qint64(-60) << "5"
                                          << "8"
                                          << "q_event_stu_01"
                                          << "";
        QTest::newRow("ahead, passed") << qint64(-60) << "10"
                                       << "10"
                                       << ""
                                       << "";
    }

    void myBadges() {
        QFETCH(qint64, minutesSinceStart);
        QFETCH(QString, status);
        QFETCH(QString, review);
        QFETCH(QString, badge);
        QFETCH(QString, joinedBadge);
        const QJsonObject r = at(QStringLiteral("2026-06-01 10:00:00"),
                                 {{"status", status}, {"verifystatus", review}});
        // Minutes become milliseconds: -60 gives kStart - 3600000, an hour before the start, and
        // 61 gives kStart + 3660000, a minute past the window.
        QCOMPARE(record::myBadge(r, kStart + minutesSinceStart * 60000), badge);
        QCOMPARE(record::joinedBadge(r), joinedBadge);
        // Of the statuses in the rows, only "15" brings a badge here; "20" gives none, unlike in
        // joinedBadge.
        QCOMPARE(record::listBadge(r),
                 status == QLatin1String("15") ? QStringLiteral("q_event_stu_03") : QString());
    }
};

QTEST_MAIN(ActivityRecordTest)
#include "tst_activityrecord.moc"
