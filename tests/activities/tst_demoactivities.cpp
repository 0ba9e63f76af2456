// The demo service's activities: a record as its asker sees it, joining and leaving with what is
// refused, the organiser's cancel and edit, and the people's pages.
#include "ActivitiesTestSupport.h"
#include "core/JsonText.h"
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
