// The group and friend records: what each reply of the group and friend service stores in the
// signed-in user's database and answers, including replies of the wrong shape.
#include "IMSourceTestSupport.h"
#include "messages/RCDHttpTool.h"
#include "support/TestEnvironment.h"

using core::RCDGroupInfo;
using imsource::groupObject;
using imsource::imReply;
using imsource::userObject;
using messages::RCDHttpTool;
using messages::RCDUserInfo;

namespace {

core::RCDataBaseManager& db() {
    return core::RCDataBaseManager::shareInstance();
}

// Collects what a callback is given, one entry per call. That keeps "answered with an empty list"
// (count 1) apart from "not answered" (count 0), a difference many of these tests turn on.
template <typename T>
struct Answers {
    QList<T> values;
    int count() const { return int(values.size()); }
    // The callback holds a pointer to this object, so the object must stay in place, neither moved
    // nor destroyed, until the last reply has been handled.
    std::function<void(const T&)> take() {
        return [this](const T& value) { values.append(value); };
    }
};

QStringList groupIds(const QList<RCDGroupInfo>& groups) {
    QStringList ids;
    for (const RCDGroupInfo& g : groups) {
        ids << g.groupId;
    }
    return ids;
}

QStringList userIds(const QList<RCDUserInfo>& users) {
    QStringList ids;
    for (const RCDUserInfo& u : users) {
        ids << u.userId;
    }
    return ids;
}

// A group as it might have been stored earlier: id "9" gets the name "旧群9", and the other fields
// keep their defaults. The old name lets a test tell a kept row from a freshly received one.
RCDGroupInfo storedGroup(const QString& id) {
    RCDGroupInfo group;
    group.groupId = id;
    group.groupName = QStringLiteral("旧群") + id;
    return group;
}

// The body says code 200 with an empty list, but the content type makes the request layer report a
// failure. A test that gets the failure result therefore shows that the body was not used.
const sandbox::Response kJsonTyped = imReply(200, QJsonArray(), "application/json");

}  // namespace

// Each test plants rows in the signed-in user's database, sets the server's reply for a path,
// calls RCDHttpTool and waits for the replies. It then compares the callback's values with the
// tables, because the two can differ: a failed friend request answers from the table, while a
// failed group-by-id request gives no answer. Data functions list the reply shapes, and the
// function of the same name runs once per row.
class TestIMRecords : public QObject {
    Q_OBJECT

private:
    imsource::Fixture f;
    sandbox::Server& server() { return f.server(); }
    RCDHttpTool& tool() { return RCDHttpTool::shareInstance(); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.start()); }
    // allGroups belongs to the shared tool, so it outlives a test and would carry its groups into
    // the next one unless cleared here.
    void init() {
        f.reset();
        tool().allGroups.clear();
    }

    // Only elements whose status reads 1 are friends; the table is emptied first.
    void friendsKeepOnlyStatusOne() {
        // An old row that the reply doesn't contain; it must be gone afterwards.
        db().insertFriendToDB({"99", "旧好友", ""});
        // Numbers and numeric strings both count, for the id and for the status. Kept are 1, "2"
        // and 6.0, the last stored as "6". Dropped are status 0, status "2", a missing status, an
        // element that is no object, and the id "abc" although its status is 1.
        server().reply(
            "/get_friend",
            imReply(200, QJsonArray{userObject(1, "甲", 1), userObject("2", "乙", "1"),
                                    userObject(3, "丙", 0), userObject(4, "丁", "2"),
                                    userObject(5, "戊"), QStringLiteral("not a user"),
                                    userObject("abc", "己", 1), userObject(6.0, "庚", 1.0)}));
        Answers<QList<RCDUserInfo>> answers;
        tool().getFriends(nullptr, answers.take());
        f.settle();
        QCOMPARE(answers.count(), 1);
        const QList<RCDUserInfo> friends = answers.values.at(0);
        QCOMPARE(userIds(friends), QStringList({"1", "2", "6"}));
        QCOMPARE(friends.at(0).name, QStringLiteral("甲"));
        QCOMPARE(friends.at(0).email, QStringLiteral("甲@example.com"));
        QCOMPARE(friends.at(0).status, QStringLiteral("1"));
        QCOMPARE(f.column("SELECT userid FROM FRIENDTABLE ORDER BY userid"),
                 QStringList({"1", "2", "6"}));
        // The friends are written to the general user table as well, with the same filter applied.
        QCOMPARE(f.column("SELECT userid FROM USERTABLE ORDER BY userid"),
                 QStringList({"1", "2", "6"}));
        QCOMPARE(f.rows("SELECT name, portraitUri FROM FRIENDTABLE WHERE userid = '2'"),
                 QList<QStringList>({{"乙", "https://img.example/乙"}}));
    }

    // The column "answered" is what the callback gets and "table" what FRIENDTABLE holds
    // afterwards. Friend 99 is stored beforehand, so a kept table shows "99" and an emptied one
    // shows nothing.
    void friendsOtherReplies_data() {
        QTest::addColumn<sandbox::Response>("reply");
        QTest::addColumn<QStringList>("answered");
        QTest::addColumn<QStringList>("table");
        // A reply that arrives with another code is not a failure: the callback gets an empty list
        // and not the stored friends, and the user in the result is ignored.
        QTest::newRow("code 500: empty, table kept")
            << imReply(500, QJsonArray{userObject(1, "甲", 1)}) << QStringList()
            << QStringList({"99"});
        QTest::newRow("failure: the stored friends")
            << kJsonTyped << QStringList({"99"}) << QStringList({"99"});
        // Code 200 alone is enough to empty the table, even when the result can't be read as a
        // list.
        QTest::newRow("200 with a text result: empty, table emptied")
            << imReply(200, QStringLiteral("none")) << QStringList() << QStringList();
        QTest::newRow("200 without result: empty, table emptied")
            << imReply(200) << QStringList() << QStringList();
        QTest::newRow("200, nobody with status 1")
            << imReply(200, QJsonArray{userObject(1, "甲", 0)}) << QStringList() << QStringList();
    }
    void friendsOtherReplies() {
        QFETCH(sandbox::Response, reply);
        QFETCH(QStringList, answered);
        QFETCH(QStringList, table);
        db().insertFriendToDB({"99", "旧好友", ""});
        server().reply("/get_friend", reply);
        Answers<QList<RCDUserInfo>> answers;
        tool().getFriends(nullptr, answers.take());
        f.settle();
        // Exactly one answer is due in all these cases, failures included; the list is read only
        // after this check.
        QCOMPARE(answers.count(), 1);
        QCOMPARE(userIds(answers.values.at(0)), answered);
        QCOMPARE(f.column("SELECT userid FROM FRIENDTABLE"), table);
    }

    void isMyFriend_data() {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<sandbox::Response>("reply");
        QTest::addColumn<bool>("isFriend");
        const sandbox::Response list =
            imReply(200, QJsonArray{userObject(1, "甲", 1), userObject(3, "丙", 0)});
        QTest::newRow("status 1") << "1" << list << true;
        QTest::newRow("status 0") << "3" << list << false;
        QTest::newRow("unknown") << "42" << list << false;
        // User 1 is in the table, yet the answer is false. This differs from getFriends, which
        // falls back on the stored friends when the request fails.
        QTest::newRow("failed, though stored") << "1" << kJsonTyped << false;
    }
    void isMyFriend() {
        QFETCH(QString, userId);
        QFETCH(sandbox::Response, reply);
        QFETCH(bool, isFriend);
        // Stored for all rows, so a true answer has to be earned by the reply and a false one
        // shows that the row was not consulted.
        db().insertFriendToDB({"1", "甲", ""});
        server().reply("/get_friend", reply);
        QList<bool> answers;
        // Only the id is filled in; the match doesn't need a name or a portrait.
        tool().isMyFriendWithUserInfo({userId, "", ""}, nullptr,
                                      [&answers](bool value) { answers << value; });
        f.settle();
        QCOMPARE(answers, QList<bool>({isFriend}));
    }

    // "get_all_group" then "get_my_group": the joined flags, allGroups and the answer.
    void allGroupsThenMine_data() {
        // Only the second reply varies. "answered" tells whether the callback runs at all, since a
        // failure of the second request leaves the caller without an answer.
        QTest::addColumn<sandbox::Response>("mine");
        QTest::addColumn<bool>("answered");
        QTest::newRow("joined 2") << imReply(200, QJsonArray{groupObject("2", "乙群")}) << true;
        QTest::newRow("my groups fail") << kJsonTyped << false;
        QTest::newRow("my groups not JSON")
            << sandbox::Response::raw("<html>", "text/html") << false;
        QTest::newRow("my groups without result") << imReply(200) << false;
    }
    void allGroupsThenMine() {
        QFETCH(sandbox::Response, mine);
        QFETCH(bool, answered);
        // Two different leftovers: group 9 in the table and "earlier" in the tool's list. They
        // show separately when each of the two is replaced.
        db().insertGroupToDB(storedGroup("9"));
        tool().allGroups = {storedGroup("earlier")};
        QJsonObject bare{{"id", 3}, {"name", "丙群"}};  // no portrait, no introduce
        // Code 500 is deliberate: this request takes the groups from the result whatever the code
        // says. The text and the empty object are skipped, which leaves three groups.
        server().reply("/get_all_group",
                       imReply(500, QJsonArray{groupObject("1", "甲群"), groupObject("2", "乙群"),
                                               bare, QStringLiteral("junk"), QJsonObject()}));
        server().reply("/get_my_group", mine);
        Answers<QList<RCDGroupInfo>> answers;
        tool().getAllGroupsWithCompletion(nullptr, answers.take());
        // Two replies are awaited, because the second request follows from the first.
        f.settle(2);

        // Stored whatever its code, the earlier groups gone.
        QCOMPARE(f.column("SELECT groupId FROM GROUPTABLEV2 ORDER BY groupId"),
                 QStringList({"1", "2", "3"}));
        // Fields missing from the reply are stored as empty text, and the row is still kept.
        QCOMPARE(f.rows("SELECT portraitUri, introduce FROM GROUPTABLEV2 WHERE groupId = '3'"),
                 QList<QStringList>({{"", ""}}));
        QCOMPARE(f.rows("SELECT name, portraitUri, introduce, inNumber, maxNumber, creatorId, "
                        "creatorTime FROM GROUPTABLEV2 WHERE groupId = '1'"),
                 QList<QStringList>({{"甲群", "https://img.example/g1", "甲群的介绍", "3", "500",
                                      "7", "2016-05-03"}}));
        // The first reply has already replaced the table by the time the second one fails. So the
        // new groups are stored with isJoin 0, while the tool's list stays as it was and the
        // callback is not called.
        if (!answered) {
            QCOMPARE(answers.count(), 0);
            QCOMPARE(groupIds(tool().allGroups), QStringList({"earlier"}));
            QCOMPARE(f.column("SELECT isJoin FROM GROUPTABLEV2 ORDER BY groupId"),
                     QStringList({"0", "0", "0"}));
            return;
        }
        QCOMPARE(answers.count(), 1);
        QCOMPARE(groupIds(answers.values.at(0)), QStringList({"1", "2", "3"}));
        QCOMPARE(groupIds(tool().allGroups), QStringList({"1", "2", "3"}));
        // Index 1 is group 2, the one in the "get_my_group" reply. Its flag has to be set in the
        // list as well as in the table.
        QVERIFY(tool().allGroups.at(1).isJoin);
        QVERIFY(!tool().allGroups.at(0).isJoin);
        QCOMPARE(f.column("SELECT isJoin FROM GROUPTABLEV2 ORDER BY groupId"),
                 QStringList({"0", "1", "0"}));
    }

    // "answers" counts the callback's calls and "myRequests" the follow-up requests. The follow-up
    // is sent only in the last row, where the first reply has a result, even though that result
    // holds no groups.
    void allGroupsOtherReplies_data() {
        QTest::addColumn<sandbox::Response>("all");
        QTest::addColumn<int>("answers");
        QTest::addColumn<QStringList>("answered");
        QTest::addColumn<QStringList>("table");
        QTest::addColumn<int>("myRequests");
        // Neither an answer nor a change: the callback isn't called and group 9 stays, unlike a
        // failure, which answers with the stored groups.
        QTest::newRow("without result: nothing")
            << imReply(200) << 0 << QStringList() << QStringList({"9"}) << 0;
        QTest::newRow("failure: the stored groups")
            << kJsonTyped << 1 << QStringList({"9"}) << QStringList({"9"}) << 0;
        QTest::newRow("non-JSON body: the stored groups")
            << sandbox::Response::raw("oops", "text/html") << 1 << QStringList({"9"})
            << QStringList({"9"}) << 0;
        // The text counts as a result with no groups in it, so the table is emptied, the joined
        // groups are requested and the callback gets an empty list.
        QTest::newRow("a text result reads as no groups")
            << imReply(200, QStringLiteral("x")) << 1 << QStringList() << QStringList() << 1;
    }
    void allGroupsOtherReplies() {
        QFETCH(sandbox::Response, all);
        QFETCH(int, answers);
        QFETCH(QStringList, answered);
        QFETCH(QStringList, table);
        QFETCH(int, myRequests);
        db().insertGroupToDB(storedGroup("9"));
        server().reply("/get_all_group", all);
        // Set for all rows, so a count of 0 means the request was not sent, not that it went
        // unanswered.
        server().reply("/get_my_group", imReply(200, QJsonArray()));
        Answers<QList<RCDGroupInfo>> got;
        tool().getAllGroupsWithCompletion(nullptr, got.take());
        f.settle(1 + myRequests);
        QCOMPARE(server().requestCount("/get_my_group"), myRequests);
        QCOMPARE(got.count(), answers);
        // Without an answer there is no first entry to read.
        if (answers) {
            QCOMPARE(groupIds(got.values.at(0)), answered);
        }
        QCOMPARE(f.column("SELECT groupId FROM GROUPTABLEV2"), table);
    }

    // A group is taken only if the code is 200, the result is a single object and its id is the
    // one asked for. In the other rows the callback isn't called and nothing is stored.
    void groupById_data() {
        QTest::addColumn<sandbox::Response>("reply");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("stored");
        QTest::newRow("found") << imReply(200, groupObject("5", "戊群")) << true << true;
        // Group 5 was asked for and group 6 came back, so the reply is dropped.
        QTest::newRow("another id") << imReply(200, groupObject("6", "己群")) << false << false;
        QTest::newRow("unknown group") << imReply(404) << false << false;
        QTest::newRow("result on another code")
            << imReply(500, groupObject("5", "戊群")) << false << false;
        QTest::newRow("result is a list")
            << imReply(200, QJsonArray{groupObject("5", "戊群")}) << false << false;
        QTest::newRow("application/json")
            << imReply(200, groupObject("5", "戊群"), "application/json") << false << false;
    }
    void groupById() {
        QFETCH(sandbox::Response, reply);
        QFETCH(bool, answered);
        QFETCH(bool, stored);
        server().reply("/get_group", reply);
        Answers<RCDGroupInfo> got;
        tool().getGroupByID("5", nullptr, got.take());
        f.settle();
        QCOMPARE(server().lastRequest("/get_group").queryValue("id"), QStringLiteral("5"));
        QCOMPARE(got.count(), answered ? 1 : 0);
        if (answered) {
            QCOMPARE(got.values.at(0).groupName, QStringLiteral("戊群"));
        }
        QCOMPARE(f.column("SELECT groupId FROM GROUPTABLEV2 WHERE groupId = '5'").size(),
                 stored ? 1 : 0);
    }

    // There is no settle here: the callback runs before getGroupByID returns, so the count is
    // already 1 on the next line.
    void aStoredGroupIsAnsweredWithoutARequest() {
        db().insertGroupToDB(storedGroup("9"));
        Answers<RCDGroupInfo> got;
        tool().getGroupByID("9", nullptr, got.take());
        QCOMPARE(got.count(), 1);
        QCOMPARE(got.values.at(0).groupName, QStringLiteral("旧群9"));
        QCOMPARE(server().requests().size(), 0);
    }

    // The yes-or-no operations: true only for "200"; deleting a friend also drops the row.
    void yesOrNo_data() {
        // Three rows for each of five paths, fifteen in all. The path travels as a column because
        // the test picks the call by it.
        QTest::addColumn<QString>("path");
        QTest::addColumn<sandbox::Response>("reply");
        QTest::addColumn<bool>("done");
        const QStringList paths = {"/join_group", "/quit_group", "/request_friend",
                                   "/process_request_friend", "/delete_friend"};
        for (const QString& path : paths) {
            // The result is an empty string; the code alone decides the answer.
            QTest::addRow("%s 200", qPrintable(path)) << path << imReply(200, QString()) << true;
            QTest::addRow("%s 400", qPrintable(path)) << path << imReply(400) << false;
            QTest::addRow("%s failed", qPrintable(path)) << path << kJsonTyped << false;
        }
    }
    void yesOrNo() {
        QFETCH(QString, path);
        QFETCH(sandbox::Response, reply);
        QFETCH(bool, done);
        // Friend 8 is stored for all paths, so the check at the end also shows that the other
        // operations, and a refused deletion, leave the row alone.
        db().insertFriendToDB({"8", "朋友", ""});
        server().reply(path, reply);
        QList<bool> answers;
        auto take = [&answers](bool value) { answers << value; };
        if (path == "/join_group") {
            // The group name is passed in but must not reach the server, which the query check
            // below confirms.
            tool().joinGroup(12, "不发送", nullptr, take);
        } else if (path == "/quit_group") {
            tool().quitGroup(12, nullptr, take);
        } else if (path == "/request_friend") {
            tool().requestFriend("8", nullptr, take);
        } else if (path == "/process_request_friend") {
            tool().processRequestFriend("8", true, nullptr, take);
        } else {
            tool().deleteFriend("8", nullptr, take);
        }
        f.settle();
        QCOMPARE(answers, QList<bool>({done}));
        const sandbox::RecordedRequest request = server().lastRequest(path);
        // The two group operations put the id in the query; the three friend operations send it in
        // the form body.
        if (path.endsWith("_group")) {
            QCOMPARE(request.queryValue("id"), QStringLiteral("12"));
            QVERIFY(!request.query.hasQueryItem("name"));
        } else {
            QCOMPARE(request.formValue("id"), QStringLiteral("8"));
        }
        if (path == "/process_request_friend") {
            QCOMPARE(request.formValue("is_access"), QStringLiteral("1"));
        }
        // The row goes only when the server has confirmed the deletion with 200.
        const bool gone = path == "/delete_friend" && done;
        QCOMPARE(f.column("SELECT userid FROM FRIENDTABLE"),
                 gone ? QStringList() : QStringList({"8"}));
    }

    // A rename is applied to the tool's allGroups on code 200 only. The database row keeps the old
    // name in all three rows.
    void updateGroupRenamesOnlyTheKeptList_data() {
        QTest::addColumn<sandbox::Response>("reply");
        QTest::addColumn<bool>("done");
        QTest::newRow("200") << imReply(200, QString()) << true;
        QTest::newRow("403") << imReply(403) << false;
        QTest::newRow("failed") << kJsonTyped << false;
    }
    void updateGroupRenamesOnlyTheKeptList() {
        QFETCH(sandbox::Response, reply);
        QFETCH(bool, done);
        db().insertGroupToDB(storedGroup("12"));
        // Group 13 is the control: it must keep its name when group 12 is renamed. The id is
        // passed as the number 12 and matched with the text "12".
        tool().allGroups = {storedGroup("12"), storedGroup("13")};
        server().reply("/update_group", reply);
        QList<bool> answers;
        tool().updateGroupById(12, "新名", "新介绍", nullptr,
                               [&answers](bool value) { answers << value; });
        f.settle();
        QCOMPARE(answers, QList<bool>({done}));
        QCOMPARE(tool().allGroups.at(0).groupName, done ? QString("新名") : QString("旧群12"));
        QCOMPARE(tool().allGroups.at(0).introduce, done ? QString("新介绍") : QString());
        QCOMPARE(tool().allGroups.at(1).groupName, QString("旧群13"));
        QCOMPARE(f.column("SELECT name FROM GROUPTABLEV2"), QStringList({"旧群12"}));
    }

    // The two searches differ in the shapes they accept: by email, a single object or a list; by
    // name, a list only. Whatever can't be used gives one answer with an empty list, and so does a
    // failure.
    void searches_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<sandbox::Response>("reply");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("email, one object")
            << "/seach_email" << imReply(200, userObject(7, "庚")) << QStringList({"7"});
        QTest::newRow("email, a list")
            << "/seach_email"
            << imReply(200, QJsonArray{userObject(7, "庚"), userObject("8", "辛")})
            << QStringList({"7", "8"});
        QTest::newRow("email, a number") << "/seach_email" << imReply(200, 7) << QStringList();
        QTest::newRow("email, 404")
            << "/seach_email" << imReply(404, userObject(7, "庚")) << QStringList();
        QTest::newRow("email, failed") << "/seach_email" << kJsonTyped << QStringList();
        // The number 3 in the list is skipped without spoiling the user beside it.
        QTest::newRow("name, a list")
            << "/seach_name" << imReply(200, QJsonArray{userObject(7, "庚"), 3})
            << QStringList({"7"});
        QTest::newRow("name, one object")
            << "/seach_name" << imReply(200, userObject(7, "庚")) << QStringList();
        QTest::newRow("name, failed") << "/seach_name" << kJsonTyped << QStringList();
    }
    void searches() {
        QFETCH(QString, path);
        QFETCH(sandbox::Response, reply);
        QFETCH(QStringList, found);
        server().reply(path, reply);
        Answers<QList<RCDUserInfo>> got;
        if (path == "/seach_email") {
            tool().searchFriendListByEmail("x@example.com", nullptr, got.take());
        } else {
            tool().searchFriendListByName("庚", nullptr, got.take());
        }
        f.settle();
        QCOMPARE(got.count(), 1);
        QCOMPARE(userIds(got.values.at(0)), found);
    }

    void userById_data() {
        QTest::addColumn<sandbox::Response>("reply");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("stored");
        QTest::newRow("200") << imReply(200, userObject(31, "壬")) << "壬" << true;
        QTest::newRow("404") << imReply(404) << "name31" << false;
        // An object is not enough: with the id "x" and no name it is treated like no user.
        QTest::newRow("200 without a usable user")
            << imReply(200, QJsonObject{{"id", "x"}}) << "name31" << false;
        QTest::newRow("failed") << kJsonTyped << "name31" << false;
    }
    void userById() {
        QFETCH(sandbox::Response, reply);
        QFETCH(QString, name);
        QFETCH(bool, stored);
        server().reply("/profile", reply);
        Answers<kits::im::RCUserInfo> got;
        tool().getUserInfoByUserID("31", nullptr, got.take());
        f.settle();
        QCOMPARE(got.count(), 1);
        QCOMPARE(got.values.at(0).userId, QStringLiteral("31"));
        QCOMPARE(got.values.at(0).name, name);
        QCOMPARE(f.column("SELECT name FROM USERTABLE WHERE userid = '31'"),
                 stored ? QStringList({name}) : QStringList());
        // Stored: answered from the table from now on.
        if (stored) {
            // No settle is needed, because the stored user is answered during the call. The
            // request count stays at 1.
            tool().getUserInfoByUserID("31", nullptr, got.take());
            QCOMPARE(got.count(), 2);
            QCOMPARE(server().requestCount("/profile"), 1);
        }
    }

    // The user changes while the reply is held back. The callback still runs once, but the friends
    // of the first user must not be written anywhere.
    void nothingIsStoredForAnotherUser() {
        server().reply("/get_friend", imReply(200, QJsonArray{userObject(1, "甲", 1)}));
        server().holdReplies("/get_friend");
        Answers<QList<RCDUserInfo>> got;
        tool().getFriends(nullptr, got.take());
        // The request has to reach the server before the user is switched; otherwise it would not
        // belong to the first user.
        QTRY_COMPARE(server().heldCount("/get_friend"), 1);
        const QString first = f.userId;
        core::Session::shared().userInfo = QJsonObject{{"userid", first + "-next"}};
        server().releaseHeld("/get_friend");
        f.settle();
        QCOMPARE(got.count(), 1);
        QVERIFY(db().getAllFriends().isEmpty());
        QVERIFY(f.column("SELECT userid FROM FRIENDTABLE").isEmpty());
    }
};

BROKER_TEST_MAIN(TestIMRecords)
#include "tst_imrecords.moc"
