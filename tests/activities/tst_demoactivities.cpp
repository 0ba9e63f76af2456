// The demo service's activities: a record as its asker sees it, joining and leaving with what is
// refused, the organiser's cancel and edit, start times that stay as given while the clock runs,
// and the people's pages.
#include "ActivitiesTestSupport.h"
#include "core/JsonText.h"
#include "support/DemoSignIn.h"
#include "support/TestEnvironment.h"

using sandbox::DemoActivities;

class DemoActivitiesTest : public QObject {
    Q_OBJECT
    activitiestest::Fixture f;

    // The reply's data, or the refusal's message after "!".
    QString call(const QString& path, const QVariantMap& params, QJsonObject* data = nullptr) {
        QString result;
        bool done = false;
        core::Global::getData(
            path, params, nullptr,
            [&](const QJsonValue& reply) {
                if (data) {
                    *data = reply.toObject();
                }
                done = true;
            },
            [&](const QString& message) {
                result = QStringLiteral("!") + message;
                done = true;
            });
        [&] { QTRY_VERIFY(done); }();
        return result;
    }

    // A start as the create form sends it: whole minutes, days ahead on the clock.
    static QString minuteIn(int days) {
        return platform::Clock::now().addDays(days).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    static QString shownAs(const QString& minute) {
        const QDateTime at = QDateTime::fromString(minute, QStringLiteral("yyyy-MM-dd HH:mm"));
        return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + " / " +
               at.toString(QStringLiteral("MM月dd日 HH:mm"));
    }

    // Publishes an activity of the signed-in user starting at minute and lets it pass the
    // review; its id.
    QString publish(const QString& minute) {
        const QVariantMap params{
            {"title", "聚餐"},     {"cdate", minute},      {"address", "外滩"},
            {"num", "50"},         {"moneytype", "10"},    {"money", "88.50"},
            {"content", "吃个饭"}, {"citycode", "310000"}, {"category", "party"}};
        if (call("/activity/create", params) != QString()) {
            return QString();
        }
        const QString aid = f.activities()->pendingReview().value(0);
        f.activities()->setReview(aid, "10");
        return aid;
    }

    // "cdate / frienddate" of activity aid in each reply that carries it: the organiser's two
    // lists of their own, the list of all and the detail (which the edit screen is given).
    QStringList starts(const QString& aid) {
        QStringList seen;
        const QList<QPair<QString, QVariantMap>> reads{
            {"/activity/my", {{"cursor", ""}, {"size", "50"}, {"type", "0"}}},
            {"/activity/my", {{"cursor", ""}, {"size", "50"}, {"type", "2"}}},
            {"/activity/new", {{"cursor", ""}, {"size", "50"}}}};
        for (const auto& [path, params] : reads) {
            QJsonObject data;
            call(path, params, &data);
            QString start = path + " without it";
            for (const QJsonValue& row : data.value("list").toArray()) {
                if (core::jsonText(row.toObject(), "aid") == aid) {
                    start = core::jsonText(row.toObject(), "cdate") + " / " +
                            core::jsonText(row.toObject(), "frienddate");
                }
            }
            seen.append(start);
        }
        QJsonObject data;
        call("/activity/detail", {{"aid", aid}}, &data);
        seen.append(core::jsonText(data, "cdate") + " / " + core::jsonText(data, "frienddate"));
        return seen;
    }

private Q_SLOTS:
    void init() { f.setUpActivities(); }
    void cleanup() { f.tearDown(); }

    void detailAsSeen() {
        QJsonObject data;
        QCOMPARE(call("/activity/detail", {{"aid", "999"}}), "!" + DemoActivities::kUnknownMessage);
        QCOMPARE(call("/activity/detail", {{"aid", DemoActivities::kOwnOpen}}, &data), QString());
        // Signed out nobody is the organiser or has joined.
        QCOMPARE(core::jsonText(data, "promoter"), QStringLiteral("1"));
        QCOMPARE(core::jsonText(data, "ispi"), QStringLiteral("1"));
        f.signIn();
        QCOMPARE(call("/activity/detail", {{"aid", DemoActivities::kOwnOpen}}, &data), QString());
        QCOMPARE(core::jsonText(data, "promoter"), QStringLiteral("2"));
        QCOMPARE(call("/activity/detail", {{"aid", DemoActivities::kJoined}}, &data), QString());
        QCOMPARE(core::jsonText(data, "ispi"), QStringLiteral("2"));
        const QJsonArray list = data.value("list").toArray();
        QVERIFY(!list.isEmpty());
        QCOMPARE(core::jsonText(list.at(0).toObject(), "userid"),
                 core::jsonText(data.value("userinfo").toObject(), "userid"));
        // The start lies where the clock says: half an hour ago for the one under way.
        QCOMPARE(call("/activity/detail", {{"aid", DemoActivities::kUnderWay}}, &data), QString());
        const QDateTime start =
            QDateTime::fromString(core::jsonText(data, "cdate"), "yyyy-MM-dd HH:mm:ss");
        QVERIFY(qAbs(platform::Clock::nowMs() - 30 * 60000 - start.toMSecsSinceEpoch()) < 1000);
    }

    void joinAndLeave() {
        f.signIn();
        const QString aid = DemoActivities::kManyPeople;
        const int before = f.activities()->people(aid).size();
        QCOMPARE(call("/activity/cancle", {{"aid", aid}}), "!" + DemoActivities::kNotJoinedMessage);
        QCOMPARE(call("/activity/pi", {{"aid", aid}, {"ishowmobile", "1"}}), QString());
        QCOMPARE(f.activities()->people(aid).size(), before + 1);
        QCOMPARE(call("/activity/pi", {{"aid", aid}, {"ishowmobile", "1"}}),
                 "!" + DemoActivities::kJoinedMessage);
        QCOMPARE(call("/activity/cancle", {{"aid", aid}}), QString());
        QCOMPARE(f.activities()->people(aid).size(), before);
        // One cannot join one's own activity, nor one already joined (ended or not).
        QCOMPARE(call("/activity/pi", {{"aid", DemoActivities::kOwnOpen}}),
                 "!" + DemoActivities::kOwnMessage);
        QCOMPARE(call("/activity/pi", {{"aid", DemoActivities::kExpired}}),
                 "!" + DemoActivities::kJoinedMessage);
        QCOMPARE(call("/activity/pi", {{"aid", DemoActivities::kCancelled}}),
                 "!" + DemoActivities::kJoinedMessage);
        QCOMPARE(call("/activity/pi", {{"aid", DemoActivities::kLongText}}), QString());
    }

    // A registration in an activity no longer open (called off by its organiser, expired) is not
    // left: the refusal says the activity has closed and the person stays registered.
    void leavingOneNoLongerOpenIsRefused_data() {
        QTest::addColumn<QString>("aid");
        QTest::newRow("called off") << DemoActivities::kCancelled;
        QTest::newRow("expired") << DemoActivities::kExpired;
    }
    void leavingOneNoLongerOpenIsRefused() {
        QFETCH(QString, aid);
        f.signIn();
        const QString me = f.activities()->demoUserId();
        QVERIFY(f.activities()->people(aid).contains(me));
        QCOMPARE(call("/activity/cancle", {{"aid", aid}}), "!" + DemoActivities::kClosedMessage);
        QVERIFY(f.activities()->people(aid).contains(me));
        QJsonObject data;
        QCOMPARE(call("/activity/detail", {{"aid", aid}}, &data), QString());
        QCOMPARE(core::jsonText(data, "ispi"), QStringLiteral("2"));
    }

    void organiserOnly() {
        f.signIn();
        QCOMPARE(call("/activity/creatorcancle", {{"aid", DemoActivities::kJoined}}),
                 "!" + DemoActivities::kNotOrganiserMessage);
        QCOMPARE(call("/activity/modify", {{"aid", DemoActivities::kJoined}, {"content", "x"}}),
                 "!" + DemoActivities::kNotOrganiserMessage);
        QCOMPARE(call("/activity/modify", {{"aid", DemoActivities::kOwnOpen}, {"content", ""}}),
                 QString());
        QCOMPARE(f.activities()->activity(DemoActivities::kOwnOpen).value("content").toString(),
                 QString());
        QCOMPARE(call("/activity/creatorcancle", {{"aid", DemoActivities::kOwnOpen}}), QString());
        QCOMPARE(f.activities()->activity(DemoActivities::kOwnOpen).value("status").toString(),
                 QStringLiteral("20"));
        QCOMPARE(call("/activity/creatorcancle", {{"aid", DemoActivities::kOwnOpen}}),
                 "!" + DemoActivities::kClosedMessage);
    }

    // A creation checks its values and waits for the review among the user's own.
    void create() {
        f.signIn();
        const QString when =
            platform::Clock::now().addDays(2).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        QVariantMap params{{"title", "读书会"},     {"cdate", when},        {"address", "图书馆"},
                           {"num", "20"},           {"moneytype", "5"},     {"money", ""},
                           {"content", "带本书来"}, {"citycode", "110000"}, {"category", "other"}};
        const QList<QPair<QString, QString>> refused{{"title", ""},           {"cdate", "明天"},
                                                     {"num", "1000"},         {"moneytype", "7"},
                                                     {"category", "boating"}, {"content", ""}};
        for (const auto& [key, value] : refused) {
            QVariantMap bad = params;
            bad.insert(key, value);
            QVERIFY2(call("/activity/create", bad).startsWith("!"), qPrintable(key));
        }
        QCOMPARE(call("/activity/create", params), QString());
        QJsonObject data;
        QCOMPARE(call("/activity/my", {{"cursor", ""}, {"size", "6"}, {"type", "2"}}, &data),
                 QString());
        const QJsonObject first = data.value("list").toArray().first().toObject();
        QCOMPARE(core::jsonText(first, "title"), QStringLiteral("读书会"));
        QCOMPARE(core::jsonText(first, "verifystatus"), QStringLiteral("5"));
        QCOMPARE(core::jsonText(first, "promoter"), QStringLiteral("2"));
        const QString aid = core::jsonText(first, "aid");
        QVERIFY(f.activities()->pendingReview().contains(aid));
        // Not listed for everybody until it passed.
        QCOMPARE(call("/activity/new", {{"cursor", ""}, {"size", "50"}}, &data), QString());
        for (const QJsonValue& row : data.value("list").toArray()) {
            QVERIFY(core::jsonText(row.toObject(), "aid") != aid);
        }
        f.activities()->setReview(aid, "10");
        QCOMPARE(call("/activity/new", {{"cursor", ""}, {"size", "50"}}, &data), QString());
        QCOMPARE(core::jsonText(data.value("list").toArray().first().toObject(), "aid"), aid);
    }

    // A published activity keeps the minute it was given in every reply however late it is read;
    // an edit moves it to the new minute, which stays as well.
    void publishedKeepsItsMinute() {
        f.signIn();
        const QString chosen = minuteIn(2);
        const QString aid = publish(chosen);
        QVERIFY(!aid.isEmpty());
        const qint64 later[] = {0, 70'000, 10 * 60'000};
        for (const qint64 ms : later) {
            platform::Clock::advance(ms);
            QCOMPARE(starts(aid), QStringList(4, shownAs(chosen)));
        }
        const QString moved = minuteIn(3);
        QCOMPARE(call("/activity/modify", {{"aid", aid}, {"content", "改期"}, {"cdate", moved}}),
                 QString());
        for (const qint64 ms : later) {
            platform::Clock::advance(ms);
            QCOMPARE(starts(aid), QStringList(4, shownAs(moved)));
        }
        // A description alone keeps the time; a time that is no time or past changes nothing.
        QCOMPARE(call("/activity/modify", {{"aid", aid}, {"content", "照常"}}), QString());
        QCOMPARE(call("/activity/modify", {{"aid", aid}, {"cdate", "后天"}, {"content", "x"}}),
                 "!" + DemoActivities::kTimeMessage);
        const QString past = platform::Clock::now().addSecs(-60).toString("yyyy-MM-dd HH:mm");
        QCOMPARE(call("/activity/modify", {{"aid", aid}, {"cdate", past}}),
                 "!" + DemoActivities::kTimeMessage);
        QCOMPARE(starts(aid), QStringList(4, shownAs(moved)));
        QCOMPARE(f.activities()->activity(aid).value("content").toString(), QStringLiteral("照常"));
    }

    // The built-in activities keep the times they were given when the service started.
    void builtInTimesStay() {
        auto builtIn = [this] {
            QStringList list;
            for (int aid = 11; aid <= 30; ++aid) {
                list.append(
                    f.activities()->activity(QString::number(aid)).value("cdate").toString());
            }
            QJsonObject data;
            call("/activity/detail", {{"aid", DemoActivities::kUnderWay}}, &data);
            return list << core::jsonText(data, "cdate") + " / " +
                               core::jsonText(data, "frienddate");
        };
        const QStringList seeded = builtIn();
        QVERIFY(!seeded.contains(QString()));
        for (const qint64 ms : {70'000LL, 10 * 60'000LL, 24 * 3600'000LL}) {
            platform::Clock::advance(ms);
            QCOMPARE(builtIn(), seeded);
        }
    }

    // Joining closes an hour after the real start, for a published and a built-in activity.
    void joiningClosesAnHourAfterStart_data() {
        QTest::addColumn<bool>("published");
        QTest::addColumn<int>("minutesAfterStart");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("published, 59 min after") << true << 59 << true;
        QTest::newRow("published, 61 min after") << true << 61 << false;
        QTest::newRow("built-in, 59 min after") << false << 59 << true;
        QTest::newRow("built-in, 61 min after") << false << 61 << false;
    }
    void joiningClosesAnHourAfterStart() {
        QFETCH(bool, published);
        QFETCH(int, minutesAfterStart);
        QFETCH(bool, allowed);
        QString aid = DemoActivities::kUnderWay;  // began half an hour before the service started
        if (published) {
            f.signIn();
            aid = publish(minuteIn(1));
            QVERIFY(!aid.isEmpty());
        }
        const QDateTime start = QDateTime::fromString(
            f.activities()->activity(aid).value("cdate").toString(), "yyyy-MM-dd HH:mm:ss");
        QVERIFY(start.isValid());
        // Somebody who is in neither.
        const QString other = QStringLiteral("13600000030");
        testsupport::signInThroughService(other, sandbox::DemoAccounts::kDemoCode);
        platform::Clock::advance(start.toMSecsSinceEpoch() + minutesAfterStart * 60'000LL -
                                 platform::Clock::nowMs());
        QCOMPARE(call("/activity/pi", {{"aid", aid}, {"ishowmobile", "1"}}),
                 allowed ? QString() : "!" + DemoActivities::kClosedMessage);
        QCOMPARE(f.activities()->people(aid).contains(f.demo->accounts().userIdForMobile(other)),
                 allowed);
    }

    void peoplePages() {
        QJsonObject data;
        const QStringList people = f.activities()->people(DemoActivities::kManyPeople);
        QCOMPARE(people.size(), 25);
        QStringList seen;
        QString cursor;
        for (int page = 0; page < 4; ++page) {
            QCOMPARE(
                call("/activity/pidetail",
                     {{"aid", DemoActivities::kManyPeople}, {"cursor", cursor}, {"size", "10"}},
                     &data),
                QString());
            QCOMPARE(core::jsonText(data, "pnum"), QStringLiteral("25"));
            const QJsonArray list = data.value("list").toArray();
            QCOMPARE(list.size(), qMin(10, 25 - page * 10 > 0 ? 25 - page * 10 : 0));
            for (const QJsonValue& p : list) {
                seen.append(core::jsonText(p.toObject(), "userid"));
                cursor = core::jsonText(p.toObject(), "cursor");
            }
        }
        QCOMPARE(seen, people);
    }
};

BROKER_TEST_MAIN(DemoActivitiesTest)
#include "tst_demoactivities.moc"
