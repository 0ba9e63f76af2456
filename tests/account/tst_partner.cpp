#include <QAbstractButton>
#include <QPushButton>

#include "account/MemberTableViewCell.h"
#include "account/PartnerTestSupport.h"
#include "core/RCDataBaseManager.h"
#include "kits/share/ShareKit.h"
#include "platform/AttributedLabel.h"
#include "platform/PagingScrollView.h"
#include "platform/PlainLabel.h"
#include "platform/RefreshFooter.h"
#include "platform/RemoteImageView.h"
#include "platform/TableView.h"
#include "support/Gestures.h"
#include "support/NullRoute.h"
#include "support/TestEnvironment.h"
#include "ui/EmptyStateView.h"
#include "ui/PagedList.h"
#include "ui/PlaceholderScreen.h"
#include "ui/SCNavTabBar.h"
#include "ui/share/ShareSheet.h"
#include "ui/web/PlainWebView.h"

using account::MemberViewController;
using account::MyCompanyViewController;
using partnertest::Fixture;
using sandbox::DemoAccounts;
using sandbox::Response;
using State = platform::RefreshControl::State;

namespace {
QJsonObject partnerRow(int i, const QString& avatar = QString()) {
    return {{"cursor", QString::number(100 + i)},
            {"userid", QString::number(5000 + i)},
            {"nickname", QStringLiteral("伙伴%1").arg(i)},
            {"avatar", avatar},
            {"ctime", "0"},
            {"num", "3"},
            {"money", "1234.5"},
            {"total", "累计3笔"}};
}
}  // namespace

// The partner programme screen and its partner list page, against the demo service.
class TestPartner : public QObject {
    Q_OBJECT

private:
    partnertest::Fixture f;

    static QString sizeOf(const sandbox::RecordedRequest& request) {
        return request.queryValue("size");
    }

    // The programme of a consultant who has seen the introduction, with both requests answered.
    MyCompanyViewController* programme(const QString& mobile) {
        f.signIn(mobile);
        MyCompanyViewController* screen = f.openProgramme();
        // Until both requests have been answered (network time, not the platform clock).
        if (screen && !QTest::qWaitFor(
                          [this, screen] {
                              return f.partnerRequests().size() == 2 &&
                                     screen->memberPage()->isOpenShare();
                          },
                          10000)) {
            return nullptr;
        }
        return screen;
    }

    // A partner list page alone on the stack, its first page asked for.
    MemberViewController* memberPage() {
        auto* page = new MemberViewController;
        page->setNav(f.nav);
        ui::ScreenPush::push(f.nav->topViewController(), page);
        return page;
    }

    // "/partner/my" answers rows pages in turn for the list and fails the summary with message.
    void scriptPages(const QList<QJsonArray>& pages, int summaryCode = 0) {
        auto served = std::make_shared<int>(0);
        f.server->setHandler(
            "/partner/my", [pages, served, summaryCode](const sandbox::RecordedRequest& request) {
                if (request.queryValue("size") == "0") {
                    return summaryCode == 0
                               ? Response::envelope(0, QJsonObject{{"money", "0"}, {"isjoin", ""}})
                               : Response::envelope(summaryCode, QJsonValue(), "服务繁忙");
                }
                const QJsonArray page = pages.value(*served);
                ++*served;
                return Response::envelope(0, QJsonObject{{"list", page}});
            });
    }

private Q_SLOTS:
    void initTestCase() { account::registerScenes(); }

    void init() {
        f.setUpStack();
        kits::share::ShareKit::shared().reset();
        kits::share::ShareKit::shared().setResponseCode(200);
    }

    void cleanup() { f.tearDown(); }

    // The first visit shows the introduction without headers and stores the flag at once; it
    // comes back until "开始赚钱" is tapped, and not after a restart.
    void introduction() {
        f.signIn(DemoAccounts::kDemoMobile);
        core::Session::shared().isFirstOpenCompany = true;
        MyCompanyViewController* screen = f.openProgramme();
        QVERIFY(screen);
        QVERIFY(platform::UserDefaults::standard().boolForKey("isOpenCompany"));
        QVERIFY(f.visible<QPushButton>("startBtn"));
        QCOMPARE(f.visible<QPushButton>("startBtn")->text(), QString("开始赚钱"));
        QVERIFY(screen->introduction());
        QCOMPARE(screen->introduction()->requestedUrl(),
                 QUrl(f.server->baseUrl().toString() + "h5/sPartnerIndex.html"));
        QTRY_COMPARE_WITH_TIMEOUT(f.server->requestCount("/h5/sPartnerIndex.html"), 1, 20000);
        const auto page = f.server->lastRequest("/h5/sPartnerIndex.html");
        for (const char* header : {"appuserid", "appusertoken", "deviceid", "citycode"}) {
            QVERIFY2(!page.hasHeader(header), header);
        }
        f.settleRequests();
        QCOMPARE(f.server->requestCount("/partner/my"), 0);
        QVERIFY(!screen->tabBar());

        // Back and in again within the run: the introduction again.
        f.nav->popViewController(false);
        screen = f.openProgramme();
        QVERIFY(screen && screen->introduction());

        Fixture::tap(f.visible<QPushButton>("startBtn"));
        QVERIFY(!core::Session::shared().isFirstOpenCompany);
        QVERIFY(screen->tabBar());
        QTRY_VERIFY(!screen->introduction());
        QVERIFY(!f.visible<QPushButton>("startBtn"));
        QTRY_COMPARE(f.partnerRequests().size(), 2);

        // A restart reads the stored flag.
        f.nav->popViewController(false);
        core::Session::shared().isFirstOpenCompany =
            !platform::UserDefaults::standard().boolForKey("isOpenCompany");
        screen = f.openProgramme();
        QVERIFY(screen && !screen->introduction() && screen->tabBar());
    }

    // The list's first page and the summary are asked for; the summary asks for size "0" and shows
    // the earnings with thousands separators; both pages get its status.
    void summary() {
        MyCompanyViewController* screen = programme(DemoAccounts::kDemoMobile);
        QVERIFY(screen);
        // Both go out at once on two connections: the service may see them in either order.
        QTRY_COMPARE(f.partnerRequests().size(), 2);
        const auto sent = f.partnerRequests();
        const int summaryAt = sizeOf(sent.at(0)) == QString("0") ? 0 : 1;
        QCOMPARE(sizeOf(sent.at(1 - summaryAt)), QString("6"));
        QCOMPARE(sizeOf(sent.at(summaryAt)), QString("0"));
        QCOMPARE(sent.at(summaryAt).queryValue("cursor"), QString());
        QVERIFY(sent.at(summaryAt).query.hasQueryItem("cursor"));
        QTRY_COMPARE(f.find<QLabel>("money")->text(), QString("￥1,234,567.5"));
        QCOMPARE(screen->invitationPage()->state(),
                 account::InvitationViewController::State::Joined);
        QVERIFY(screen->memberPage()->isOpenShare());
        QCOMPARE(screen->tabBar()->itemTitles(), QStringList({"邀请合伙人", "我的合伙人"}));
        QCOMPARE(screen->tabBar()->currentItemIndex(), 0);
        QCOMPARE(screen->pages()->currentPage(), 0);
        QCOMPARE(screen->title(), QString("赚钱合伙人"));
    }

    // A swipe makes "我的合伙人" current; a title tap jumps there at once.
    void paging() {
        MyCompanyViewController* screen = programme(DemoAccounts::kDemoMobile);
        QVERIFY(screen);
        platform::Animation::setInstant(false);
        const int width = screen->pages()->width();
        testsupport::swipe(screen->pages(), width - 20, 20);
        platform::Clock::advance(2000);
        QCOMPARE(screen->pages()->currentPage(), 1);
        QCOMPARE(screen->tabBar()->currentItemIndex(), 1);

        Fixture::tap(screen->tabBar()->items().at(0));
        QCOMPARE(screen->pages()->contentOffset(), 0);
        QCOMPARE(screen->tabBar()->currentItemIndex(), 0);
        Fixture::tap(screen->tabBar()->items().at(1));
        QCOMPARE(screen->pages()->contentOffset(), width);

        // An offset past the last page keeps the strip on its last title.
        screen->scrollViewDidScroll(width * 5);
        QCOMPARE(screen->tabBar()->currentItemIndex(), 1);
        platform::Animation::setInstant(true);
    }

    // The list's first page failed as the programme opened: turning to "我的合伙人" asks for it
    // again (the list has no pull), by a title's tap or a swipe; once read, a turn asks nothing.
    void aFailedListIsReadWhenTurnedTo_data() {
        QTest::addColumn<bool>("bySwipe");
        QTest::newRow("title tap") << false;
        QTest::newRow("swipe") << true;
    }
    void aFailedListIsReadWhenTurnedTo() {
        QFETCH(bool, bySwipe);
        f.signIn(DemoAccounts::kDemoMobile);
        auto listsAsked = std::make_shared<int>(0);
        f.server->setHandler("/partner/my", [listsAsked](const sandbox::RecordedRequest& request) {
            if (request.queryValue("size") == "0") {
                return Response::envelope(0, QJsonObject{{"money", "0"}, {"isjoin", ""}});
            }
            return (*listsAsked)++ == 0
                       ? Response::envelope(1, QJsonValue(), "服务繁忙")
                       : Response::envelope(0, QJsonObject{{"list", QJsonArray{partnerRow(1)}}});
        });
        MyCompanyViewController* screen = f.openProgramme();
        QVERIFY(screen);
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), QString("服务繁忙"));
        f.settleRequests();
        QCOMPARE(*listsAsked, 1);
        QCOMPARE(screen->memberPage()->list()->count(), 0);

        const auto turnToPartners = [&] {
            if (bySwipe) {
                platform::Animation::setInstant(false);
                testsupport::swipe(screen->pages(), screen->pages()->width() - 20, 20);
                platform::Clock::advance(2000);
                platform::Animation::setInstant(true);
            } else {
                Fixture::tap(screen->tabBar()->items().at(1));
            }
            QCOMPARE(screen->pages()->currentPage(), 1);
        };
        turnToPartners();
        QTRY_COMPARE(screen->memberPage()->list()->count(), 1);
        QCOMPARE(*listsAsked, 2);
        QVERIFY(!Fixture::topAlert());

        Fixture::tap(screen->tabBar()->items().at(0));
        turnToPartners();
        f.settleRequests();
        QCOMPARE(*listsAsked, 2);
        QCOMPARE(screen->memberPage()->list()->count(), 1);
    }

    // A refused summary: its message, the layout's earnings, no status for either page.
    void summaryFails_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("alert");
        QTest::newRow("refused") << 1 << "服务繁忙";
        QTest::newRow("session ended") << -1 << "";
    }

    void summaryFails() {
        QFETCH(int, code);
        QFETCH(QString, alert);
        f.signIn(DemoAccounts::kDemoMobile);
        scriptPages({QJsonArray{partnerRow(1)}}, code);
        MyCompanyViewController* screen = f.openProgramme();
        QVERIFY(screen);
        QTRY_COMPARE(f.partnerRequests().size(), 2);
        f.settleRequests();
        if (alert.isEmpty()) {
            QTRY_COMPARE(f.sessionEnds, 1);
            QVERIFY(!Fixture::topAlert());
        } else {
            QTRY_VERIFY(Fixture::topAlert());
            QCOMPARE(Fixture::answerAlert(), alert);
        }
        QCOMPARE(f.find<QLabel>("money")->text(), QString("￥0"));
        QCOMPARE(screen->invitationPage()->state(),
                 account::InvitationViewController::State::Waiting);
        QVERIFY(!screen->memberPage()->isOpenShare());
        QVERIFY(screen->invitationPage()->webView()->requestedUrl().isEmpty());
        QCOMPARE(f.partnerRequests().size(), 2);  // not asked again
    }

    void messageButton() {
        MyCompanyViewController* screen = programme(DemoAccounts::kDemoMobile);
        QVERIFY(screen);
        screen->openmeesage();
        auto* top = f.nav->topViewController();
        QCOMPARE(top->objectName(), QString("MessageViewController"));
        QCOMPARE(top->title(), QString("消息中心"));
        QVERIFY(top->hidesBottomBarWhenPushed());
    }

    // A route that makes no screen opens nothing: the message button and a partner's chat
    // button leave the screen on top.
    void routesThatGiveNothing() {
        MyCompanyViewController* screen = programme(DemoAccounts::kDemoMobile);
        QVERIFY(screen);
        testsupport::NullRoute messages(ui::routes::messages);
        testsupport::NullRoute chat(ui::routes::conversation);
        Fixture::tap(f.visible<QAbstractButton>("messageButton"));
        QCOMPARE(f.nav->topViewController(), screen);
        scriptPages({QJsonArray{partnerRow(1)}});
        MemberViewController* page = memberPage();
        QTRY_COMPARE(page->list()->count(), 1);
        auto* cell = qobject_cast<account::MemberTableViewCell*>(
            page->list()->tableView()->cellForRowAtIndexPath(platform::IndexPath(0, 0)));
        QVERIFY(cell);
        Fixture::tap(cell->sendMsg);
        QCOMPARE(f.nav->topViewController(), page);
    }

    // 14 partners in pages of 6, 6 and 2; the next page sends the last row's cursor; an empty
    // page ends the list for good.
    void pages() {
        f.signIn(DemoAccounts::kDemoMobile);
        MemberViewController* page = memberPage();
        ui::PagedList* list = page->list();
        QTRY_COMPARE(list->count(), 6);
        QCOMPARE(f.partnerRequests().at(0).queryValue("cursor"), QString());
        QVERIFY(!f.partnerRequests().at(0).query.hasQueryItem("action"));
        QVERIFY(!f.find<QWidget>("hasCompanyView")->isVisible());
        QVERIFY(!list->isShowingEmptyState());
        QVERIFY(!list->refreshHeader());
        QCOMPARE(list->refreshFooter()->title(State::Idle), QString("上拉加载数据"));
        QCOMPARE(list->refreshFooter()->title(State::Refreshing), QString("加载中..."));

        // Rows after each load more, and the requests sent by then.
        const QList<QPair<int, int>> steps{{12, 2}, {14, 3}, {14, 4}};
        for (const auto& [expected, requests] : steps) {
            const QString last = list->row(list->count() - 1).value("cursor").toString();
            list->loadMore();
            QTRY_COMPARE(f.partnerRequests().size(), requests);
            QCOMPARE(f.partnerRequests().last().queryValue("cursor"), last);
            QCOMPARE(f.partnerRequests().last().queryValue("size"), QString("6"));
            QTRY_COMPARE(list->count(), expected);
        }
        QTRY_COMPARE(list->refreshFooter()->state(), State::NoMoreData);
        QCOMPARE(list->refreshFooter()->stateText(), QString("全部加载完成"));
        list->loadMore();
        f.settleRequests();
        QCOMPARE(f.partnerRequests().size(), 4);
        QCOMPARE(list->refreshFooter()->state(), State::NoMoreData);
    }

    // No partners: the picture and text, the invite panel, whose button opens the share sheet
    // only once the invitation has arrived.
    void empty() {
        f.signIn(DemoAccounts::kDemoNewUserMobile);
        MemberViewController* page = memberPage();
        QTRY_VERIFY(page->list()->isShowingEmptyState());
        QVERIFY(f.showsText(MemberViewController::kEmptyText));
        QVERIFY(f.visible<QWidget>("hasCompanyView"));
        Fixture::tap(f.visible<QPushButton>("getMember1"));
        QVERIFY(!page->shareSheet()->isOpen());

        page->setStatus("", "https://example.com/invite", "来做合伙人", "", "");
        Fixture::tap(f.visible<QPushButton>("getMember1"));
        QVERIFY(page->shareSheet()->isOpen());
        Fixture::tap(f.visible<QPushButton>("pyqButton"));
        QTRY_COMPARE(kits::share::ShareKit::shared().shares().size(), 1);
        const auto shared = kits::share::ShareKit::shared().shares().first();
        QCOMPARE(shared.url, QString("https://example.com/invite"));
        QCOMPARE(shared.text, QString("来做合伙人"));
        QVERIFY(shared.image.isNull());  // no image was given
        Fixture::answerAlert();
    }

    // The notice follows the list: none after a failed first page, gone when rows come later.
    void emptyNoticeFollowsTheList() {
        f.signIn(DemoAccounts::kDemoMobile);
        auto served = std::make_shared<int>(0);
        f.server->setHandler("/partner/my", [served](const sandbox::RecordedRequest&) {
            switch ((*served)++) {
                case 0:
                    return Response::envelope(1, QJsonValue(), "服务繁忙");
                case 1:
                    return Response::envelope(0, QJsonObject{{"list", QJsonArray()}});
                default:
                    return Response::envelope(0, QJsonObject{{"list", QJsonArray{partnerRow(1)}}});
            }
        });
        MemberViewController* page = memberPage();
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), QString("服务繁忙"));
        QVERIFY(!page->list()->isShowingEmptyState());
        QVERIFY(!f.showsText(MemberViewController::kEmptyText));

        page->list()->loadMore();
        QTRY_VERIFY(page->list()->isShowingEmptyState());
        QVERIFY(f.visible<QWidget>("hasCompanyView"));
        page->list()->loadMore();
        QTRY_COMPARE(page->list()->count(), 1);
        QVERIFY(!page->list()->isShowingEmptyState());
        QVERIFY(!f.visible<QWidget>("hasCompanyView"));
    }

    // A row tap and the row's chat button open the same chat; the partner is stored for it,
    // with "add" for an empty avatar.
    void chat_data() {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("row tap") << false;
        QTest::newRow("chat button") << true;
    }

    void chat() {
        QFETCH(bool, byButton);
        f.signIn(DemoAccounts::kDemoMobile);
        scriptPages({QJsonArray{partnerRow(1, f.server->baseUrl().toString() + "h5/images/a.png"),
                                partnerRow(2)}});
        MemberViewController* page = memberPage();
        QTRY_COMPARE(page->list()->count(), 2);
        for (int row : {0, 1}) {
            auto* table = page->list()->tableView();
            auto* cell = qobject_cast<account::MemberTableViewCell*>(
                table->cellForRowAtIndexPath(platform::IndexPath(0, row)));
            QVERIFY(cell);
            if (byButton) {
                Fixture::tap(cell->sendMsg);
            } else {
                Fixture::tapView(cell->username);
            }
            auto* chat = qobject_cast<ui::PlaceholderScreen*>(f.nav->topViewController());
            QVERIFY(chat);
            QCOMPARE(chat->className(), QString("ConversationViewController"));
            QCOMPARE(chat->title(), QStringLiteral("与 伙伴%1 ").arg(row + 1));
            QCOMPARE(chat->receivedValue("conversationType").toInt(), 1);
            QCOMPARE(chat->receivedValue("targetId").toString(), QString::number(5001 + row));
            const auto stored = core::RCDataBaseManager::shareInstance().getUserByUserId(
                QString::number(5001 + row));
            QVERIFY(stored);
            QCOMPARE(stored->name, QStringLiteral("伙伴%1").arg(row + 1));
            QCOMPARE(stored->portraitUri, row == 0
                                              ? f.server->baseUrl().toString() + "h5/images/a.png"
                                              : QString("add"));
            f.nav->popViewController(false);
        }
    }

    // A chat button of a row the list no longer has opens nothing.
    void staleRowOpensNothing() {
        f.signIn(DemoAccounts::kDemoMobile);
        scriptPages({QJsonArray{partnerRow(1)}});
        MemberViewController* page = memberPage();
        QTRY_COMPARE(page->list()->count(), 1);
        page->openConversation(1);
        page->openConversation(-1);
        QCOMPARE(f.nav->topViewController(), page);
    }

    // A reused row shows the default avatar for an empty one, and money in red runs.
    void rowFill() {
        account::MemberTableViewCell cell;
        cell.resize(375, account::MemberTableViewCell::kHeight);
        const QImage fallback = cell.userAvg->image();
        cell.setInfo(partnerRow(1, "http://127.0.0.1:1/none.png"), 0);
        QCOMPARE(cell.userAvg->imageURL(), QUrl("http://127.0.0.1:1/none.png"));
        cell.setInfo(partnerRow(2), 1);
        QVERIFY(cell.userAvg->imageURL().isEmpty());
        QCOMPARE(cell.userAvg->image(), fallback);
        QCOMPARE(cell.username->text(), QString("伙伴2"));
        QCOMPARE(cell.num->text(), QString("报单量 3"));
        QCOMPARE(cell.money->text(), QString("1,234.5 元"));
        for (const auto& run : cell.money->runs()) {
            QCOMPARE(run.color, QColor(0xFE0000));
        }
        QCOMPARE(cell.totalMoney->text(), QString("累计3笔"));
        QCOMPARE(cell.jointime->text(), core::Global::compareCurrentTime("0"));
        QCOMPARE(cell.row(), 1);
    }
};

BROKER_TEST_MAIN(TestPartner)
#include "tst_partner.moc"
