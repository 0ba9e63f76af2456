// The quick application records and the customers: what each page asks, newer rows put in
// front by a refresh, older ones after by load-more, the row texts, the empty state, a
// customer's tap, and the home page's entries.
#include <QAccessible>
#include <QDateTime>
#include <QPushButton>

#include "QuickApplyTestSupport.h"
#include "platform/DisplayText.h"
#include "platform/PlainLabel.h"
#include "platform/RefreshFooter.h"
#include "platform/RefreshHeader.h"
#include "platform/TableView.h"
#include "quickapply/CustomerTableViewCell.h"
#include "quickapply/DeclarationListCell.h"
#include "quickapply/DeclarationListViewController.h"
#include "quickapply/MyCustomerViewController.h"
#include "support/DemoSignIn.h"
#include "ui/EmptyStateView.h"
#include "ui/PagedList.h"

using quickapply::DeclarationListCell;
using quickapply::DeclarationListViewController;
using quickapply::MyCustomerViewController;
using quickapplytest::kCustomer;
using quickapplytest::kCustomers;
using quickapplytest::kRecords;

// Drives the application records screen and the customer screen against the in-process demo
// service, checking both what they send and what they show. Tests mostly go through open(), which
// starts the service, signs in, pushes the screen and waits for the first page. They then add data
// on the service side and trigger a refresh, load-more or tap. The fixture f is shared by the
// tests but set up and torn down around each one, so request counts are running totals that
// include the first page's request.
class QuickApplyListsTest : public QObject {
    Q_OBJECT
    quickapplytest::Fixture f;

    // A list screen of the signed-in demo consultant, first page in.
    template <class Screen>
    void open(Screen*& screen, const QString& path, bool signIn = true) {
        f.setUpQuick();
        // Signing in has to come before the push, because the pushed screen asks for its first
        // page by itself. Passing false leaves the session without a user.
        if (signIn) {
            f.signIn();
        }
        screen = new Screen;
        f.nav->pushViewController(screen, false);
        // Later counts build on this one: after open(), a first refresh is request 2 and a second
        // is request 3.
        QTRY_COMPARE(f.server->requestCount(path), 1);
        f.settleRequests();
        QTRY_VERIFY(f.overlaysClear());
    }
    // Gives the cursors in row order, so a test can compare the list before and after paging for
    // both content and order.
    static QStringList cursors(const ui::PagedList* list) {
        QStringList out;
        for (const QJsonObject& row : list->rows()) {
            out.append(row.value("cursor").toString());
        }
        return out;
    }

private Q_SLOTS:
    // Qt Test calls this after every test function and every data row, including failed ones.
    void cleanup() { f.tearDown(); }

    void dayOfARecord_data() {
        QTest::addColumn<QString>("ctime");
        QTest::addColumn<QString>("day");
        // The time is local and close to midnight on purpose: in a zone behind UTC, formatting it
        // as UTC would give 2026-03-10.
        const qint64 seconds = QDateTime(QDate(2026, 3, 9), QTime(23, 30)).toSecsSinceEpoch();
        QTest::newRow("seconds") << QString::number(seconds) << "2026-03-09";
        // The digits are appended as text, turning a ten-digit count of seconds into a
        // thirteen-digit count of milliseconds 123 ms later, which is still the same day.
        QTest::newRow("milliseconds") << QString::number(seconds) + "123"
                                      << "2026-03-09";
        QTest::newRow("too short") << "12345"
                                   << "12345";
        // This text has ten characters, as many as the seconds above, so length alone cannot
        // decide what is a time. Unreadable input comes back unchanged.
        QTest::newRow("not a number") << "yesterday!"
                                      << "yesterday!";
    }
    void dayOfARecord() {
        QFETCH(QString, ctime);
        QFETCH(QString, day);
        QCOMPARE(DeclarationListCell::day(ctime), day);
    }

    void recordsPageNewestFirst() {
        DeclarationListViewController* screen = nullptr;
        open(screen, kRecords);
        QCOMPARE(f.lastQuery(kRecords, {"cursor", "size", "action"}),
                 (QStringList{"cursor=", "size=6", "action="}));
        ui::PagedList* list = screen->list();
        QCOMPARE(list->count(), 6);
        QVERIFY(f.showsText(QStringLiteral("申请时间")));
        const QJsonObject first = f.quick()->records(f.demoUser()).first();
        QVERIFY(f.showsText(first.value("i_money").toString() + QStringLiteral(" 万元")));
        QVERIFY(f.showsText(first.value("i_month").toString() + QStringLiteral(" 个月")));
        QVERIFY(f.showsText(first.value("statusname").toString()));

        // A refresh asks for what is newer than the first row and puts it in front.
        const QStringList before = cursors(list);
        f.quick()->addRecord(f.demoUser(), "88", "36", "待联系",
                             QDateTime::currentSecsSinceEpoch());
        list->beginRefreshing();
        QTRY_COMPARE(list->count(), 7);
        QCOMPARE(f.lastQuery(kRecords, {"cursor", "action"}),
                 (QStringList{"cursor=" + before.first(), "action=new"}));
        // The new row is at index 0, and behind it the six earlier rows must be unchanged and in
        // the same order.
        QCOMPARE(cursors(list).mid(1), before);
        QVERIFY(f.showsText(QStringLiteral("88 万元")));
        // Nothing newer: the rows stay as they are.
        list->beginRefreshing();
        // With no new row to wait for, the request count is the signal: the first page, the
        // refresh above and this one make 3.
        QTRY_COMPARE(f.server->requestCount(kRecords), 3);
        f.settleRequests();
        QCOMPARE(list->count(), 7);

        // Load-more asks for what is older than the last row, then meets the end.
        list->loadMore();
        QTRY_COMPARE(list->count(), 10);
        // Index 6 was the last of the seven rows when load-more ran. The three older rows were
        // appended after it, so it still gives the cursor that was sent.
        QCOMPARE(f.lastQuery(kRecords, {"cursor", "action"}),
                 (QStringList{"cursor=" + cursors(list).at(6), "action=history"}));
        list->loadMore();
        QTRY_COMPARE(list->refreshFooter()->state(), platform::RefreshFooter::State::NoMoreData);
        QCOMPARE(list->count(), 10);
    }

    void recordsEmptyForANewUser() {
        DeclarationListViewController* screen = nullptr;
        // Without a sign-in there is no user, which is why the record below is added under a null
        // user id.
        open(screen, kRecords, false);
        QTRY_VERIFY(screen->list()->isShowingEmptyState());
        QVERIFY(f.showsText(DeclarationListViewController::kEmptyText));
        // A record sent since then replaces the empty state.
        f.quick()->addRecord(QString(), "10", "12", "待联系", QDateTime::currentSecsSinceEpoch());
        screen->list()->beginRefreshing();
        QTRY_COMPARE(screen->list()->count(), 1);
        QVERIFY(!screen->list()->isShowingEmptyState());
    }

    void recordsFailureKeepsTheRows() {
        DeclarationListViewController* screen = nullptr;
        open(screen, kRecords);
        // Set only after open(), so the first page loads normally and the refresh is what fails.
        f.server->replyEnvelope(kRecords, 1, QJsonValue(), QStringLiteral("服务繁忙"));
        screen->list()->beginRefreshing();
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(QStringLiteral("确定")), QStringLiteral("服务繁忙"));
        QCOMPARE(screen->list()->count(), 6);
    }

    void customersEmptyForANewUser() {
        f.setUpQuick();
        // open() would sign in the usual demo user, who has customers, so this test signs in as
        // the new user itself.
        testsupport::signInThroughService(sandbox::DemoAccounts::kDemoNewUserMobile,
                                          sandbox::DemoAccounts::kDemoCode);
        auto* screen = new MyCustomerViewController;
        f.nav->pushViewController(screen, false);
        QTRY_VERIFY(screen->list()->isShowingEmptyState());
        QVERIFY(f.showsText(QStringLiteral("您暂时还没有客户哦～")));
    }

    // A name's badge shows its first whole character as a reader sees it: not half of a
    // surname beyond 16 bits or of an emoji, not an invisible override or blank; the row's name
    // shows without the override.
    void aBadgeShowsTheNamesFirstWholeCharacter() {
        MyCustomerViewController* screen = nullptr;
        open(screen, kCustomers);
        // The thumb with a skin tone is two code points and four UTF-16 units but one visible
        // character. Cutting by unit or by code point would break it.
        const QList<std::pair<QString, QString>> cases{
            {QStringLiteral("\u202E演示"), QStringLiteral("演")},
            {QStringLiteral("😀张"), QStringLiteral("😀")},
            {QStringLiteral("👍🏽李"), QStringLiteral("👍🏽")},
            {QStringLiteral("𠮷田"), QStringLiteral("𠮷")},
            {QStringLiteral(" \u200B王"), QStringLiteral("王")},
        };
        for (const auto& [name, initial] : cases) {
            f.quick()->addCustomer(f.demoUser(), name, 0);
        }
        const int before = screen->list()->count();
        screen->list()->beginRefreshing();
        QTRY_COMPARE(screen->list()->count(), before + int(cases.size()));
        QTRY_VERIFY(f.overlaysClear());
        // Keyed by name because findChildren() promises no row order. Cells that are not visible
        // are skipped.
        QHash<QString, QString> shown;  // the row's name as drawn -> its badge as read
        for (auto* cell : screen->findChildren<quickapply::CustomerTableViewCell*>()) {
            QWidget* badge = cell->findChild<QWidget*>(QStringLiteral("badge"));
            QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(badge);
            if (cell->isVisible() && reader && reader->childCount() == 1) {
                shown.insert(cell->nameLabel->text(), reader->child(0)->text(QAccessible::Name));
            }
        }
        for (const auto& [name, initial] : cases) {
            // The row with the override is looked up as 演示, the way its label draws it.
            const QString drawn = platform::withoutDirectionControls(name);
            QVERIFY2(shown.contains(drawn), qPrintable(QStringList(shown.keys()).join(u',')));
            QCOMPARE(shown.value(drawn), initial);
        }
    }

    void customersPageAndTap() {
        MyCustomerViewController* screen = nullptr;
        open(screen, kCustomers);
        QCOMPARE(f.lastQuery(kCustomers, {"cursor", "size", "searchstatus", "action"}),
                 (QStringList{"cursor=", "size=6", "searchstatus=0", "action="}));
        // Read before 周敏 is added: this customer then moves from row 0 to row 1, the row tapped
        // below.
        const QJsonObject first = f.quick()->customers(f.demoUser()).first();
        QVERIFY(f.showsText(first.value("realname").toString()));
        QVERIFY(f.showsText(QStringLiteral("共%1个订单").arg(first.value("ordernum").toString())));
        // Newer customers go in front.
        const QString firstCursor = first.value("cursor").toString();
        f.quick()->addCustomer(f.demoUser(), QStringLiteral("周敏"), 0);
        screen->list()->beginRefreshing();
        QTRY_COMPARE(screen->list()->count(), 7);
        QCOMPARE(f.lastQuery(kCustomers, {"cursor", "searchstatus", "action"}),
                 (QStringList{"cursor=" + firstCursor, "searchstatus=0", "action=new"}));
        QCOMPARE(screen->list()->row(0).value("realname").toString(), QStringLiteral("周敏"));
        QVERIFY(f.showsText(QStringLiteral("共0个订单")));
        // The row's badge draws the name's first character: a screen reader reads it too.
        QStringList initials;
        for (QWidget* badge : screen->findChildren<QWidget*>(QStringLiteral("badge"))) {
            QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(badge);
            if (badge->isVisible() && reader && reader->childCount() == 1) {
                initials << reader->child(0)->text(QAccessible::Name);
            }
        }
        QVERIFY2(initials.contains(QStringLiteral("周")), qPrintable(initials.join(u',')));

        // A tap asks for the customer's detail; a failure is shown, nothing else happens.
        screen->openCustomer(1);
        QTRY_COMPARE(f.server->requestCount(kCustomer), 1);
        QCOMPARE(f.lastQuery(kCustomer, {"id"}), QStringList{"id=" + first.value("id").toString()});
        // Waiting for the overlay to go comes first, since a check for no alert would pass
        // trivially while the answer is still on its way.
        QTRY_VERIFY(f.overlaysClear());
        QVERIFY(!f.topAlert());
        f.server->replyEnvelope(kCustomer, 1, QJsonValue(), QStringLiteral("客户不存在"));
        screen->openCustomer(0);
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.answerAlert(QStringLiteral("确定")), QStringLiteral("客户不存在"));
        QCOMPARE(f.nav->topViewController(), screen);
        // Past the end: nothing is sent.
        screen->openCustomer(99);
        // Lets a request sent by mistake arrive before counting; the total stays at the two taps
        // on real rows.
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kCustomer), 2);
    }
};

QTEST_MAIN(QuickApplyListsTest)
#include "tst_quickapplylists.moc"
