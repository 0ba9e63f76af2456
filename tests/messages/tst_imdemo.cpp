// The group and friend requests against the demo service's module for them: what the running
// demo answers, and that its state follows what the client does.
#include "IMSourceTestSupport.h"
#include "messages/AFHttpTool.h"
#include "messages/RCDHttpTool.h"
#include "messages/RCDRCIMDataSource.h"
#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoIMGroups.h"
#include "sandbox/lib/DemoModules.h"
#include "sandbox/lib/DemoService.h"
#include "support/TestEnvironment.h"

using messages::AFHttpTool;
using messages::RCDHttpTool;
using sandbox::DemoIMGroups;

namespace {

QStringList names(const QList<messages::RCDUserInfo>& users) {
    QStringList out;
    for (const auto& u : users) {
        out << u.name;
    }
    return out;
}

// With joinedOnly set, groups whose isJoin is false are left out. The order of the answer is kept,
// so comparing the result with a list checks the order too.
QStringList groupNames(const QList<core::RCDGroupInfo>& groups, bool joinedOnly = false) {
    QStringList out;
    for (const auto& g : groups) {
        if (!joinedOnly || g.isJoin) {
            out << g.groupName;
        }
    }
    return out;
}

}  // namespace

// Each test gets a fresh demo service, with its data loaded, installed on the fixture's server. A
// test calls the client tools, lets settle wait for the replies, then compares the callback's
// values, the user's tables and the service's own state. The counts given to settle run on through
// a test: 2 after the two group requests, 3 once the join is added.
class TestIMDemo : public QObject {
    Q_OBJECT

private:
    imsource::Fixture f;
    // Built on a pointer to f's server, so it is declared after f and therefore destroyed before
    // it.
    std::unique_ptr<sandbox::DemoService> m_demo;
    RCDHttpTool& tool() { return RCDHttpTool::shareInstance(); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.start()); }
    // The fixture is reset before a service is built on its server. Installing comes last: if the
    // data fails to load, QVERIFY2 returns from init first and that service is not installed.
    void init() {
        f.reset();
        m_demo = std::make_unique<sandbox::DemoService>(&f.server());
        sandbox::addDemoModules(*m_demo);
        QVERIFY2(m_demo->loadData(), qPrintable(m_demo->errorString()));
        m_demo->install();
    }
    void cleanup() { m_demo.reset(); }

    void friendsAreTheDemoAccountsAndPartners() {
        QList<messages::RCDUserInfo> friends;
        tool().getFriends(nullptr, [&friends](const auto& list) { friends = list; });
        f.settle();
        const QStringList shown = names(friends);
        for (const char* name : {"演示顾问", "新顾问", "马超", "朱琳"}) {
            QVERIFY2(shown.contains(QString::fromUtf8(name)), name);
        }
        // A request not yet accepted is no friend.
        QVERIFY(!shown.contains("李明"));
        // The answer and the stored table must agree in number. A query without rows would give an
        // empty string here, which fails the comparison instead of reading past the end.
        QCOMPARE(f.column("SELECT COUNT(*) FROM FRIENDTABLE").value(0),
                 QString::number(friends.size()));
    }

    void groupsWithTheJoinedOnes() {
        QList<core::RCDGroupInfo> groups;
        tool().getAllGroupsWithCompletion(nullptr, [&groups](const auto& list) { groups = list; });
        f.settle(2);
        QCOMPARE(groups.size(), 4);
        QCOMPARE(groupNames(groups, true), QStringList({"贷款顾问交流群", "北京同城顾问"}));

        // Joining the new consultants' group shows in the next sync.
        QList<bool> joined;
        // The first argument is the group's id: groups 1 and 3 were joined before, and this adds
        // 4.
        tool().joinGroup(4, QString(), nullptr, [&joined](bool done) { joined << done; });
        f.settle(3);
        QCOMPARE(joined, QList<bool>({true}));
        messages::RCDRCIMDataSource::shareInstance()->syncGroups();
        f.settle(6);
        QCOMPARE(f.column("SELECT name FROM GROUPTABLEV2 WHERE isJoin = '1' ORDER BY groupId"),
                 QStringList({"贷款顾问交流群", "北京同城顾问", "新手答疑群"}));
        // The table above is the client's copy; this is the service's own set, so the join is
        // checked on both sides.
        QCOMPARE(m_demo->module<DemoIMGroups>()->joined(), QSet<int>({1, 3, 4}));
    }

    void theEmailSignInSetsTheCookieTheTokenReadsBack() {
        QJsonValue signedIn;
        AFHttpTool::loginWithEmail(DemoIMGroups::kDemoEmail, DemoIMGroups::kDemoPassword, 1,
                                   nullptr,
                                   [&signedIn](const QJsonValue& reply) { signedIn = reply; }, {});
        f.settle();
        // The same account is looked up by its mobile number, so the email sign-in must lead to
        // the user that the number belongs to.
        const QString demoUser =
            m_demo->accounts().userIdForMobile(sandbox::DemoAccounts::kDemoMobile);
        QCOMPARE(signedIn["code"].toInt(), 200);
        QCOMPARE(signedIn["result"]["id"].toString(), demoUser);
        QVERIFY(core::SessionDefaults::userCookies().startsWith("imsession="));

        QJsonValue token;
        // The call passes no parameters, so the user id in the reply has to come from the cookie
        // kept at sign-in.
        AFHttpTool::getTokenSuccess(nullptr, [&token](const QJsonValue& reply) { token = reply; },
                                    {});
        f.settle(2);
        QCOMPARE(token["result"]["userId"].toString(), demoUser);

        // A wrong password is refused in the reply itself.
        AFHttpTool::loginWithEmail(DemoIMGroups::kDemoEmail, "wrong", 1, nullptr,
                                   [&signedIn](const QJsonValue& reply) { signedIn = reply; }, {});
        f.settle(3);
        // signedIn held code 200 until now, so 403 also shows that the refusal came through the
        // success callback.
        QCOMPARE(signedIn["code"].toInt(), 403);
    }

    void searchesAndTheProfile() {
        QList<messages::RCDUserInfo> found;
        tool().searchFriendListByName("朱", nullptr, [&found](const auto& list) { found = list; });
        f.settle();
        QCOMPARE(names(found), QStringList({"朱琳"}));
        tool().searchFriendListByEmail(DemoIMGroups::kDemoEmail, nullptr,
                                       [&found](const auto& list) { found = list; });
        f.settle(2);
        QCOMPARE(names(found), QStringList({"演示顾问"}));

        kits::im::RCUserInfo user;
        // value(0) gives an empty user if the search found nobody, so a failed search ends in a
        // failed comparison, not a crash.
        tool().getUserInfoByUserID(found.value(0).userId, nullptr,
                                   [&user](const kits::im::RCUserInfo& u) { user = u; });
        f.settle(3);
        QCOMPARE(user.name, QStringLiteral("演示顾问"));
    }
};

BROKER_TEST_MAIN(TestIMDemo)
#include "tst_imdemo.moc"
