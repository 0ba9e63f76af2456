// The expandable system message list: its pages (newer rows on top, older ones after, the end),
// a row opening in place and being read, the read count, and deletion by swipe and in editing
// mode, a refused one put back with the service's message.
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtMath>

#include "SystemMessagesTestSupport.h"
#include "core/SessionDefaults.h"
#include "kits/analytics/Analytics.h"
#include "messages/MessageTableViewCell.h"
#include "messages/MyMessageViewController.h"
#include "platform/BarButtonItem.h"
#include "platform/NavigationItem.h"
#include "platform/RefreshFooter.h"
#include "support/Gestures.h"
#include "support/SandboxFixture.h"

using messages::MessageTableViewCell;
using messages::MyMessageViewController;
using sysmsgtest::kDelete;
using sysmsgtest::kDetail;
using sysmsgtest::kList;
using sysmsgtest::kUncheckedDelete;

// Drives the message list through taps, drags, pulls and direct calls, and compares what the
// screen shows with what the sandbox service was asked and still stores. open() normally comes
// first, because it fills the screen pointer that list(), table() and the row helpers go through;
// two tests push the screen themselves, since they must change the store before the first page is
// read. Request totals run on through a test, so the opening read is list request 1 and the first
// pull is 2. cleanup() drops the pointer and stops holding replies before the fixture is torn
// down.
class TestMyMessages : public QObject {
    Q_OBJECT
    sysmsgtest::Fixture f;
    MyMessageViewController* screen = nullptr;

    void open(bool signIn = true) {
        f.setUpMessages(signIn);
        screen = f.push<MyMessageViewController>(ui::routes::myMessages());
        QVERIFY(screen);
        f.settle(kList, 1);
    }
    ui::PagedList* list() const { return screen->messageList(); }
    platform::TableView* table() const { return list()->tableView(); }
    int rowHeight(int row) const {
        return table()->rectForRowAtIndexPath(platform::IndexPath(0, row)).height();
    }
    // Gives null both when the row has no cell and when the cell has no view with that tag. The
    // checks that a closed row has no full text (tag 60) rely on the second case.
    QWidget* tagged(int row, int tag) const {
        MessageTableViewCell* cell = screen->cellAt(row);
        return cell ? cell->viewWithTag(tag) : nullptr;
    }
    QString text(int row, int tag) const {
        auto* label = qobject_cast<QLabel*>(tagged(row, tag));
        return label ? label->text() : QStringLiteral("<none>");
    }
    // The row's rectangle is in content coordinates while the click goes to the viewport, so the
    // scroll offset is taken off first: a row starting at 190 under an offset of 50 is clicked in
    // the band starting at 140.
    void tapRow(int row) {
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {},
                          table()
                              ->rectForRowAtIndexPath(platform::IndexPath(0, row))
                              .translated(0, -table()->contentOffset().y())
                              .center());
    }
    // Compares the string form of the field, "1" for unread and "2" for read, and searches only
    // the rows loaded so far. Gives -1 when none matches, which openAndClose() checks before it
    // taps.
    int firstRowWithUnread(const QString& unread) const {
        for (int row = 0; row < list()->count(); ++row) {
            if (list()->row(row).value("unread").toString() == unread) {
                return row;
            }
        }
        return -1;
    }

private Q_SLOTS:
    // Runs after every test and data row, also after a failed check. The server can be missing
    // when set-up stopped early, hence the condition; holding is switched off here because a test
    // that ended halfway may have left it on.
    void cleanup() {
        screen = nullptr;
        if (f.server) {
            f.server->holdReplies(kDetail, false);
            f.server->holdReplies(kDelete, false);
        }
        f.tearDown();
    }

    void firstPage() {
        // Cleared before the screen opens, so the page-begin record looked for at the end can only
        // come from this opening.
        kits::analytics::Analytics::shared().reset();
        open();
        QCOMPARE(f.lastQuery(kList, {"cursor", "size", "action"}),
                 (QStringList{"cursor=", "size=6", "action="}));
        QCOMPARE(list()->count(), 6);
        QCOMPARE(f.ids(list()), f.ids(f.stored().mid(0, 6)));
        for (int row = 0; row < 6; ++row) {
            const QJsonObject message = list()->row(row);
            QCOMPARE(text(row, 10), message.value("title").toString());
            QCOMPARE(text(row, 11), message.value("cdate").toString());
            QCOMPARE(text(row, 12), message.value("unread").toString() == "2"
                                        ? QStringLiteral("已读")
                                        : QStringLiteral("未读"));
            // The summary's first line, cut with "…" where the row is too narrow.
            const QString summary = message.value("summary").toString();
            QCOMPARE(screen->cellAt(row)->summary(), summary);
            const QString shown = text(row, 13);
            // chopped(1) takes off the "…" before comparing: a summary "abcdef" shown as "abc…"
            // passes because it starts with "abc". A summary that fits passes by the first half.
            QVERIFY2(shown == summary ||
                         (shown.endsWith(QChar(0x2026)) && summary.startsWith(shown.chopped(1))),
                     qPrintable(shown));
            QVERIFY(!tagged(row, 60));
            QCOMPARE(rowHeight(row), 95);
        }
        QCOMPARE(screen->navigationItem()->rightBarButtonItem(), screen->editButton());
        QCOMPARE(screen->editButton()->title(), QStringLiteral("编辑"));
        bool began = false;
        for (const auto& record : kits::analytics::Analytics::shared().records()) {
            began = began || (record.kind == "pageBegin" && record.name == "SystemMessageView");
        }
        QVERIFY(began);
    }

    // A tap opens the row to its full text and turns the arrow; a second tap closes it. Only an
    // unread row asks the service, once, and shows "已读" when it answers.
    void openAndClose_data() {
        QTest::addColumn<QString>("unread");
        // The number of detail requests the row may cause over the whole test, both openings
        // included: 1 for an unread message, 0 for a read one.
        QTest::addColumn<int>("details");
        QTest::newRow("unread") << "1" << 1;
        QTest::newRow("read") << "2" << 0;
    }
    void openAndClose() {
        QFETCH(QString, unread);
        QFETCH(int, details);
        open();
        const int row = firstRowWithUnread(unread);
        QVERIFY(row >= 0);
        const QJsonObject message = list()->row(row);
        const int w = 375;

        tapRow(row);
        const int h = MessageTableViewCell::contentHeight(message.value("content").toString());
        // An open row is 105 above the text, the text height, and 30 below: a text 40 high gives
        // 175. View 90 ends 15 before the bottom, at 160, and the line with tag 80 sits there. A
        // closed row keeps the same gap, 95 - 15 = 80. From here to the end of the test this name
        // hides the open() helper.
        const int open = 105 + h + 30;
        QCOMPARE(rowHeight(row), open);
        QVERIFY(screen->isOpen(row));
        QCOMPARE(text(row, 60), message.value("content").toString());
        QCOMPARE(tagged(row, 60)->geometry(), QRect(20, 105, w - 40, h));
        QCOMPARE(tagged(row, 90)->geometry(), QRect(0, 0, w, open - 15));
        QCOMPARE(tagged(row, 80)->geometry(), QRect(0, open - 15, w, 1));
        QCOMPARE(screen->cellAt(row)->arrowRotation(), 180.0);
        f.settle(kDetail, details);
        if (details) {
            QCOMPARE(f.lastQuery(kDetail, {"msgid"}),
                     QStringList{"msgid=" + message.value("msgid").toString()});
        }
        QTRY_COMPARE(text(row, 12), QStringLiteral("已读"));

        tapRow(row);
        QCOMPARE(rowHeight(row), 95);
        QVERIFY(!screen->isOpen(row));
        QVERIFY(!tagged(row, 60));
        QCOMPARE(tagged(row, 90)->geometry(), QRect(0, 0, w, 80));
        QCOMPARE(tagged(row, 80)->geometry(), QRect(0, 80, w, 1));
        QCOMPARE(screen->cellAt(row)->arrowRotation(), 0.0);
        QCOMPARE(text(row, 12), QStringLiteral("已读"));
        // Opened again: already read, nothing more is asked.
        tapRow(row);
        // Gives a request that should not have been sent time to turn up; without this the count
        // below could be read too early and pass.
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kDetail), details);
        QCOMPARE(text(row, 12), QStringLiteral("已读"));
        // indexOf gives -1 for an id that is no longer stored, and QList::value then returns an
        // empty object, so a lost message fails the comparison below instead of reading out of
        // range.
        const QJsonObject stored =
            f.stored().value(f.ids(f.stored()).indexOf(message.value("msgid").toString()));
        QCOMPARE(stored.value("unread").toString(), QStringLiteral("2"));
    }

    // Two quick taps on an unread row send one request.
    void oneDetailWhileItIsOnItsWay() {
        open();
        f.server->holdReplies(kDetail);
        const int row = firstRowWithUnread("1");
        // The three taps open, close and open the row again while the first answer is held back,
        // so the second opening meets a message that is still unread but already asked for.
        tapRow(row);
        tapRow(row);
        tapRow(row);
        QTRY_COMPARE(f.server->heldCount(kDetail), 1);
        f.server->releaseHeld(kDetail, 0);
        QTRY_COMPARE(text(row, 12), QStringLiteral("已读"));
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kDetail), 1);
    }

    // Reading lowers the in-memory count by one while it is at least 1; the stored default
    // stays as it was.
    void readingLowersTheCount_data() {
        QTest::addColumn<qint64>("before");
        QTest::addColumn<qint64>("after");
        QTest::newRow("none") << qint64(0) << qint64(0);
        QTest::newRow("one") << qint64(1) << qint64(0);
        QTest::newRow("several") << qint64(3) << qint64(2);
    }
    void readingLowersTheCount() {
        QFETCH(qint64, before);
        QFETCH(qint64, after);
        open();
        // 7 differs from all the counts in the data, so a change written through to the stored
        // default would show.
        core::SessionDefaults::setMessageCount(7);
        core::Session::shared().messageCount = before;
        tapRow(firstRowWithUnread("1"));
        f.settle(kDetail, 1);
        QTRY_COMPARE(core::Session::shared().messageCount, after);
        QCOMPARE(core::SessionDefaults::messageCount(), qint64(7));
    }

    // A refused detail leaves the row unread and the count alone; the next opening asks again.
    void aFailedDetailStaysUnread() {
        open();
        // Starts at 1 so that a count lowered by mistake would show as 0; starting at 0, the lower
        // limit would hide it.
        core::Session::shared().messageCount = 1;
        f.server->replyEnvelope(kDetail, 1, QJsonValue(), QStringLiteral("消息不存在"));
        const int row = firstRowWithUnread("1");
        tapRow(row);
        f.settle(kDetail, 1);
        QCOMPARE(text(row, 12), QStringLiteral("未读"));
        QCOMPARE(core::Session::shared().messageCount, qint64(1));
        QVERIFY(!f.topAlert());
        tapRow(row);  // closes
        tapRow(row);  // opens again
        // The refused request is over and the row is still unread, so this opening asks again. In
        // oneDetailWhileItIsOnItsWay() the reopening sends nothing, because there the first
        // request is still under way.
        f.settle(kDetail, 2);
    }

    // A pull asks for what is newer than the first row and puts it on top.
    void newMessagesOnTop() {
        open();
        const QStringList before = f.ids(list());
        // Read before the pull, because afterwards row 0 is another message with another cursor.
        const QString firstCursor = list()->row(0).value("cursor").toString();
        f.module()->systemMessages().add(f.demoUser(), QStringLiteral("新消息一"),
                                         QStringLiteral("内容一"));
        f.module()->systemMessages().add(f.demoUser(), QStringLiteral("新消息二"),
                                         QStringLiteral("内容二"));
        list()->beginRefreshing();
        f.settle(kList, 2);
        QCOMPARE(f.lastQuery(kList, {"cursor", "size", "action"}),
                 (QStringList{"cursor=" + firstCursor, "size=6", "action=new"}));
        QCOMPARE(list()->count(), 8);
        QCOMPARE(f.ids(list()).mid(2), before);
        QCOMPARE(text(0, 10), QStringLiteral("新消息二"));
        QCOMPARE(text(1, 10), QStringLiteral("新消息一"));
        QCOMPARE(text(0, 12), QStringLiteral("未读"));
        // Nothing newer: the rows stay.
        list()->beginRefreshing();
        f.settle(kList, 3);
        QCOMPARE(list()->count(), 8);
    }

    // Load-more appends older messages; an empty page shows "全部加载完成".
    void loadMoreToTheEnd() {
        open();
        // sent is the running total of list requests, the opening one being the first. The two
        // pages bring 6 and 3 rows, so the list grows from 6 to 12 to 15. The cursor is read again
        // in each round, since the page before has changed the last row.
        for (int sent = 2; sent <= 3; ++sent) {
            const QString last = list()->row(list()->count() - 1).value("cursor").toString();
            list()->loadMore();
            f.settle(kList, sent);
            QCOMPARE(f.lastQuery(kList, {"cursor", "action"}),
                     (QStringList{"cursor=" + last, "action=history"}));
        }
        QCOMPARE(list()->count(), 15);
        QCOMPARE(f.ids(list()), f.ids(f.stored()));
        // The page before was short, 3 rows for a size of 6, yet that did not end the list: this
        // load-more still goes out, and it is the empty answer that puts the footer in its end
        // state.
        list()->loadMore();
        f.settle(kList, 4);
        QTRY_COMPARE(list()->refreshFooter()->state(), platform::RefreshFooter::State::NoMoreData);
        QVERIFY(f.showsText(QStringLiteral("全部加载完成")));
        QCOMPARE(list()->count(), 15);
    }

    // "编辑" switches the table into editing mode; a row's delete control and "删除" delete it.
    void editModeDeletes() {
        open();
        f.tap(QStringLiteral("editbutton"));
        QVERIFY(table()->isEditing());
        QVERIFY(screen->isEditing());
        QCOMPARE(screen->editButton()->title(), QStringLiteral("完成"));
        const QString id = list()->row(1).value("msgid").toString();
        auto* control =
            screen->cellAt(1)->findChild<QToolButton*>(QStringLiteral("editingControl"));
        QVERIFY(control && control->isVisible());
        QTest::mouseClick(control, Qt::LeftButton);
        QPushButton* confirm = screen->cellAt(1)->deleteConfirmationButton();
        QVERIFY(confirm);
        QCOMPARE(confirm->text(), QStringLiteral("删除"));
        QTest::mouseClick(confirm, Qt::LeftButton);
        // Checked before the delete request is settled: the row leaves on the click, not on the
        // answer. The same count after the answer shows that a success takes no second row away.
        QCOMPARE(list()->count(), 5);
        f.settle(kDelete, 1);
        QCOMPARE(f.lastQuery(kDelete, {"msgid"}), QStringList{"msgid=" + id});
        QVERIFY(!f.ids(f.stored()).contains(id));
        QCOMPARE(list()->count(), 5);
        f.tap(QStringLiteral("editbutton"));
        QVERIFY(!table()->isEditing());
        QCOMPARE(screen->editButton()->title(), QStringLiteral("编辑"));
    }

    void swipeDeletes() {
        open();
        const QString id = list()->row(0).value("msgid").toString();
        // A drag of 180 to the left at height 40, which lies inside the first row, 95 high.
        testsupport::drag(table()->viewport(), QPoint(300, 40), QPoint(120, 40));
        QCOMPARE(table()->indexPathShowingDeleteConfirmation(), platform::IndexPath(0, 0));
        QTest::mouseClick(screen->cellAt(0)->deleteConfirmationButton(), Qt::LeftButton);
        f.settle(kDelete, 1);
        QCOMPARE(f.lastQuery(kDelete, {"msgid"}), QStringList{"msgid=" + id});
        QVERIFY(!f.ids(list()).contains(id));
    }

    // The service refuses: the row comes back in its place and "提示" says why.
    void aRefusedDeleteIsPutBack() {
        open();
        const QStringList before = f.ids(list());
        f.server->replyEnvelope(kDelete, 1, QJsonValue(), QStringLiteral("删除失败，请稍后重试"));
        // Called directly, without a gesture. Row 2 of six lies in the middle, so a row put back
        // at the top or at the end would fail the order check below.
        list()->commitEditingStyle(table(), platform::TableViewCellEditingStyle::Delete,
                                   platform::IndexPath(0, 2));
        QCOMPARE(list()->count(), 5);  // at once
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.topAlert()->title(), QStringLiteral("提示"));
        QCOMPARE(f.answerAlert(QStringLiteral("确定")), QStringLiteral("删除失败，请稍后重试"));
        QCOMPARE(f.ids(list()), before);
        QCOMPARE(text(2, 10), list()->row(2).value("title").toString());
        QCOMPARE(f.stored().size(), 15);
    }

    // A delete whose outcome the screen did not hear: the answer lost after the service
    // deleted, lost before it did, or "消息不存在" for a message deleted already. The row goes
    // at once; the first page read again brings back only a message the service still holds,
    // and nothing alerts, unless that read fails too: then an alert says the message may be
    // gone and where to look.
    void aDeleteUnheardShowsWhatTheServiceHolds_data() {
        QTest::addColumn<QString>("fault");  // as in the bubble list's test
        // List requests expected beyond the opening one: 1 where the outcome is unknown and the
        // page has to be read again, 0 where the service's answer already settles that the message
        // is gone.
        QTest::addColumn<int>("listReads");
        QTest::addColumn<bool>("comesBack");
        QTest::addColumn<QString>("alert");
        QTest::newRow("answer lost after the delete") << "acted" << 1 << false << QString();
        QTest::newRow("answer lost before the delete") << "dropped" << 1 << true << QString();
        QTest::newRow("deleted already") << "gone" << 0 << false << QString();
        QTest::newRow("answer lost, the list read failing")
            << "acted, list failing" << 1 << false << QString(kUncheckedDelete);
    }
    void aDeleteUnheardShowsWhatTheServiceHolds() {
        QFETCH(QString, fault);
        QFETCH(int, listReads);
        QFETCH(bool, comesBack);
        QFETCH(QString, alert);
        open();
        const QString id = list()->row(0).value("msgid").toString();
        // Matches both rows whose fault begins with "acted"; the second of them also spoils the
        // list. The faults are set after open(), so the opening page still gets through and the
        // 502 meets the read that follows the delete.
        if (fault.startsWith("acted")) {
            testsupport::spoilNextReply(*f.server, kDelete, QStringLiteral("drop"));
            if (fault.endsWith("list failing")) {
                testsupport::spoilNextReply(*f.server, kList, QStringLiteral("502"));
            }
        } else if (fault == "dropped") {
            f.server->reply(kDelete, sandbox::Response::drop());
        } else {
            f.module()->systemMessages().remove(f.demoUser(), id);
        }
        testsupport::drag(table()->viewport(), QPoint(300, 40), QPoint(120, 40));
        QCOMPARE(table()->indexPathShowingDeleteConfirmation(), platform::IndexPath(0, 0));
        QTest::mouseClick(screen->cellAt(0)->deleteConfirmationButton(), Qt::LeftButton);
        QVERIFY(!f.ids(list()).contains(id));  // at once
        f.settle(kDelete, 1);
        f.settle(kList, 1 + listReads);
        QCOMPARE(f.ids(list()).contains(id), comesBack);
        QCOMPARE(f.ids(f.stored()).contains(id), comesBack);
        if (alert.isEmpty()) {
            QVERIFY(!f.topAlert());
        } else {
            QTRY_VERIFY(f.topAlert());
            QCOMPARE(f.answerAlert(QStringLiteral("确定")), alert);
        }
        // After the one expected alert has been answered, no other may be waiting behind it.
        QVERIFY(!f.topAlert());
    }

    // Refusals that arrive after a first page has brought the rows back put nothing back twice.
    void aLateRefusalNeverDoubles() {
        // Done by hand instead of through open(), because the store has to be cut down to two
        // messages before the screen reads its first page.
        f.setUpMessages();
        // Two messages, so the held deletions leave the client connections for the list.
        const QList<QJsonObject> all = f.stored();
        for (const QJsonObject& message : all.mid(2)) {
            f.module()->systemMessages().remove(f.demoUser(), message.value("msgid").toString());
        }
        screen = f.push<MyMessageViewController>(ui::routes::myMessages());
        f.settle(kList, 1);
        const QStringList before = f.ids(list());
        QCOMPARE(before.size(), 2);
        f.server->replyEnvelope(kDelete, 1, QJsonValue(), QStringLiteral("删除失败"));
        f.server->holdReplies(kDelete);
        // Row 0 each time: a commit takes its row away at once and the rest move up, so the loop
        // ends after two rounds although no answer has come yet.
        while (list()->count() > 0) {
            list()->commitEditingStyle(table(), platform::TableViewCellEditingStyle::Delete,
                                       platform::IndexPath(0, 0));
        }
        QTRY_COMPARE(f.server->heldCount(kDelete), 2);
        list()->beginRefreshing();
        f.settle(kList, 2);
        QCOMPARE(f.ids(list()), before);
        // Index 0 twice, because the second held reply moves up once the first is released. Both
        // refusals still raise their alerts, but the list must stay at the two rows the refresh
        // brought, not grow to four.
        f.server->releaseHeld(kDelete, 0);
        f.server->releaseHeld(kDelete, 0);
        QTRY_COMPARE(f.alertMessages().size(), 2);
        QCOMPARE(f.ids(list()), before);
        f.dismissAlerts();
    }

    // With every row deleted the bar button goes; the next pull is a first page with the
    // cursor the list sent last.
    void deletingEveryRow_data() {
        QTest::addColumn<bool>("loadMoreFirst");
        QTest::addColumn<int>("rowsAfter");
        // The store starts with 15 messages. Deleting the first page leaves 9, of which one page
        // shows 6; deleting 12 after a load-more leaves 3.
        QTest::newRow("first page only") << false << 6;
        QTest::newRow("after a load-more") << true << 3;
    }
    void deletingEveryRow() {
        QFETCH(bool, loadMoreFirst);
        QFETCH(int, rowsAfter);
        open();
        // Stays empty in the first case, because the opening request sent an empty cursor. After a
        // load-more it is the cursor of the sixth row, which that request sent.
        QString cursor;
        int lists = 1;
        if (loadMoreFirst) {
            cursor = list()->row(list()->count() - 1).value("cursor").toString();
            list()->loadMore();
            f.settle(kList, ++lists);
        }
        const int deleted = list()->count();
        f.tap(QStringLiteral("editbutton"));
        while (list()->count() > 0) {
            list()->commitEditingStyle(table(), platform::TableViewCellEditingStyle::Delete,
                                       platform::IndexPath(0, 0));
        }
        // Checked before the deletions are settled, so it is the emptied list, not the answers,
        // that removes the button and ends editing mode.
        QVERIFY(!screen->navigationItem()->rightBarButtonItem());
        QVERIFY(!screen->isEditing());
        // Without this wait the pull could be answered while the service still holds some of the
        // deleted messages, and the row count below would depend on timing.
        f.settle(kDelete, deleted);
        list()->beginRefreshing();
        f.settle(kList, ++lists);
        QCOMPARE(f.lastQuery(kList, {"cursor", "action"}),
                 (QStringList{"cursor=" + cursor, "action="}));
        QCOMPARE(list()->count(), rowsAfter);  // what the service still has, newest first
        QCOMPARE(screen->navigationItem()->rightBarButtonItem(), screen->editButton());
        QCOMPARE(screen->editButton()->title(), QStringLiteral("编辑"));
    }

    void emptyAfterARefresh() {
        f.setUpMessages();
        for (const QJsonObject& message : f.stored()) {
            f.module()->systemMessages().remove(f.demoUser(), message.value("msgid").toString());
        }
        screen = f.push<MyMessageViewController>(ui::routes::myMessages());
        f.settle(kList, 1);
        QTRY_VERIFY(list()->isShowingEmptyState());
        QVERIFY(f.showsText(QStringLiteral("您暂时还没有消息哦～")));
        QVERIFY(!screen->navigationItem()->rightBarButtonItem());
        screen->editAction();  // nothing to edit
        QVERIFY(!table()->isEditing());
        // Load-more on the empty list is a first load.
        list()->loadMore();
        f.settle(kList, 2);
        QCOMPARE(f.lastQuery(kList, {"action"}), QStringList{"action="});
    }

    void aFailedListShowsTheMessage() {
        open();
        f.server->replyEnvelope(kList, 1, QJsonValue(), QStringLiteral("服务繁忙"));
        list()->beginRefreshing();
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.topAlert()->title(), QStringLiteral("提示"));
        QCOMPARE(f.answerAlert(QStringLiteral("确定")), QStringLiteral("服务繁忙"));
        // The refused pull replaces nothing: the rows from the opening stay behind the alert.
        QCOMPARE(list()->count(), 6);
    }
};

BROKER_TEST_MAIN(TestMyMessages)
#include "tst_mymessages.moc"
