// The participants of an activity: ten a page with the registered count above them, the
// organiser's badge, the end of the list, and a chat with one (signed in), who is stored for
// the chat's names and pictures.
#include "ActivitiesTestSupport.h"
#include "activities/AcPeopleViewController.h"
#include "activities/ActPeopleCell.h"
#include "core/JsonText.h"
#include "core/RCDataBaseManager.h"
#include "core/Session.h"
#include "platform/Hud.h"
#include "platform/IndexPath.h"
#include "platform/PlainLabel.h"
#include "platform/RefreshFooter.h"
#include "platform/RoundImageView.h"
#include "platform/TableView.h"
#include "support/TestEnvironment.h"
#include "ui/ChatOpener.h"
#include "ui/LoginGate.h"
#include "ui/PagedList.h"
#include "ui/PlaceholderScreen.h"

using activities::AcPeopleViewController;
using activities::ActPeopleCell;
using sandbox::DemoActivities;

namespace {
const QString kPath = QStringLiteral("/activity/pidetail");
}

class ActivityPeopleTest : public QObject {
    Q_OBJECT
    activitiestest::Fixture f;

    AcPeopleViewController* open(const QString& aid) {
        auto* screen = new AcPeopleViewController;
        screen->setInfoDictionary(QJsonObject{{"aid", aid}, {"title", "任意"}});
        screen->setTitle(QStringLiteral("活动参与人"));
        f.nav->pushViewController(screen, false);
        screen->loadViewIfNeeded();
        return screen;
    }

    ActPeopleCell* cell(AcPeopleViewController* s, int row) {
        return qobject_cast<ActPeopleCell*>(
            s->list()->tableView()->cellForRowAtIndexPath(platform::IndexPath(0, row)));
    }

private Q_SLOTS:
    void init() { f.setUpActivities(); }
    void cleanup() { f.tearDown(); }

    // 25 people: pages of 10, 10 and 5, then an empty page ends the list; a pull starts again.
    void paging() {
        AcPeopleViewController* s = open(DemoActivities::kManyPeople);
        QTRY_COMPARE(s->list()->count(), 10);
        const sandbox::RecordedRequest first = f.server->requests(kPath).first();
        QCOMPARE(first.queryValue("aid"), DemoActivities::kManyPeople);
        QCOMPARE(first.queryValue("size"), QStringLiteral("10"));
        QCOMPARE(first.queryValue("cursor"), QString());
        QVERIFY(!first.query.hasQueryItem("action"));
        QCOMPARE(s->allNum(), QStringLiteral("25"));
        QCOMPARE(s->headerText(), QStringLiteral("  已报名 25 人"));
        const QStringList people = f.activities()->people(DemoActivities::kManyPeople);
        QCOMPARE(core::jsonText(s->list()->row(0), "userid"), people.first());

        for (int expected : {20, 25}) {
            const QString cursor = core::jsonText(s->list()->row(s->list()->count() - 1), "cursor");
            s->list()->loadMore();
            QTRY_COMPARE(s->list()->count(), expected);
            QCOMPARE(f.server->lastRequest(kPath).queryValue("cursor"), cursor);
            QCOMPARE(f.server->lastRequest(kPath).queryValue("size"), QStringLiteral("10"));
        }
        const int sent = f.server->requestCount(kPath);
        s->list()->loadMore();
        QTRY_COMPARE(f.server->requestCount(kPath), sent + 1);
        QTRY_COMPARE(s->list()->refreshFooter()->stateText(), QStringLiteral("全部加载完成"));
        QCOMPARE(s->list()->count(), 25);
        // The count comes only with a first page.
        QCOMPARE(s->allNum(), QStringLiteral("25"));
        s->list()->beginRefreshing();
        QTRY_COMPARE(s->list()->count(), 10);
        QVERIFY(s->list()->refreshFooter()->stateText() != QStringLiteral("全部加载完成"));
    }

    // An empty first page shows no header text and no rows.
    void emptyList() {
        f.server->replyEnvelope(kPath, 0, QJsonObject{{"list", QJsonArray()}, {"pnum", "0"}});
        AcPeopleViewController* s = open(QStringLiteral("901"));
        QTRY_COMPARE(f.server->requestCount(kPath), 1);
        QTRY_VERIFY(f.overlaysClear());
        f.settleRequests();
        QCOMPARE(s->list()->count(), 0);
        QCOMPARE(s->headerText(), QString());
    }

    // A failed page says why and keeps what is shown.
    void failedPage() {
        f.server->replyEnvelope(kPath, 1, QJsonValue(), QStringLiteral("活动不存在"));
        open(QStringLiteral("404"));
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(QStringLiteral("确定")), QStringLiteral("活动不存在"));
    }

    // Only the organiser's row shows the badge; a reused row resets it.
    void badges() {
        AcPeopleViewController* s = open(DemoActivities::kManyPeople);
        QTRY_COMPARE(s->list()->count(), 10);
        for (int row = 0; row < 4; ++row) {
            ActPeopleCell* c = cell(s, row);
            QVERIFY(c);
            QCOMPARE(c->flag->isVisibleTo(c), row == 0);
            QCOMPARE(c->nameLabel->text(), core::jsonText(s->list()->row(row), "nickname"));
            QVERIFY(c->nameLabel->width() <= 100);
            QVERIFY(c->nameLabel->showsWholeText());  // or cut with "…"
        }
        ActPeopleCell reused;
        reused.setPerson(QJsonObject{{"nickname", "甲"}, {"avatar", ""}}, true);
        reused.setPerson(QJsonObject{{"nickname", "乙"}, {"avatar", "add"}}, false);
        QVERIFY(!reused.flag->isVisibleTo(&reused));
        QCOMPARE(reused.nameLabel->text(), QStringLiteral("乙"));
        // "add" is a picture of the resources, never an address to load.
        QVERIFY(reused.avatarImage->imageURL().isEmpty());
    }

    // Signed in, a row opens the chat and stores the person ("add" for no picture).
    void chat() {
        f.signIn();
        AcPeopleViewController* s = open(DemoActivities::kManyPeople);
        QTRY_COMPARE(s->list()->count(), 10);
        for (int row : {1, 2}) {
            const QJsonObject person = s->list()->row(row);
            s->didSelectRowAtIndexPath(s->list()->tableView(), platform::IndexPath(0, row));
            auto* chat = qobject_cast<ui::PlaceholderScreen*>(f.nav->topViewController());
            QVERIFY(chat);
            QCOMPARE(chat->className(), QStringLiteral("ConversationViewController"));
            QCOMPARE(chat->title(),
                     QStringLiteral("与 %1 ").arg(core::jsonText(person, "nickname")));
            QCOMPARE(chat->receivedValue("targetId").toString(), core::jsonText(person, "userid"));
            const auto stored = core::RCDataBaseManager::shareInstance().getUserByUserId(
                core::jsonText(person, "userid"));
            QVERIFY(stored);
            QCOMPARE(stored->name, core::jsonText(person, "nickname"));
            const QString avatar = core::jsonText(person, "avatar");
            QCOMPARE(stored->portraitUri, avatar.isEmpty() ? QStringLiteral("add") : avatar);
            f.nav->popViewController(false);
        }
        // A row past the list opens nothing.
        s->didSelectRowAtIndexPath(s->list()->tableView(), platform::IndexPath(0, 10));
        QCOMPARE(f.nav->topViewController(), s);
    }

    // One's own row among the people opens no chat with oneself: a notice says so.
    void noChatWithOneself() {
        f.signIn();
        AcPeopleViewController* s = open(DemoActivities::kJoined);
        QTRY_VERIFY(s->list()->count() > 0);
        QTRY_VERIFY(f.overlaysClear());
        const QString me = core::Session::shared().userId();
        int row = 0;
        while (row < s->list()->count() && core::jsonText(s->list()->row(row), "userid") != me) {
            ++row;
        }
        QVERIFY(row < s->list()->count());
        f.click(cell(s, row));
        QCOMPARE(f.nav->topViewController(), s);
        QCOMPARE(platform::Hud::visibleText(), ui::ChatOpener::kWithOneself);
        // Another's row still opens the chat.
        f.click(cell(s, row == 0 ? 1 : 0));
        QVERIFY(qobject_cast<ui::PlaceholderScreen*>(f.nav->topViewController()));
    }

    // Signed out, a row presents the sign-in scene and stores nothing.
    void chatNeedsSignIn() {
        AcPeopleViewController* s = open(DemoActivities::kManyPeople);
        QTRY_COMPARE(s->list()->count(), 10);
        s->didSelectRowAtIndexPath(s->list()->tableView(), platform::IndexPath(0, 1));
        QVERIFY(ui::LoginGate::presented(s));
        QCOMPARE(f.nav->topViewController(), s);
        QVERIFY(!core::RCDataBaseManager::shareInstance().getUserByUserId(
            core::jsonText(s->list()->row(1), "userid")));
    }
};

BROKER_TEST_MAIN(ActivityPeopleTest)
#include "tst_activitypeople.moc"
