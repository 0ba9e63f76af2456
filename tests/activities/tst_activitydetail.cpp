// The activity detail: what every state of the record shows (title, button, right item, status
// line, rows), the hour after the start, the three actions with their confirmations, requests,
// notices and interim states, the description's expand control, the participant rows and chats,
// sharing, and the way back from the edit screen.
#include <QJsonArray>
#include <QPushButton>
#include <QScrollArea>

#include "ActivitiesTestSupport.h"
#include "activities/AcPeopleViewController.h"
#include "activities/ActivityHeader.h"
#include "activities/EditActivityViewController.h"
#include "activities/NewInfoViewController.h"
#include "core/JsonText.h"
#include "core/RCDataBaseManager.h"
#include "core/Session.h"
#include "platform/AttributedLabel.h"
#include "platform/BarButtonItem.h"
#include "platform/Hud.h"
#include "platform/NavigationItem.h"
#include "platform/NotificationCenter.h"
#include "platform/PlainLabel.h"
#include "platform/TextView.h"
#include "support/LayoutCheck.h"
#include "support/TestEnvironment.h"
#include "ui/ChatOpener.h"
#include "ui/LoginGate.h"
#include "ui/PlaceholderScreen.h"
#include "ui/share/ShareSheet.h"

using activities::NewInfoViewController;
using sandbox::DemoActivities;

namespace {
const QString kDetail = QStringLiteral("/activity/detail");
}

class ActivityDetailTest : public QObject {
    Q_OBJECT
    activitiestest::Fixture f;

    NewInfoViewController* open(const QJsonObject& record, const QString& from = QString(),
                                const QString& tab = QString()) {
        auto* screen = new NewInfoViewController;
        screen->setFindInfo(record);
        screen->setChuanStr(from);
        screen->setJoinOrPub(tab);
        if (from != QLatin1String("mydetail")) {
            screen->setTitle(QStringLiteral("活动详情"));
        }
        f.nav->pushViewController(screen, false);
        screen->loadViewIfNeeded();
        return screen;
    }

    // The demo's own record as the signed-in asker sees it, opened from the home page.
    NewInfoViewController* openDemo(const QString& aid, const QString& from = QString(),
                                    const QString& tab = QString()) {
        QJsonObject data;
        bool done = false;
        core::Global::getData(kDetail, {{"aid", aid}}, nullptr,
                              [&](const QJsonValue& reply) {
                                  data = reply.toObject();
                                  done = true;
                              },
                              {});
        [&] { QTRY_VERIFY(done); }();
        f.server->clearRequests();
        return open(data, from, tab);
    }

    static QString buttonTitle(NewInfoViewController* s) {
        return s->conformBtn->isVisibleTo(s) ? s->conformBtn->text() : QString();
    }
    static QString rightItem(NewInfoViewController* s) {
        platform::BarButtonItem* item = s->navigationItem()->rightBarButtonItem();
        if (!item) {
            return QStringLiteral("none");
        }
        return item == s->shareButton()
                   ? QStringLiteral("share")
                   : (item == s->editButton() ? QStringLiteral("edit") : QStringLiteral("other"));
    }
    static QString statusLine(NewInfoViewController* s) {
        return s->statusLabel->isVisibleTo(s) ? s->statusLabel->text() : QString();
    }

private Q_SLOTS:
    void init() { f.setUpActivities(); }
    void cleanup() { f.tearDown(); }

    void decisionTable_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QJsonObject>("fields");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("rows");
        const QString my = QStringLiteral("mydetail");
        // Case 1: the joined tab offers leaving whatever "ispi" says.
        QTest::newRow("1 joined tab") << my << "1" << QJsonObject{{"ispi", "1"}} << "活动详情"
                                      << "取消报名"
                                      << "share"
                                      << "" << true;
        QTest::newRow("1 expired") << my << "1" << QJsonObject{{"status", "15"}} << "活动详情"
                                   << ""
                                   << "none"
                                   << "已过期" << true;
        QTest::newRow("1 cancelled") << my << "1" << QJsonObject{{"status", "20"}} << "活动详情"
                                     << ""
                                     << "none"
                                     << "已取消" << true;
        // Case 2: a participant from the other tabs.
        QTest::newRow("2 may join")
            << my << "0" << QJsonObject{{"promoter", "1"}, {"ispi", "1"}} << "活动详情"
            << "我要报名"
            << "share"
            << "" << true;
        QTest::newRow("2 joined") << my << "0" << QJsonObject{{"promoter", "1"}, {"ispi", "2"}}
                                  << "活动详情"
                                  << "取消报名"
                                  << "share"
                                  << "" << true;
        // Cases 3a-3g: the organiser from my activities.
        const QJsonObject own{{"promoter", "2"}};
        auto mine = [&own](const QJsonObject& more) {
            QJsonObject r = own;
            for (auto it = more.begin(); it != more.end(); ++it) {
                r.insert(it.key(), it.value());
            }
            return r;
        };
        QTest::newRow("3a expired") << my << "2" << mine({{"status", "15"}}) << "我的活动详情"
                                    << ""
                                    << "none"
                                    << "已过期" << true;
        QTest::newRow("3b cancelled") << my << "2" << mine({{"status", "20"}}) << "我的活动详情"
                                      << ""
                                      << "none"
                                      << "已取消" << true;
        QTest::newRow("3c failed review")
            << my << "2" << mine({{"verifystatus", "1"}}) << "我的活动详情"
            << ""
            << "none"
            << "未通过审核" << false;
        QTest::newRow("3d pending, old")
            << my << "2" << mine({{"verifystatus", "5"}, {"isedit", "1"}}) << "我的活动详情"
            << ""
            << "none"
            << "已过期" << false;
        QTest::newRow("3e pending") << my << "2" << mine({{"verifystatus", "5"}}) << "我的活动详情"
                                    << ""
                                    << "edit"
                                    << "待审核" << false;
        QTest::newRow("3f in review")
            << my << "2" << mine({{"verifystatus", "8"}}) << "我的活动详情"
            << ""
            << "none"
            << "审核中" << false;
        QTest::newRow("3g passed") << my << "2" << mine({}) << "我的活动详情"
                                   << "取消活动"
                                   << "share"
                                   << "" << true;
        // A promoter other than "1" and "2" is the organiser from my activities...
        QTest::newRow("3g odd promoter")
            << my << "0" << QJsonObject{{"promoter", "7"}} << "我的活动详情"
            << "取消活动"
            << "share"
            << "" << true;
        // ...and a participant from anywhere else (case 5).
        QTest::newRow("5 odd promoter") << ""
                                        << "" << QJsonObject{{"promoter", "7"}} << "活动详情"
                                        << "我要报名"
                                        << "share"
                                        << "" << true;
        // Case 4: the organiser from the list, a banner or the home page.
        QTest::newRow("4 open") << "listdetail"
                                << "" << own << "活动详情"
                                << "取消活动"
                                << "share"
                                << "" << true;
        QTest::newRow("4 expired") << ""
                                   << "" << mine({{"status", "15"}}) << "活动详情"
                                   << ""
                                   << "none"
                                   << "已过期" << true;
        QTest::newRow("4 cancelled") << ""
                                     << "" << mine({{"status", "20"}}) << "活动详情"
                                     << ""
                                     << "none"
                                     << "已取消" << true;
        // Case 5: the share item in every state.
        QTest::newRow("5 may join") << "listdetail"
                                    << "" << QJsonObject{} << "活动详情"
                                    << "我要报名"
                                    << "share"
                                    << "" << true;
        QTest::newRow("5 joined") << ""
                                  << "" << QJsonObject{{"ispi", "2"}} << "活动详情"
                                  << "取消报名"
                                  << "share"
                                  << "" << true;
        QTest::newRow("5 expired") << ""
                                   << "" << QJsonObject{{"status", "15"}} << "活动详情"
                                   << ""
                                   << "share"
                                   << "已过期" << true;
        QTest::newRow("5 cancelled") << ""
                                     << "" << QJsonObject{{"status", "20"}} << "活动详情"
                                     << ""
                                     << "share"
                                     << "已取消" << true;
    }

    void decisionTable() {
        QFETCH(QString, from);
        QFETCH(QString, tab);
        QFETCH(QJsonObject, fields);
        QFETCH(QString, title);
        QFETCH(QString, button);
        QFETCH(QString, item);
        QFETCH(QString, status);
        QFETCH(bool, rows);
        NewInfoViewController* s = open(activitiestest::Fixture::record(fields), from, tab);
        QCOMPARE(s->title(), title);
        QCOMPARE(buttonTitle(s), button);
        QCOMPARE(rightItem(s), item);
        QCOMPARE(statusLine(s), status);
        QCOMPARE(s->peoplenum(), rows ? 3 : 0);
        QCOMPARE(s->peopleRow(0) != nullptr, rows);
        if (status == QStringLiteral("已过期") || status == QStringLiteral("已取消")) {
            QCOMPARE(s->header()->bandColour(), QColor(0x99, 0x99, 0x99));
        }
        if (!rows) {
            // The review states keep a block of 100 without the count row.
            QCOMPARE(s->informationView->height(), NewInfoViewController::kReviewInfoHeight);
        }
        if (status == QStringLiteral("待审核") || status == QStringLiteral("审核中")) {
            QCOMPARE(s->noteLabel->text(), QStringLiteral("请您耐心等待"));
            QVERIFY(!s->countView->isVisibleTo(s));
        }
        if (status == QStringLiteral("未通过审核")) {
            QCOMPARE(s->noteLabel->text(),
                     QStringLiteral("内容包含敏感词，本活动已关闭，请重新发布"));
            QCOMPARE(s->statusLabel->palette().color(QPalette::WindowText), QColor(0xFF, 0x99, 0));
        }
    }

    // In the hour after the start nobody leaves or calls off; both ends of the hour still offer.
    void startWindow_data() {
        QTest::addColumn<qint64>("beganMinutesAgo");  // -1: an unreadable start
        QTest::addColumn<qint64>("extraMs");
        QTest::addColumn<bool>("offered");
        QTest::newRow("at the start") << qint64(0) << qint64(0) << true;
        QTest::newRow("a moment after") << qint64(0) << qint64(1000) << false;
        QTest::newRow("59 minutes") << qint64(59) << qint64(0) << false;
        QTest::newRow("at one hour") << qint64(60) << qint64(0) << true;
        QTest::newRow("61 minutes") << qint64(61) << qint64(0) << true;
        QTest::newRow("unreadable start") << qint64(-1) << qint64(0) << true;
    }

    void startWindow() {
        QFETCH(qint64, beganMinutesAgo);
        QFETCH(qint64, extraMs);
        QFETCH(bool, offered);
        const QString cdate = beganMinutesAgo < 0
                                  ? QStringLiteral("下周六")
                                  : activitiestest::Fixture::startIn(-beganMinutesAgo);
        // Whole seconds: the start parsed back lies exactly on the clock.
        const qint64 now = platform::Clock::nowMs();
        platform::Clock::advance(1000 - now % 1000 + extraMs);
        const QString start =
            beganMinutesAgo < 0 ? cdate
                                : QDateTime::fromMSecsSinceEpoch(platform::Clock::nowMs() -
                                                                 extraMs - beganMinutesAgo * 60000)
                                      .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        for (const QJsonObject& fields :
             {QJsonObject{{"ispi", "2"}}, QJsonObject{{"promoter", "2"}}}) {
            QJsonObject r = activitiestest::Fixture::record(fields);
            r.insert("cdate", start);
            NewInfoViewController* s = open(r);
            const QString expected =
                fields.contains("ispi") ? QStringLiteral("取消报名") : QStringLiteral("取消活动");
            QCOMPARE(buttonTitle(s), offered ? expected : QString());
            QCOMPARE(s->scrollView->height(),
                     offered ? s->height() - NewInfoViewController::kButtonBarHeight : s->height());
            f.nav->popViewController(false);
        }
        // Joining is offered inside the hour as well.
        QJsonObject r = activitiestest::Fixture::record();
        r.insert("cdate", start);
        QCOMPARE(buttonTitle(open(r)), QStringLiteral("我要报名"));
    }

    // Each action: its confirmation, its request, its notice, what the screen shows until the
    // record comes back, and the redraw from the record.
    void actions_data() {
        QTest::addColumn<QString>("aid");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("hud");
        QTest::addColumn<QString>("hudDetail");
        QTest::addColumn<QString>("interim");  // the button's title, or the status line
        QTest::addColumn<QString>("after");
        QTest::newRow("join") << DemoActivities::kManyPeople << "我要报名"
                              << "确定要报名本活动吗"
                              << "/activity/pi"
                              << "报名成功！"
                              << "请您按时参加活动~"
                              << "取消报名"
                              << "取消报名";
        QTest::newRow("leave") << DemoActivities::kJoined << "取消报名"
                               << "确定要取消报名本活动吗"
                               << "/activity/cancle"
                               << "您已取消报名！"
                               << "去看看其他活动吧~"
                               << "我要报名"
                               << "我要报名";
        QTest::newRow("cancel") << DemoActivities::kOwnOpen << "取消活动"
                                << "确定要取消本活动吗"
                                << "/activity/creatorcancle"
                                << "活动已成功取消！"
                                << ""
                                << "已取消"
                                << "已取消";
    }

    void actions() {
        QFETCH(QString, aid);
        QFETCH(QString, offered);
        QFETCH(QString, message);
        QFETCH(QString, path);
        QFETCH(QString, hud);
        QFETCH(QString, hudDetail);
        QFETCH(QString, interim);
        QFETCH(QString, after);
        f.signIn();
        NewInfoViewController* s = openDemo(aid);
        QCOMPARE(buttonTitle(s), offered);

        // "再考虑一下" sends nothing.
        f.tap(s->conformBtn);
        QCOMPARE(f.answerAlert(QStringLiteral("再考虑一下")), message);
        f.settleRequests();
        QCOMPARE(f.server->requestCount(path), 0);

        f.server->holdReplies(kDetail);
        f.tap(s->conformBtn);
        QCOMPARE(f.topAlert()->title(), QStringLiteral("提示"));
        QCOMPARE(f.answerAlert(QStringLiteral("确定")), message);
        QTRY_COMPARE(f.server->heldCount(kDetail), 1);
        const sandbox::RecordedRequest sent = f.server->lastRequest(path);
        QCOMPARE(sent.queryValue("aid"), aid);
        QCOMPARE(sent.query.hasQueryItem("ishowmobile"), path == QLatin1String("/activity/pi"));
        if (path == QLatin1String("/activity/pi")) {
            QCOMPARE(sent.queryValue("ishowmobile"), QStringLiteral("1"));
        }
        QCOMPARE(s->activityId(), aid);
        QCOMPARE(platform::Hud::visibleText(), hud);
        QCOMPARE(platform::Hud::visibleHuds().last()->detailText(), hudDetail);
        // The refetch covers the window; meanwhile the interim state shows.
        QVERIFY(!f.overlaysClear());
        QCOMPARE(f.server->lastRequest(kDetail).queryValue("aid"), aid);
        if (path == QLatin1String("/activity/creatorcancle")) {
            QCOMPARE(statusLine(s), interim);
            QCOMPARE(buttonTitle(s), QString());
            QCOMPARE(rightItem(s), QStringLiteral("none"));
            QCOMPARE(s->header()->bandColour(), QColor(0x99, 0x99, 0x99));
        } else {
            QCOMPARE(buttonTitle(s), interim);
        }
        QVERIFY(f.server->releaseHeld(kDetail));
        f.server->holdReplies(kDetail, false);
        QTRY_VERIFY(f.overlaysClear());
        QCOMPARE(core::jsonText(s->findInfo(), "aid"), aid);
        if (path == QLatin1String("/activity/creatorcancle")) {
            QCOMPARE(core::jsonText(s->findInfo(), "status"), QStringLiteral("20"));
            QCOMPARE(statusLine(s), after);
        } else {
            QCOMPARE(buttonTitle(s), after);
        }
        // The notice goes by itself.
        platform::Clock::advance(1600);
        QCOMPARE(platform::Hud::visibleText(), QString());
    }

    // The action went out and its answer never came readable: it may have been made. The alert
    // says so and where to look instead of inviting a retry, the record is read again at once,
    // and until that read has ended a second confirmation sends nothing; then the button and the
    // count are the service's. One press sent one request.
    void lostAnswerReadsTheDetailAgain_data() {
        QTest::addColumn<QString>("aid");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reply");  // what reaches the app after the service acted
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("button");  // after the re-read
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("people");  // the count after the re-read, from before's + this
        QTest::newRow("join, connection closed") << DemoActivities::kManyPeople << "/activity/pi"
                                                 << "drop"
                                                 << "我要报名"
                                                 << "取消报名"
                                                 << "" << 1;
        QTest::newRow("leave, 502") << DemoActivities::kJoined << "/activity/cancle"
                                    << "502"
                                    << "取消报名"
                                    << "我要报名"
                                    << "" << -1;
        QTest::newRow("cancel, a page") << DemoActivities::kOwnOpen << "/activity/creatorcancle"
                                        << "html"
                                        << "取消活动"
                                        << ""
                                        << "已取消" << 0;
    }
    void lostAnswerReadsTheDetailAgain() {
        QFETCH(QString, aid);
        QFETCH(QString, path);
        QFETCH(QString, reply);
        QFETCH(QString, offered);
        QFETCH(QString, button);
        QFETCH(QString, status);
        QFETCH(int, people);
        f.signIn();
        NewInfoViewController* s = openDemo(aid);
        QCOMPARE(buttonTitle(s), offered);
        const int before = core::jsonText(s->findInfo(), "pnum").toInt();
        f.server->spoilNextReply(path, [reply](const sandbox::Response&) {
            if (reply == QLatin1String("drop")) {
                return sandbox::Response::drop();
            }
            return sandbox::Response::raw("<html>Bad Gateway</html>", "text/html",
                                          reply == QLatin1String("502") ? 502 : 200);
        });
        f.server->holdReplies(kDetail);  // the re-read answers when the test lets it
        f.tap(s->conformBtn);
        f.answerAlert(QStringLiteral("确定"));
        QTRY_VERIFY(f.topAlert());
        const QString shown = f.topAlert()->message();
        QVERIFY2(shown.startsWith(QStringLiteral("未能收到")), qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("我的活动")));
        QVERIFY(!shown.contains(core::kNetworkErrorText));
        // No "failed" notice: the action may well have been made.
        QCOMPARE(platform::Hud::visibleText(), QString());
        QTRY_COMPARE(f.server->heldCount(kDetail), 1);
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Return), shown);

        // Until the record is back, a second confirmation sends nothing.
        s->clickedButtonAtIndex(nullptr, 1);
        f.settleRequests();
        QCOMPARE(f.server->requestCount(path), 1);
        QCOMPARE(f.alertMessages(), QStringList());

        f.server->holdReplies(kDetail, false);
        QVERIFY(f.server->releaseHeld(kDetail));
        QTRY_VERIFY(f.overlaysClear());
        QCOMPARE(buttonTitle(s), button);
        QCOMPARE(statusLine(s), status);
        QCOMPARE(rightItem(s), status.isEmpty() ? QStringLiteral("share") : QStringLiteral("none"));
        QCOMPARE(s->pnumStatus->text(), QStringLiteral("已报名 %1 人").arg(before + people));
        QCOMPARE(f.server->requestCount(path), 1);
        QCOMPARE(f.alertMessages(), QStringList());
    }

    // The screen still offers "我要报名" while the service already has the sign-up (made from
    // elsewhere, or by a press whose answer was lost): the refusal is shown as written, and the
    // record read again puts the button and the count right.
    void refusalAfterTheActionReadsAgain() {
        f.signIn();
        NewInfoViewController* s = openDemo(DemoActivities::kManyPeople);
        QCOMPARE(s->pnumStatus->text(), QStringLiteral("已报名 25 人"));
        bool joined = false;
        core::Global::getData("/activity/pi", {{"aid", DemoActivities::kManyPeople}}, nullptr,
                              [&joined](const QJsonValue&) { joined = true; }, {});
        QTRY_VERIFY(joined);
        f.tap(s->conformBtn);
        f.answerAlert(QStringLiteral("确定"));
        // The notice says it, as the service wrote it; no alert covers it.
        QTRY_COMPARE(platform::Hud::visibleText(), QStringLiteral("报名失败！"));
        QCOMPARE(platform::Hud::visibleHuds().last()->detailText(), DemoActivities::kJoinedMessage);
        QTRY_VERIFY(f.overlaysClear());
        QCOMPARE(f.server->requestCount(kDetail), 1);
        QCOMPARE(buttonTitle(s), QStringLiteral("取消报名"));
        QCOMPARE(s->pnumStatus->text(), QStringLiteral("已报名 26 人"));
        QCOMPARE(f.server->requestCount("/activity/pi"), 2);
    }

    // Opened from 我的 → 参与活动 the button offers 取消报名; once this screen's 取消报名 went
    // through, was refused (the registration was already gone) or lost its answer, the record
    // read again decides: 我要报名, which signs up again, and then 取消报名.
    void theJoinedTabFollowsTheServiceAfterLeaving_data() {
        QTest::addColumn<QString>("reply");  // "made", "refused" (left elsewhere before), "lost"
        QTest::addColumn<QString>("hud");
        QTest::addColumn<QString>("hudDetail");
        QTest::newRow("made") << "made"
                              << "您已取消报名！"
                              << "去看看其他活动吧~";
        QTest::newRow("refused") << "refused"
                                 << "取消报名失败！" << DemoActivities::kNotJoinedMessage;
        QTest::newRow("lost") << "lost"
                              << ""
                              << "";
    }
    void theJoinedTabFollowsTheServiceAfterLeaving() {
        QFETCH(QString, reply);
        QFETCH(QString, hud);
        QFETCH(QString, hudDetail);
        const QString aid = DemoActivities::kJoined;
        f.signIn();
        NewInfoViewController* s = openDemo(aid, "mydetail", "1");
        QCOMPARE(buttonTitle(s), QStringLiteral("取消报名"));
        const int people = core::jsonText(s->findInfo(), "pnum").toInt();
        if (reply == QLatin1String("refused")) {
            bool left = false;
            core::Global::getData("/activity/cancle", {{"aid", aid}}, nullptr,
                                  [&left](const QJsonValue&) { left = true; }, {});
            QTRY_VERIFY(left);
        } else if (reply == QLatin1String("lost")) {
            f.server->spoilNextReply("/activity/cancle", [](const sandbox::Response&) {
                return sandbox::Response::drop();
            });
        }
        f.click(s->conformBtn);
        QCOMPARE(f.answerAlert(QStringLiteral("确定")), QStringLiteral("确定要取消报名本活动吗"));
        if (reply == QLatin1String("lost")) {
            QTRY_VERIFY(f.topAlert());
            QVERIFY(f.topAlert()->message().startsWith(QStringLiteral("未能收到取消报名结果")));
            f.answerAlert();
        } else {
            QTRY_COMPARE(platform::Hud::visibleText(), hud);
            QCOMPARE(platform::Hud::visibleHuds().last()->detailText(), hudDetail);
        }
        QTRY_VERIFY(f.overlaysClear());
        QTRY_COMPARE(f.server->requestCount(kDetail), 1);
        QTRY_VERIFY(f.overlaysClear());
        QCOMPARE(core::jsonText(s->findInfo(), "ispi"), QStringLiteral("1"));
        QCOMPARE(buttonTitle(s), QStringLiteral("我要报名"));
        QCOMPARE(s->pnumStatus->text(), QStringLiteral("已报名 %1 人").arg(people - 1));
        QCOMPARE(f.alertMessages(), QStringList());
        platform::Clock::advance(2000);  // the notice goes

        f.click(s->conformBtn);
        QCOMPARE(f.answerAlert(QStringLiteral("确定")), QStringLiteral("确定要报名本活动吗"));
        QTRY_COMPARE(platform::Hud::visibleText(), QStringLiteral("报名成功！"));
        QTRY_COMPARE(f.server->requestCount(kDetail), 2);
        QTRY_VERIFY(f.overlaysClear());
        QCOMPARE(buttonTitle(s), QStringLiteral("取消报名"));
        QCOMPARE(s->pnumStatus->text(), QStringLiteral("已报名 %1 人").arg(people));
        QVERIFY(f.activities()->people(aid).contains(f.activities()->demoUserId()));
    }

    // A refused action keeps the record and the button; the notice carries the service's text.
    void failedActions_data() {
        QTest::addColumn<QJsonObject>("fields");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("hud");
        QTest::addColumn<QString>("button");
        QTest::newRow("join") << QJsonObject{} << "/activity/pi"
                              << "报名失败！"
                              << "我要报名";
        QTest::newRow("leave") << QJsonObject{{"ispi", "2"}} << "/activity/cancle"
                               << "取消报名失败！"
                               << "取消报名";
        QTest::newRow("cancel") << QJsonObject{{"promoter", "2"}} << "/activity/creatorcancle"
                                << "活动取消失败！"
                                << "取消活动";
    }

    void failedActions() {
        QFETCH(QJsonObject, fields);
        QFETCH(QString, path);
        QFETCH(QString, hud);
        QFETCH(QString, button);
        f.signIn();
        f.server->replyEnvelope(path, 1, QJsonValue(), QStringLiteral("名额已满"));
        NewInfoViewController* s = open(activitiestest::Fixture::record(fields));
        const QJsonObject before = s->findInfo();
        f.tap(s->conformBtn);
        f.answerAlert(QStringLiteral("确定"));
        QTRY_COMPARE(platform::Hud::visibleText(), hud);
        QCOMPARE(platform::Hud::visibleHuds().last()->detailText(), QStringLiteral("名额已满"));
        // No alert covers the notice, and the record is asked for again (this one the service
        // does not know: the screen keeps what it had).
        QTRY_COMPARE(f.server->requestCount(kDetail), 1);
        QTRY_VERIFY(f.overlaysClear());
        QCOMPARE(buttonTitle(s), button);
        QCOMPARE(s->findInfo(), before);
        QCOMPARE(f.alertMessages(), QStringList());
    }

    // A refetch that fails keeps the interim state and says why.
    void failedRefetch() {
        f.signIn();
        NewInfoViewController* s = openDemo(DemoActivities::kManyPeople);
        f.server->replyEnvelope(kDetail, 1, QJsonValue(), QStringLiteral("活动不存在"));
        f.tap(s->conformBtn);
        f.answerAlert(QStringLiteral("确定"));
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(QStringLiteral("确定")), QStringLiteral("活动不存在"));
        QVERIFY(f.overlaysClear());
        QCOMPARE(buttonTitle(s), QStringLiteral("取消报名"));
    }

    // Without a signed-in user the button and the rows present the sign-in scene and send
    // nothing.
    void loginGate() {
        NewInfoViewController* s = open(activitiestest::Fixture::record());
        f.tap(s->conformBtn);
        QVERIFY(ui::LoginGate::presented(s));
        QCOMPARE(f.alertMessages(), QStringList());
        s->presentedViewController()->dismissViewController(false);
        QTRY_VERIFY(!ui::LoginGate::presented(s));
        f.tapView(s->peopleRow(1));
        QVERIFY(ui::LoginGate::presented(s));
        QCOMPARE(f.nav->topViewController(), s);
        f.settleRequests();
        QCOMPARE(f.server->requestCount("/activity/pi"), 0);
    }

    // Signed in at the button's gate, the person sees the record as the service tells it to
    // them: their own activity offers its cancelling, not "我要报名".
    void theRecordIsReadAgainAfterSigningInAtTheGate() {
        NewInfoViewController* s = openDemo(DemoActivities::kOwnOpen);
        QCOMPARE(buttonTitle(s), QStringLiteral("我要报名"));
        f.tap(s->conformBtn);
        QVERIFY(ui::LoginGate::presented(s));
        f.signIn();
        s->presentedViewController()->dismissViewController(false);
        QTRY_COMPARE(buttonTitle(s), QStringLiteral("取消活动"));
        QCOMPARE(f.server->requestCount(kDetail), 1);
        QCOMPARE(f.server->requestCount("/activity/pi"), 0);
        // Shown again under the same sign-in: nothing more to read.
        f.nav->pushViewController(new platform::ViewController, false);
        f.nav->popViewController(false);
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kDetail), 1);
    }

    // Tab meets 查看全部, each person's row and the button beneath them in the order drawn;
    // Return on a row acts as its tap (signed out: the sign-in scene).
    void theKeyboardReachesThePeopleInTheOrderDrawn() {
        NewInfoViewController* s = open(activitiestest::Fixture::record());
        QVERIFY(s->peopleRow(1));
        const QStringList controls{"lookAllBtn", "peopleRow", "conformBtn"};
        QStringList cycle = f.tabCycle();
        cycle.removeIf([&controls](const QString& name) { return !controls.contains(name); });
        const qsizetype from = qMax<qsizetype>(0, cycle.indexOf(QStringLiteral("lookAllBtn")));
        cycle = cycle.mid(from) + cycle.first(from);
        QStringList expected{"lookAllBtn"};
        for (int i = 0; s->peopleRow(i); ++i) {
            expected << "peopleRow";
        }
        expected << "conformBtn";
        QCOMPARE(cycle, expected);
        QVERIFY(f.tabTo(s->peopleRow(1)));
        f.press(Qt::Key_Return);
        QVERIFY(ui::LoginGate::presented(s));
        QCOMPARE(f.server->requestCount("/activity/pi"), 0);
    }

    void description_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("expandable");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("one line") << "一起聊聊。" << false;
        QTest::newRow("long") << QString(200, QChar(0x8BF4)) << true;
        QTest::newRow("unbroken token") << QString(300, QLatin1Char('x')) << true;
    }

    void description() {
        QFETCH(QString, content);
        QFETCH(bool, expandable);
        NewInfoViewController* s = open(activitiestest::Fixture::record({{"content", content}}));
        QCOMPARE(s->buttonViewY(), expandable ? NewInfoViewController::kExpandedTop
                                              : NewInfoViewController::kCollapsedTop);
        QCOMPARE(s->buttonView->y(), s->buttonViewY());
        QCOMPARE(s->headView_btn->isVisibleTo(s), expandable);
        QCOMPARE(s->detailLabel->text(), content);
        // Collapsed: two whole drawn lines at most (a longer text ends in "…" on purpose).
        QVERIFY(s->detailLabel->showsWholeText());
        QCOMPARE(s->detailLabel->height(), s->detailLabel->heightForWidth(s->detailLabel->width()));
        if (!expandable) {
            f.tapView(s->header());
            QVERIFY(!s->isOpen());
            return;
        }
        QCOMPARE(s->headView_btn->text(), QStringLiteral("展开内容"));
        const int collapsedTop = s->informationView->y();
        f.tapView(s->headView);
        QVERIFY(s->isOpen());
        QCOMPARE(s->headView_btn->text(), QStringLiteral("收起内容"));
        QVERIFY(s->ellipsisLabel->isVisibleTo(s));
        QVERIFY(!s->detailLabel->isVisibleTo(s));
        QVERIFY(s->informationView->y() > collapsedTop);
        // Open: every character drawn, the token broken over lines inside the screen.
        QVERIFY(s->ellipsisLabel->showsWholeText());
        QVERIFY(s->ellipsisLabel->geometry().right() < s->width());
        QVERIFY(s->informationView->y() >= s->ellipsisLabel->geometry().bottom());
        f.tapView(s->headView);
        QVERIFY(!s->isOpen());
        QCOMPARE(s->headView_btn->text(), QStringLiteral("展开内容"));
        QCOMPARE(s->informationView->y(), collapsedTop);
    }

    // Rows: one per person, the badge on the first, the last separator full width; none for an
    // empty list.
    void rows_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("four") << 4;
    }

    void rows() {
        QFETCH(int, count);
        NewInfoViewController* s = open(
            activitiestest::Fixture::record({{"list", activitiestest::Fixture::people(count)}}));
        QCOMPARE(s->peoplenum(), count);
        QCOMPARE(s->informationView->height(),
                 NewInfoViewController::kInfoHeight + NewInfoViewController::kRowHeight * count);
        for (int i = 0; i < count; ++i) {
            QWidget* row = s->peopleRow(i);
            QVERIFY(row);
            QCOMPARE(row->findChild<QWidget*>("flag")->isVisibleTo(row), i == 0);
            QCOMPARE(row->findChild<platform::PlainLabel*>("nameLabel")->text(),
                     QStringLiteral("成员%1").arg(i + 1));
            QCOMPARE(row->findChild<QWidget*>("line")->x(), i == count - 1 ? 0 : 15);
        }
        QVERIFY(!s->peopleRow(count));
    }

    // A long nickname is cut at 100 points and the badge follows it.
    void longNickname() {
        QJsonArray list = activitiestest::Fixture::people(2);
        QJsonObject first = list.at(0).toObject();
        first.insert("nickname", QStringLiteral("一个名字非常非常非常长的发起人"));
        list.replace(0, first);
        NewInfoViewController* s = open(activitiestest::Fixture::record({{"list", list}}));
        auto* name = s->peopleRow(0)->findChild<platform::PlainLabel*>("nameLabel");
        QCOMPARE(name->width(), 100);
        QCOMPARE(s->peopleRow(0)->findChild<QWidget*>("flag")->x(), 75 + 100 + 8);
        // Drawn cut with "…" at a whole character.
        QVERIFY(name->shownText().endsWith(QChar(0x2026)));
        QVERIFY(name->text().startsWith(name->shownText().chopped(1)));
        QVERIFY(name->fontMetrics().horizontalAdvance(name->shownText()) <= 100);
    }

    // The sandbox's hostile texts (huge, unbroken, control characters, empty) in every field
    // a person reads: the layout check finds nothing cut, outside, invisible or unnamed.
    void hostileTextsLayOut_data() { testsupport::layoutcheck::addHostileTextRows(); }
    void hostileTextsLayOut() {
        QFETCH(QString, text);
        QJsonArray list = activitiestest::Fixture::people(2);
        QJsonObject first = list.at(0).toObject();
        first.insert("nickname", text);
        list.replace(0, first);
        NewInfoViewController* s = open(activitiestest::Fixture::record(
            {{"title", text}, {"content", text}, {"address", text}, {"list", list}}));
        QTRY_VERIFY(s->isVisible());
        const QStringList findings = testsupport::layoutcheck::findings(s);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
        if (s->headView->isVisibleTo(s)) {
            f.tapView(s->headView);  // the whole description
            const QStringList open = testsupport::layoutcheck::findings(s);
            QVERIFY2(open.isEmpty(), qPrintable(open.join(u'\n')));
        }
    }

    void chatWithPeople() {
        f.signIn();
        NewInfoViewController* s = open(activitiestest::Fixture::record());
        f.tapView(s->peopleRow(2));
        auto* chat = qobject_cast<ui::PlaceholderScreen*>(f.nav->topViewController());
        QVERIFY(chat);
        QCOMPARE(chat->className(), QStringLiteral("ConversationViewController"));
        QCOMPARE(chat->title(), QStringLiteral("与 成员3 "));
        QCOMPARE(chat->receivedValue("conversationType").toInt(), 1);
        QCOMPARE(chat->receivedValue("targetId").toString(), QStringLiteral("7003"));
        // The person is stored first, so the chat has a name and a picture to show.
        const auto stored =
            core::RCDataBaseManager::shareInstance().getUserByUserId(QStringLiteral("7003"));
        QVERIFY(stored);
        QCOMPARE(stored->name, QStringLiteral("成员3"));
        f.nav->popViewController(false);
        // Tags outside the current list open nothing.
        for (int tag : {NewInfoViewController::kRowTag - 1, NewInfoViewController::kRowTag + 3}) {
            s->chatWithpeople(tag);
            QCOMPARE(f.nav->topViewController(), s);
        }
    }

    // One's own row among the detail's people opens no chat with oneself: a notice says so.
    void noChatWithOneselfAmongThePeople() {
        f.signIn();
        QJsonArray people = activitiestest::Fixture::people(3);
        people[1] = QJsonObject{{"userid", core::Session::shared().userId()},
                                {"nickname", "KeyNick"},
                                {"avatar", QString()}};
        NewInfoViewController* s = open(activitiestest::Fixture::record({{"list", people}}));
        f.tapView(s->peopleRow(1));
        QCOMPARE(f.nav->topViewController(), s);
        QCOMPARE(platform::Hud::visibleText(), ui::ChatOpener::kWithOneself);
    }

    // "pnum" "1" (the organiser alone) lists nobody; otherwise the participants open.
    void lookAll() {
        NewInfoViewController* alone = open(activitiestest::Fixture::record({{"pnum", "1"}}));
        f.tap(alone->lookAllBtn);
        QCOMPARE(f.nav->topViewController(), alone);
        f.nav->popViewController(false);
        NewInfoViewController* s = open(activitiestest::Fixture::record());
        f.tap(s->lookAllBtn);
        auto* people =
            qobject_cast<activities::AcPeopleViewController*>(f.nav->topViewController());
        QVERIFY(people);
        QCOMPARE(people->title(), QStringLiteral("活动参与人"));
        QCOMPARE(core::jsonText(people->infoDictionary(), "aid"), QStringLiteral("901"));
    }

    void registeredCount() {
        NewInfoViewController* s = open(activitiestest::Fixture::record({{"pnum", "12"}}));
        QCOMPARE(s->pnumStatus->text(), QStringLiteral("已报名 12 人"));
        QCOMPARE(s->pnumStatus->runs().at(1).color, QColor(0xFF, 0x66, 0x00));
    }

    void head() {
        NewInfoViewController* s = open(activitiestest::Fixture::record(
            {{"category", "ktv"}, {"moneytypename", "免费"}, {"num", "30"}}));
        activities::ActivityHeader* h = s->header();
        QCOMPARE(h->bandColour(), QColor(0x66, 0x33, 0x99));
        QCOMPARE(h->infoTitleLabel->text(), QStringLiteral("周末沙龙"));
        QCOMPARE(h->timeLabel->text(), QStringLiteral("12月20日 19:00"));
        QCOMPARE(h->timeLabel->property("tag").toInt(), 19);
        QCOMPARE(h->infoPeopleLabel->text(), QStringLiteral("邀请 30 人"));
        QCOMPARE(h->feeBadge->text(), QStringLiteral("免费"));
        QCOMPARE(h->feeBadge->property("colour").value<QColor>(), QColor(0x7E, 0xCE, 0xF4));
        QCOMPARE(h->feeBadge->x(), h->infoPeopleLabel->geometry().right() + 1 + 8);
        QCOMPARE(h->infoPlaceLabel->text(), QStringLiteral("北京市朝阳区"));
        f.nav->popViewController(false);
        // An unknown category keeps the band's own colour.
        NewInfoViewController* other =
            open(activitiestest::Fixture::record({{"category", "boating"}}));
        QCOMPARE(other->header()->bandColour(), activities::ActivityHeader::defaultBandColour());
        QVERIFY(!other->header()->typeIcon->isVisibleTo(other));
    }

    // The share sheet carries the record's link and text; the link is shared, never opened.
    void share() {
        NewInfoViewController* s = open(activitiestest::Fixture::record());
        s->shareButton()->triggered();
        QVERIFY(s->shareSheet()->isOpen());
        QCOMPARE(s->shareSheet()->shareUrl, QStringLiteral("https://www.loanbroker.example/a/901"));
        QCOMPARE(s->shareSheet()->shareContent, QStringLiteral("一起来"));
        // No icon has arrived: nothing to send along.
        QVERIFY(s->shareSheet()->chatImage().isNull());
        QVERIFY(f.showsText(QStringLiteral("微信")));
        QVERIFY(f.showsText(QStringLiteral("朋友圈")));
        s->closePick();
        QVERIFY(!s->shareSheet()->isOpen());
    }

    // The organiser's pending activity: the edit screen cancels it, and the detail shows it
    // cancelled through "acChangeBtn".
    void cancelFromEdit() {
        f.signIn();
        NewInfoViewController* s = openDemo(DemoActivities::kOwnPending, "mydetail", "2");
        QCOMPARE(rightItem(s), QStringLiteral("edit"));
        s->editButton()->triggered();
        auto* edit =
            qobject_cast<activities::EditActivityViewController*>(f.nav->topViewController());
        QVERIFY(edit);
        QCOMPARE(edit->title(), QStringLiteral("编辑活动详情"));
        f.tap(edit->deleteButton);
        QCOMPARE(f.answerAlert(QStringLiteral("确定")), QStringLiteral("确定要取消本活动吗"));
        QTRY_COMPARE(f.nav->topViewController(), s);
        QCOMPARE(platform::Hud::visibleText(), QStringLiteral("活动已成功取消！"));
        QCOMPARE(f.server->lastRequest("/activity/creatorcancle").queryValue("aid"),
                 DemoActivities::kOwnPending);
        QCOMPARE(statusLine(s), QStringLiteral("已取消"));
        QCOMPARE(buttonTitle(s), QString());
        QCOMPARE(rightItem(s), QStringLiteral("none"));
        QCOMPARE(f.activities()->activity(DemoActivities::kOwnPending).value("status").toString(),
                 QStringLiteral("20"));
    }

    // Cancelling from the edit screen with the answer lost: the alert says it may have been
    // done and where to look; the record read again decides. Cancelled: back to the detail,
    // which shows it; not cancelled: the screen stays with the text as typed.
    void lostCancelFromEdit_data() {
        QTest::addColumn<bool>("acted");
        QTest::newRow("the service cancelled it") << true;
        QTest::newRow("the service never saw it") << false;
    }
    void lostCancelFromEdit() {
        QFETCH(bool, acted);
        const QString path = QStringLiteral("/activity/creatorcancle");
        f.signIn();
        NewInfoViewController* s = openDemo(DemoActivities::kOwnPending, "mydetail", "2");
        s->editButton()->triggered();
        auto* edit =
            qobject_cast<activities::EditActivityViewController*>(f.nav->topViewController());
        QVERIFY(edit);
        edit->editTextview->setText(QStringLiteral("改过的说明"));
        if (acted) {
            f.server->spoilNextReply(
                path, [](const sandbox::Response&) { return sandbox::Response::drop(); });
        } else {
            f.server->reply(path, sandbox::Response::drop());
        }
        f.tap(edit->deleteButton);
        QCOMPARE(f.answerAlert(QStringLiteral("确定")), QStringLiteral("确定要取消本活动吗"));
        QTRY_VERIFY(f.topAlert());
        const QString shown = f.answerAlertWithKey(Qt::Key_Return);
        QVERIFY2(shown.startsWith(QStringLiteral("未能收到取消活动结果")), qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("我的活动")));
        QTRY_COMPARE(f.server->requestCount(kDetail), 1);
        QTRY_VERIFY(f.overlaysClear());
        f.settleRequests();
        QCOMPARE(f.server->requestCount(path), 1);
        QCOMPARE(f.alertMessages(), QStringList());
        QCOMPARE(platform::Hud::visibleText(), QString());
        if (acted) {
            QTRY_COMPARE(f.nav->topViewController(), s);
            QCOMPARE(statusLine(s), QStringLiteral("已取消"));
            QCOMPARE(buttonTitle(s), QString());
            QCOMPARE(rightItem(s), QStringLiteral("none"));
        } else {
            QCOMPARE(f.nav->topViewController(), edit);
            QCOMPARE(edit->editTextview->text(), QStringLiteral("改过的说明"));
            QCOMPARE(statusLine(s), QStringLiteral("待审核"));
        }
    }

    // Saving an emptied description hands the empty text back; the detail fetches the record.
    void editHandsBack() {
        f.signIn();
        NewInfoViewController* s = openDemo(DemoActivities::kOwnPending, "mydetail", "2");
        s->editButton()->triggered();
        auto* edit =
            qobject_cast<activities::EditActivityViewController*>(f.nav->topViewController());
        QVERIFY(edit);
        edit->editTextview->setText(QString());
        QCOMPARE(edit->l->text(), QStringLiteral("请填写活动内容"));
        f.tap(edit->updateBtn);
        QTRY_COMPARE(f.nav->topViewController(), s);
        QCOMPARE(f.server->lastRequest("/activity/modify").queryValue("content"), QString());
        QVERIFY(f.server->lastRequest("/activity/modify").query.hasQueryItem("content"));
        QTRY_VERIFY(f.overlaysClear());
        QCOMPARE(f.server->lastRequest(kDetail).queryValue("aid"), DemoActivities::kOwnPending);
        QCOMPARE(core::jsonText(s->findInfo(), "content"), QString());
        QCOMPARE(s->detailLabel->text(), QString());
    }

    // A first save goes through, a second one's answer is lost after the service stored it: the
    // network text (a second save sets the same text), no notice over it, the edit screen keeps
    // the text, and the detail under it shows the record read again, not the first save's text.
    void aLostSaveShowsTheRecordTheServiceHolds() {
        f.signIn();
        NewInfoViewController* s = openDemo(DemoActivities::kOwnPending, "mydetail", "2");
        const auto save = [this, s](const QString& text) {
            s->editButton()->triggered();
            auto* edit =
                qobject_cast<activities::EditActivityViewController*>(f.nav->topViewController());
            QVERIFY(edit);
            QTRY_VERIFY(edit->isVisible());
            edit->editTextview->setText(text);
            f.tap(edit->updateBtn);
        };
        save(QStringLiteral("fee lost mod1"));
        QTRY_COMPARE(f.nav->topViewController(), s);
        QTRY_COMPARE(s->detailLabel->text(), QStringLiteral("fee lost mod1"));
        QTRY_VERIFY(f.overlaysClear());
        f.settleRequests();

        f.server->spoilNextReply(QStringLiteral("/activity/modify"), [](const sandbox::Response&) {
            return sandbox::Response::drop();
        });
        const int reads = f.server->requestCount(kDetail);
        save(QStringLiteral("fee lost mod12"));
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.alertMessages(), QStringList{core::kNetworkErrorText});
        QTRY_COMPARE(f.server->requestCount(kDetail), reads + 1);
        QTRY_COMPARE(s->detailLabel->text(), QStringLiteral("fee lost mod12"));
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Return), core::kNetworkErrorText);
        auto* edit =
            qobject_cast<activities::EditActivityViewController*>(f.nav->topViewController());
        QVERIFY(edit);
        QCOMPARE(edit->editTextview->text(), QStringLiteral("fee lost mod12"));
        QVERIFY(platform::Hud::visibleText() != QStringLiteral("活动编辑失败！"));
        QCOMPARE(core::jsonText(s->findInfo(), "content"), QStringLiteral("fee lost mod12"));
    }

    // "acChangeBtn" reaches only living details; a detail gone is not called.
    void changeNotificationEndsWithScreen() {
        NewInfoViewController* s = open(activitiestest::Fixture::record());
        QPointer<NewInfoViewController> gone(s);
        f.nav->popViewController(false);
        QTRY_VERIFY(!gone);
        platform::NotificationCenter::defaultCenter().postNotification(
            NewInfoViewController::kChangeNotification);
        NewInfoViewController* live = open(activitiestest::Fixture::record());
        platform::NotificationCenter::defaultCenter().postNotification(
            NewInfoViewController::kChangeNotification);
        QCOMPARE(statusLine(live), QStringLiteral("已取消"));
        QCOMPARE(buttonTitle(live), QString());
    }
};

BROKER_TEST_MAIN(ActivityDetailTest)
#include "tst_activitydetail.moc"
