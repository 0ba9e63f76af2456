// The IM kit's user and group source: a user's record from the database or the service, stored
// for later; groups through the group requests; the card within a group; the lists handed out
// and the fills of the three tables.
#include "ChatTestSupport.h"
#include "IMSourceTestSupport.h"
#include "kits/im/RCGroup.h"
#include "kits/im/views/RCConversationCell.h"
#include "kits/im/views/RCConversationListViewController.h"
#include "kits/im/views/RCTextMessageCell.h"
#include "messages/AFHttpTool.h"
#include "messages/MessageScenes.h"
#include "messages/RCDRCIMDataSource.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"
#include "ui/Routes.h"

using imsource::groupObject;
using imsource::imReply;
using imsource::userObject;
using kits::im::RCUserInfo;
using messages::RCDRCIMDataSource;

namespace {

core::RCDataBaseManager& db() {
    return core::RCDataBaseManager::shareInstance();
}

RCDRCIMDataSource* source() {
    return RCDRCIMDataSource::shareInstance();
}

// Takes any JSON value, not just an array, so that a test can also send a malformed list such as
// plain text.
QJsonObject baseInfo(const QJsonValue& list) {
    return QJsonObject{{"list", list}};
}

// The avatar is built from the id, which lets a test work out the expected portrait from the user
// id alone.
QJsonObject baseUser(const QString& id, const QString& nickname) {
    return QJsonObject{{"userid", id}, {"nickname", nickname}, {"avatar", "https://img/" + id}};
}

// Answered means that the callback runs once, Silent that it does not run at all. A failed lookup
// is not reported to the asker.
enum class Ask { Answered, Silent };

}  // namespace

// Drives the shared data source against a sandbox server. A test sets the replies, calls the
// source, lets the fixture settle, and then compares three things: what the callbacks received,
// which requests the server recorded, and what the SQL tables hold. Source and database are shared
// instances, so the reset before each test is what keeps stored users and groups from answering a
// later test's questions.
class TestIMDataSource : public QObject {
    Q_OBJECT

private:
    imsource::Fixture f;
    sandbox::Server& server() { return f.server(); }
    // The path the source asks for a single user's record. Replies and request counts are keyed by
    // it.
    const QString kBaseInfo = QStringLiteral("/userbase/getuserbaseinfo");

private Q_SLOTS:
    // The server is started once for the whole run; between tests only the state is reset.
    void initTestCase() {
        QVERIFY(f.start());
        messages::registerScenes();
    }
    void init() { f.reset(); }

    // A user's record: from where, answered or not, stored or not, asked again or not.
    void userRecord_data() {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<sandbox::Response>("reply");
        QTest::addColumn<Ask>("outcome");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("stored");
        // How many times the fixture should have seen the session end.
        QTest::addColumn<int>("sessionEnded");
        using sandbox::Response;
        // Holds one user more than was asked for. With 41 asked, 41 must be picked out by its id,
        // and the table check expects one row, so 42 may not be stored along the way.
        const Response found = Response::envelope(
            0, baseInfo(QJsonArray{baseUser("41", "对方"), baseUser("42", "别人")}));
        QTest::newRow("new user: asked, stored")
            << "41" << true << found << Ask::Answered << "对方" << true << 0;
        QTest::newRow("signed out: asked, never stored")
            << "41" << false << found << Ask::Answered << "对方" << false << 0;
        QTest::newRow("error code") << "41" << true << Response::envelope(1, {}, "没有此用户")
                                    << Ask::Silent << "" << false << 0;
        QTest::newRow("HTTP 500") << "41" << true << Response::raw("down", "text/plain", 500)
                                  << Ask::Silent << "" << false << 0;
        // Code -1 differs from the other error codes: the asker hears nothing here either, but the
        // end of the session is signalled once.
        QTest::newRow("session ended") << "41" << true << Response::envelope(-1, {}, "请重新登录")
                                       << Ask::Silent << "" << false << 1;
        // This row and the three after it are successful envelopes without a usable user in them.
        // They must count as "not found" and leave the table empty.
        QTest::newRow("empty list") << "41" << true << Response::envelope(0, baseInfo(QJsonArray()))
                                    << Ask::Silent << "" << false << 0;
        QTest::newRow("list is text") << "41" << true << Response::envelope(0, baseInfo("41"))
                                      << Ask::Silent << "" << false << 0;
        QTest::newRow("element is text")
            << "41" << true << Response::envelope(0, baseInfo(QJsonArray{"41"})) << Ask::Silent
            << "" << false << 0;
        QTest::newRow("data missing")
            << "41" << true << Response::envelope(0) << Ask::Silent << "" << false << 0;
    }
    void userRecord() {
        QFETCH(QString, userId);
        QFETCH(bool, signedIn);
        QFETCH(sandbox::Response, reply);
        QFETCH(Ask, outcome);
        QFETCH(QString, name);
        QFETCH(bool, stored);
        QFETCH(int, sessionEnded);
        // init() has already reset the fixture with its default; this second reset applies the
        // row's sign-in state before anything is asked.
        f.reset(signedIn);
        server().reply(kBaseInfo, reply);

        // The callback shares ownership of the list, so a reply that comes in after the test has
        // returned still has something valid to write to.
        auto answers = std::make_shared<QList<RCUserInfo>>();
        auto take = [answers](const RCUserInfo& u) { answers->append(u); };
        source()->getUserInfoWithUserId(userId, take);
        // The number passed to settle matches the total of requests expected so far: 1 here, 2
        // after the second ask below.
        f.settle(1);
        QCOMPARE(server().requestCount(kBaseInfo), 1);
        QCOMPARE(server().lastRequest(kBaseInfo).queryValue("userids"), userId);
        QCOMPARE(f.sessionEnded(), sessionEnded);
        // Exactly one answer or none, so a callback that ran twice would fail as well.
        QCOMPARE(answers->size(), outcome == Ask::Answered ? 1 : 0);
        if (outcome == Ask::Answered) {
            QCOMPARE(answers->at(0), RCUserInfo(userId, name, "https://img/" + userId));
        }
        // The table is read only when signed in. For the signed-out row, the second request
        // further down is what shows that nothing was stored.
        if (signedIn) {
            QCOMPARE(f.rows("SELECT userid, name, portraitUri FROM USERTABLE"),
                     stored ? QList<QStringList>({{userId, name, "https://img/" + userId}})
                            : QList<QStringList>());
        }

        // Asked again: a stored user comes from the table, anyone else from the service.
        source()->getUserInfoWithUserId(userId, take);
        // No settling on this branch: a stored user has to be answered before the call returns,
        // and the request count has to stay at 1.
        if (stored) {
            QCOMPARE(answers->size(), 2);
            QCOMPARE(answers->at(1).name, name);
            QCOMPARE(server().requestCount(kBaseInfo), 1);
        } else {
            // Nothing was kept from the first try, neither a record nor a remembered failure, so
            // the service is asked a second time.
            f.settle(2);
            QCOMPARE(server().requestCount(kBaseInfo), 2);
        }
    }

    // A chat's cells ask for the same peer together: one request answers them all.
    void asksWhileARequestIsOnItsWayShareIt_data() {
        QTest::addColumn<sandbox::Response>("reply");
        // Callbacks expected from the three asks together: all 3 when the user is found, 0 when
        // the request fails.
        QTest::addColumn<int>("answered");
        QTest::addColumn<int>("sessionEnded");
        QTest::newRow("found") << sandbox::Response::envelope(
                                      0, baseInfo(QJsonArray{baseUser("41", "对方")}))
                               << 3 << 0;
        QTest::newRow("error") << sandbox::Response::envelope(1, {}, "没有此用户") << 0 << 0;
        QTest::newRow("session ended") << sandbox::Response::envelope(-1) << 0 << 1;
    }
    void asksWhileARequestIsOnItsWayShareIt() {
        QFETCH(sandbox::Response, reply);
        QFETCH(int, answered);
        QFETCH(int, sessionEnded);
        server().reply(kBaseInfo, reply);
        auto answers = std::make_shared<int>(0);
        // The three asks are made without returning to the event loop, so no reply can arrive
        // between them and fill the table. One request in total therefore means that the later
        // asks joined the first.
        for (int i = 0; i < 3; ++i) {
            source()->getUserInfoWithUserId("41", [answers](const RCUserInfo&) { ++*answers; });
        }
        f.settle(1);
        QCOMPARE(server().requestCount(kBaseInfo), 1);
        QCOMPARE(*answers, answered);
        // However many asks were waiting, an ended session is signalled once, because there was a
        // single reply.
        QCOMPARE(f.sessionEnded(), sessionEnded);
        // Ended either way: the next ask is answered from the table or asks again.
        source()->getUserInfoWithUserId("41", [answers](const RCUserInfo&) { ++*answers; });
        // After a success the extra ask is answered from the table within the call, taking the
        // count from 3 to 4. After a failure it must send a new request, which shows that the
        // finished one no longer collects askers.
        if (answered) {
            QCOMPARE(*answers, answered + 1);
        } else {
            f.settle(2);
            QCOMPARE(server().requestCount(kBaseInfo), 2);
        }
    }

    // An empty id still gets an answer, with empty fields, and it gets it before the call returns.
    void anEmptyIdIsAnsweredAtOnce() {
        QList<RCUserInfo> answers;
        source()->getUserInfoWithUserId(QString(),
                                        [&answers](const RCUserInfo& u) { answers.append(u); });
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.at(0).name, QStringLiteral(""));
        // Checked on its own because the comparison above treats a null string and an empty one as
        // equal; the answer must carry a real empty string.
        QVERIFY(!answers.at(0).name.isNull());
        QCOMPARE(answers.at(0).portraitUri, QStringLiteral(""));
        QVERIFY(server().requests().isEmpty());
    }

    void aStoredUserIsAnsweredWithoutARequest() {
        db().insertUserToDB({"51", "存过的", "https://img/51"});
        QList<RCUserInfo> answers;
        // Capturing a local by reference works here because the stored user is handed over before
        // the call returns.
        source()->getUserInfoWithUserId("51",
                                        [&answers](const RCUserInfo& u) { answers.append(u); });
        QCOMPARE(answers, QList<RCUserInfo>({{"51", "存过的", "https://img/51"}}));
        QVERIFY(server().requests().isEmpty());
    }

    void groups_data() {
        QTest::addColumn<QString>("groupId");
        QTest::addColumn<sandbox::Response>("reply");
        QTest::addColumn<QString>("name");  // empty: no answer
        QTest::addColumn<int>("requests");
        // The reply would succeed if it were asked for, so the missing answer can only come from
        // the empty id being turned away first.
        QTest::newRow("empty id") << "" << imReply(200, groupObject("", "空")) << "" << 0;
        // The service would answer 404 here, so the name can only have come from the table.
        QTest::newRow("stored") << "9" << imReply(404) << "存过的群" << 0;
        QTest::newRow("from the service")
            << "5" << imReply(200, groupObject("5", "戊群")) << "戊群" << 1;
        QTest::newRow("unknown to the service") << "6" << imReply(404) << "" << 1;
    }
    void groups() {
        QFETCH(QString, groupId);
        QFETCH(sandbox::Response, reply);
        QFETCH(QString, name);
        QFETCH(int, requests);
        // Group 9 is stored for all rows of the table, so the rows with other ids also show that a
        // stored group is not handed out for the wrong id.
        core::RCDGroupInfo stored;
        stored.groupId = "9";
        stored.groupName = "存过的群";
        db().insertGroupToDB(stored);
        server().reply("/get_group", reply);
        auto answers = std::make_shared<QStringList>();
        source()->getGroupInfoWithGroupId(
            groupId, [answers](const kits::im::RCGroup& g) { answers->append(g.groupName); });
        // Rows that expect no request skip the wait, so their answer must already be there when
        // the call returns.
        if (requests) {
            f.settle(requests);
        }
        QCOMPARE(server().requestCount("/get_group"), requests);
        // An empty name in the data stands for no callback at all, not for a group with an empty
        // name.
        QCOMPARE(*answers, name.isEmpty() ? QStringList() : QStringList({name}));
    }

    void cardWithinAGroup_data() {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("groupId");
        QTest::addColumn<bool>("answered");
        // The card depends on both ids together: 30806 in group 22 has one, while changing either
        // id gives no answer.
        QTest::newRow("the one card") << "30806"
                                      << "22" << true;
        QTest::newRow("another user") << "30807"
                                      << "22" << false;
        QTest::newRow("another group") << "30806"
                                       << "23" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
    }
    void cardWithinAGroup() {
        QFETCH(QString, userId);
        QFETCH(QString, groupId);
        QFETCH(bool, answered);
        QList<RCUserInfo> answers;
        // The overload with a group id answers from what the source itself knows: the callback has
        // run by the next line, and no request goes out.
        source()->getUserInfoWithUserId(userId, groupId,
                                        [&answers](const RCUserInfo& u) { answers.append(u); });
        QCOMPARE(answers.size(), answered ? 1 : 0);
        if (answered) {
            QCOMPARE(answers.at(0), RCUserInfo("30806", "我在22群中的名片", QString()));
        }
        QVERIFY(server().requests().isEmpty());
    }

    // getAllUserInfo: an empty table is handed out empty and filled from "friends".
    void allUsersFillAnEmptyTable_data() {
        QTest::addColumn<sandbox::Response>("reply");
        // Whether the completion runs. It tells a finished fill from a failed one, even when the
        // finished fill stored nobody.
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QStringList>("users");
        // Ids may be numbers or numeric text. Of the four elements, 1 and "2" are stored, while
        // the id "bad" and the bare 7 are skipped without spoiling the rest.
        QTest::newRow("200") << imReply(200, QJsonArray{userObject(1, "甲"), userObject("2", "乙"),
                                                        userObject("bad", "丙"), 7})
                             << true << QStringList({"1", "2"});
        QTest::newRow("200 as text code")
            << imReply(200, QJsonArray{userObject(1, "甲")}) << true << QStringList({"1"});
        QTest::newRow("code 500") << imReply(500, QJsonArray{userObject(1, "甲")}) << false
                                  << QStringList();
        // Differs from the accepted single-user row only in the last argument, and that is enough
        // to make the request fail: no completion, no rows.
        QTest::newRow("failed") << imReply(200, QJsonArray{userObject(1, "甲")}, "application/json")
                                << false << QStringList();
        // A result of the wrong shape under code 200 still completes, but there is nothing in it
        // to store.
        QTest::newRow("200, result is an object")
            << imReply(200, userObject(1, "甲")) << true << QStringList();
    }
    void allUsersFillAnEmptyTable() {
        QFETCH(sandbox::Response, reply);
        QFETCH(bool, completed);
        QFETCH(QStringList, users);
        server().reply("/friends", reply);
        int completions = 0;
        // The return value is what the table holds at the time of the call, so the first ask gives
        // an empty list even though a fill has just begun. The users can be had from a later call.
        const QList<RCUserInfo> now = source()->getAllUserInfo(nullptr, [&] { ++completions; });
        QVERIFY(now.isEmpty());
        f.settle();
        QCOMPARE(completions, completed ? 1 : 0);
        QCOMPARE(f.column("SELECT userid FROM USERTABLE ORDER BY userid"), users);
        if (!users.isEmpty()) {
            QCOMPARE(f.rows("SELECT name, portraitUri FROM USERTABLE WHERE userid = '1'"),
                     QList<QStringList>({{"甲", "https://img.example/甲"}}));
            // Filled: handed out at once, nothing asked.
            QCOMPARE(source()->getAllUserInfo(nullptr, [&] { ++completions; }).size(),
                     users.size());
            // The second call found rows in the table, so the count is still the one request of
            // the first call.
            QCOMPARE(server().requestCount("/friends"), 1);
        }
    }

    void allFriendsOnAnEmptyTable_data() {
        QTest::addColumn<sandbox::Response>("reply");
        QTest::addColumn<QStringList>("friends");
        // The last argument decides who counts as a friend: user 1 has 1 and is stored, user 2 has
        // 0 and is left out.
        QTest::newRow("200") << imReply(200,
                                        QJsonArray{userObject(1, "甲", 1), userObject(2, "乙", 0)})
                             << QStringList({"1"});
        QTest::newRow("code 500 leaves it empty") << imReply(500) << QStringList();
    }
    void allFriendsOnAnEmptyTable() {
        QFETCH(sandbox::Response, reply);
        QFETCH(QStringList, friends);
        server().reply("/get_friend", reply);
        int completions = 0;
        QVERIFY(source()->getAllFriends(nullptr, [&] { ++completions; }).isEmpty());
        f.settle();
        // Expected for both rows: unlike getAllUserInfo, this call also runs its completion when
        // the service answers with code 500.
        QCOMPARE(completions, 1);
        QCOMPARE(f.column("SELECT userid FROM FRIENDTABLE"), friends);
    }

    // Filling the groups takes two requests: one lists the groups, the other tells which of them
    // the user has joined.
    void allGroupsOnAnEmptyTable() {
        server().reply("/get_all_group", imReply(200, QJsonArray{groupObject("2", "乙群"),
                                                                 groupObject("1", "甲群")}));
        server().reply("/get_my_group", imReply(200, QJsonArray{groupObject("1", "甲群")}));
        int completions = 0;
        QVERIFY(source()->getAllGroupInfo(nullptr, [&] { ++completions; }).isEmpty());
        f.settle(2);
        // One completion for the pair of requests, not one for each.
        QCOMPARE(completions, 1);
        // Read back from the filled table, with an empty callback because nothing is left to wait
        // for. The service sent 2 before 1, yet group 1 comes first here.
        const QList<core::RCDGroupInfo> groups = source()->getAllGroupInfo(nullptr, {});
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups.at(0).groupId, QStringLiteral("1"));
        // Group 1 is also in the /get_my_group reply and so is marked as joined; group 2 is only
        // in the full list.
        QVERIFY(groups.at(0).isJoin);
        QVERIFY(!groups.at(1).isJoin);
    }

    void cacheAllDataFillsEverythingThenMarksIt() {
        // The mark is removed first, so finding it set at the end proves that this run set it.
        platform::UserDefaults::standard().removeObjectForKey(
            RCDRCIMDataSource::kNotFirstTimeLogin);
        server().reply("/friends", imReply(200, QJsonArray{userObject(1, "甲")}));
        server().reply("/get_all_group", imReply(200, QJsonArray{groupObject("1", "甲群")}));
        server().reply("/get_my_group", imReply(200, QJsonArray()));
        server().reply("/get_friend", imReply(200, QJsonArray{userObject(2, "乙", 1)}));
        int completions = 0;
        source()->cacheAllData(nullptr, [&] { ++completions; });
        // Four requests make up the whole chain, and the single completion belongs to its end.
        f.settle(4);
        QCOMPARE(completions, 1);
        QVERIFY(
            platform::UserDefaults::standard().boolForKey(RCDRCIMDataSource::kNotFirstTimeLogin));
        // User 1 comes from /friends and user 2 from /get_friend: a friend is written to the user
        // table as well as to the friend table.
        QCOMPARE(f.column("SELECT userid FROM USERTABLE ORDER BY userid"), QStringList({"1", "2"}));
        QCOMPARE(f.column("SELECT groupId FROM GROUPTABLEV2"), QStringList({"1"}));
        QCOMPARE(f.column("SELECT userid FROM FRIENDTABLE"), QStringList({"2"}));
        // In order: users, then groups, then friends.
        QStringList order;
        // The server records requests as they arrive, so the paths give the real order of the
        // steps.
        for (const sandbox::RecordedRequest& r : server().requests()) {
            order << r.path;
        }
        QCOMPARE(order,
                 QStringList({"/friends", "/get_all_group", "/get_my_group", "/get_friend"}));
    }

    void cacheAllDataStopsWhenItsReceiverGoes() {
        platform::UserDefaults::standard().removeObjectForKey(
            RCDRCIMDataSource::kNotFirstTimeLogin);
        server().reply("/friends", imReply(200, QJsonArray{userObject(1, "甲")}));
        server().reply("/get_all_group", imReply(200, QJsonArray()));
        // Holding this reply stops the chain in its second step, which gives the test a fixed
        // moment at which to remove the receiver.
        server().holdReplies("/get_all_group");
        // A plain QObject is enough as the receiver; it is created on the heap so that the test
        // can choose when it dies.
        auto* screen = new QObject;
        int completions = 0;
        source()->cacheAllData(screen, [&] { ++completions; });
        // Waits until the chain has really reached the held request. Deleting the receiver earlier
        // would test an earlier step.
        QTRY_COMPARE(server().heldCount("/get_all_group"), 1);
        // The receiver has to go before the reply is let through, or the chain would simply carry
        // on.
        delete screen;
        server().releaseHeld("/get_all_group");
        f.settle(2);
        // Moving the clock past the request deadline also brings out anything that would only have
        // run on a timeout.
        platform::Clock::advance(messages::AFHttpTool::kDeadlineMs);
        QCOMPARE(completions, 0);
        QCOMPARE(server().requestCount("/get_my_group"), 0);
        QCOMPARE(server().requestCount("/get_friend"), 0);
        // The mark must stay unset, because the groups and friends were not fully loaded.
        QVERIFY(
            !platform::UserDefaults::standard().boolForKey(RCDRCIMDataSource::kNotFirstTimeLogin));
    }

    void syncGroupsAndFriends() {
        server().reply("/get_all_group", imReply(200, QJsonArray{groupObject("1", "甲群")}));
        server().reply("/get_my_group", imReply(200, QJsonArray{groupObject("1", "甲群")}));
        server().reply("/get_friend", imReply(200, QJsonArray{userObject(2, "乙", 1)}));
        // Both syncs are started without waiting in between, so their requests may overlap.
        source()->syncGroups();
        QStringList friends;
        source()->syncFriendList(nullptr, [&friends](const QList<messages::RCDUserInfo>& list) {
            // The friends arrive through the callback; ids are gathered here and compared after
            // the fixture has settled, while the local list is still alive.
            for (const auto& u : list) {
                friends << u.userId;
            }
        });
        f.settle(4);
        // Of the four requests waited for, two go to /get_my_group.
        QCOMPARE(server().requestCount("/get_my_group"), 2);
        // The single row also shows that fetching the joined groups twice does not store the group
        // twice.
        QCOMPARE(f.column("SELECT isJoin FROM GROUPTABLEV2"), QStringList({"1"}));
        QCOMPARE(friends, QStringList({"2"}));
    }

    // In the kit's conversation list, a peer's row takes the name the source fetched once.
    void theConversationListShowsTheFetchedName() {
        // A chat fixture of its own, apart from the member f. Its server is the one whose requests
        // are counted below.
        chattest::Fixture chat;
        chat.setUp();
        // Installed before the list is built, so that the first row already looks for its name
        // through the source.
        kits::im::RCIM::shared()->setUserInfoDataSource(source());
        auto* list =
            qobject_cast<kits::im::RCConversationListViewController*>(ui::routes::messages());
        QVERIFY(list);
        chat.nav->pushViewController(list, false);
        chat.peerSends(std::make_shared<kits::im::RCTextMessage>(QStringLiteral("你好")));
        QTRY_COMPARE(list->conversationListDataSource.size(), 1);
        // Fetches the cell anew at each use, since a refresh may replace the cell that an earlier
        // call returned.
        auto row = [list] {
            return qobject_cast<kits::im::RCConversationCell*>(
                list->conversationListTableView->cellForRowAtIndexPath(platform::IndexPath(0, 0)));
        };
        QTRY_COMPARE(row()->conversationTitle->text(), QStringLiteral("对方"));
        QVERIFY(chat.showsText(QStringLiteral("对方")));
        QVERIFY(db().getUserByUserId(chattest::kPeer).has_value());
        // The count so far serves as the baseline. How many requests the first display takes is
        // left open; what matters is that it does not grow afterwards.
        const int asked = chat.server->requestCount(kBaseInfo);
        QVERIFY(asked >= 1);
        // Stored now: the next message's refresh asks nobody.
        chat.peerSends(std::make_shared<kits::im::RCTextMessage>(QStringLiteral("在吗")));
        chat.settle();
        QCOMPARE(chat.server->requestCount(kBaseInfo), asked);
        QCOMPARE(row()->conversationTitle->text(), QStringLiteral("对方"));
        // cleanup code for this local fixture has to be called by hand, as it is not the one that
        // init() resets.
        chat.tearDown();
    }

    // A direction control in another user's text or name never turns round how the rest
    // reads: the row, the bubble and the name show the text without them.
    void directionControlsAreLeftOut() {
        chattest::Fixture chat;
        chat.setUp();
        // The name carries U+202E, the right-to-left override, which would make "gnp.exe" read as
        // "exe.png". It is put both in the service's reply and in the table, so the source hands
        // out the raw name whichever way it is asked.
        chat.server->replyEnvelope(
            kBaseInfo, 0, baseInfo(QJsonArray{baseUser(chattest::kPeer, "对方\u202Egnp.exe")}));
        db().insertUserToDB(RCUserInfo(chattest::kPeer, QStringLiteral("对方\u202Egnp.exe"), {}));
        kits::im::RCIM::shared()->setUserInfoDataSource(source());
        auto* list =
            qobject_cast<kits::im::RCConversationListViewController*>(ui::routes::messages());
        QVERIFY(list);
        chat.nav->pushViewController(list, false);
        // Twelve controls in three groups: five embeddings and overrides, four isolates and three
        // marks. Taking them out leaves the ordinary characters and both spaces, which is the text
        // expected below.
        const QString sent = QStringLiteral(
            "转账\u202A\u202B\u202C\u202D\u202E 0001\u2066\u2067\u2068\u2069 元"
            "\u200E\u200F\u061C");
        chat.peerSends(std::make_shared<kits::im::RCTextMessage>(sent));
        QTRY_COMPARE(list->conversationListDataSource.size(), 1);
        auto row = [list] {
            return qobject_cast<kits::im::RCConversationCell*>(
                list->conversationListTableView->cellForRowAtIndexPath(platform::IndexPath(0, 0)));
        };
        const QString shown = QStringLiteral("转账 0001 元");
        // Only the control is dropped. The letters after it keep their stored order, so the name
        // ends in "gnp.exe".
        const QString name = QStringLiteral("对方gnp.exe");
        QTRY_COMPARE(row()->conversationTitle->text(), name);
        QCOMPARE(row()->messageContentLabel->text(), shown);

        // In the chat: the title, the bubble and the sender's name.
        chat.tapView(row());
        auto* opened =
            qobject_cast<messages::ConversationViewController*>(chat.nav->topViewController());
        QVERIFY(opened);
        // The title is built around the peer's name, so the control must be gone from there as
        // well.
        QCOMPARE(opened->title(), QStringLiteral("与 %1 ").arg(name));
        kits::im::RCTextMessageCell* bubble = nullptr;
        // The lambda is called on the spot and run again at each retry, because the message cells
        // may appear only after the chat has been laid out. Finding a cell also sets bubble for
        // the checks that follow.
        QTRY_VERIFY([&] {
            for (platform::TableViewCell* cell :
                 opened->conversationMessageCollectionView->visibleCells()) {
                // The assignment inside the condition is intended: the cast gives null for other
                // kinds of cell, and the first text cell ends the search.
                if ((bubble = qobject_cast<kits::im::RCTextMessageCell*>(cell))) {
                    return true;
                }
            }
            return false;
        }());
        QCOMPARE(bubble->bubbleLabel->text(), shown);
        QVERIFY(bubble->nicknameLabel->isVisible());
        // Polled, unlike the bubble's text, because the name reaches the cell through the data
        // source and may come later than the message.
        QTRY_COMPARE(bubble->nicknameLabel->text(), name);
        chat.tearDown();
    }
};

BROKER_TEST_MAIN(TestIMDataSource)
#include "tst_imdatasource.moc"
