// The system message list: its three requests, the bubbles and their heights, the empty state,
// copying and deleting from a bubble (and notices from anywhere else ignored), failures, and
// the bar button to the expandable list.
#include <QClipboard>
#include <QGuiApplication>
#include <QtMath>
#include <climits>

#include "SystemMessagesTestSupport.h"
#include "messages/MyMessageViewController.h"
#include "messages/systemMsgTableViewCell.h"
#include "messages/systemMsgViewController.h"
#include "platform/BarButtonItem.h"
#include "platform/Color.h"
#include "platform/FocusMark.h"
#include "platform/NavigationItem.h"
#include "platform/NotificationCenter.h"
#include "platform/RefreshFooter.h"
#include "platform/RoundImageView.h"
#include "platform/Window.h"
#include "support/Drawn.h"
#include "support/SandboxFixture.h"
#include "ui/EmptyStateView.h"
#include "ui/Theme.h"
#include "ui/VKTLabel.h"

using messages::systemMsgTableViewCell;
using messages::systemMsgViewController;
using sysmsgtest::kDelete;
using sysmsgtest::kList;
using sysmsgtest::kUncheckedDelete;

namespace {

QStringList menuTitles(QMenu* menu) {
    QStringList titles;
    for (QAction* action : menu->actions()) {
        titles.append(action->text());
    }
    return titles;
}

// A long press on the bubble, then a tap on the menu item titled title.
void chooseFromBubble(ui::VKTLabel* bubble, const QString& title) {
    QVERIFY(bubble && bubble->isVisible());
    QTest::mousePress(bubble, Qt::LeftButton, {}, QPoint(20, 10));
    platform::Clock::advance(ui::VKTLabel::kPressDurationMs);
    QMenu* menu = bubble->menu();
    QVERIFY(menu);
    QTest::mouseRelease(bubble, Qt::LeftButton, {}, QPoint(20, 10));
    QVERIFY(bubble->menu());
    QCOMPARE(menuTitles(menu), (QStringList{"复制", "删除"}));
    for (QAction* action : menu->actions()) {
        if (action->text() == title) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return;
        }
    }
    QFAIL("no such menu item");
}

}  // namespace

class TestSystemMessages : public QObject {
    Q_OBJECT
    sysmsgtest::Fixture f;
    systemMsgViewController* screen = nullptr;

    // The list of the signed-in demo consultant, its first page in.
    void open() {
        f.setUpMessages();
        screen = f.push<systemMsgViewController>(ui::routes::systemMessages());
        QVERIFY(screen);
        f.settle(kList, 1);
        QTRY_VERIFY(f.overlaysClear());
    }
    systemMsgTableViewCell* cellAt(int row) const {
        return qobject_cast<systemMsgTableViewCell*>(
            screen->list()->tableView()->cellForRowAtIndexPath(platform::IndexPath(0, row)));
    }

private Q_SLOTS:
    void cleanup() {
        screen = nullptr;
        f.tearDown();
    }

    // First load and every pull: the first page replaces the rows; load-more: the page after
    // the last row is appended.
    void pagesThroughTheMessages_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("cursorOfRow");  // the row whose cursor is sent; "" none
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("rows");
        QTest::newRow("first load") << QStringList{} << ""
                                    << "" << 6;
        QTest::newRow("load more") << QStringList{"more"} << "5"
                                   << "history" << 12;
        QTest::newRow("and more") << QStringList{"more", "more"} << "11"
                                  << "history" << 15;
        QTest::newRow("pull after load-more") << QStringList{"more", "pull"} << ""
                                              << "" << 6;
    }
    void pagesThroughTheMessages() {
        QFETCH(QStringList, steps);
        QFETCH(QString, cursorOfRow);
        QFETCH(QString, action);
        QFETCH(int, rows);
        open();
        ui::PagedList* list = screen->list();
        QString cursor;
        int sent = 1;
        for (const QString& step : steps) {
            cursor = step == QLatin1String("more")
                         ? list->row(list->count() - 1).value(QStringLiteral("cursor")).toString()
                         : QString();
            if (step == QLatin1String("more")) {
                list->loadMore();
            } else {
                list->beginRefreshing();
            }
            f.settle(kList, ++sent);
        }
        QCOMPARE(f.lastQuery(kList, {"cursor", "size", "action"}),
                 (QStringList{"cursor=" + cursor, "size=6", "action=" + action}));
        QVERIFY(cursorOfRow.isEmpty() == cursor.isEmpty());
        QCOMPARE(list->count(), rows);
        // The rows are the stored messages, newest first, in the order of the pages.
        QCOMPARE(f.ids(list), f.ids(f.stored().mid(0, rows)));
    }

    // Past the last message an empty page changes nothing and the footer stays ready.
    void anEmptyNextPageIsNoEnd() {
        open();
        ui::PagedList* list = screen->list();
        for (int sent = 2; sent <= 4; ++sent) {
            list->loadMore();
            f.settle(kList, sent);
        }
        QCOMPARE(list->count(), 15);
        QVERIFY(list->refreshFooter()->state() != platform::RefreshFooter::State::NoMoreData);
        list->loadMore();
        f.settle(kList, 5);
        QCOMPARE(f.lastQuery(kList, {"action"}), QStringList{"action=history"});
    }

    // Each bubble shows its message under its time; the row is as tall as the text measured in
    // 17 points, drawn in 15, and keeps the whole round logo beside a one-line bubble.
    void bubbles_data() {
        QTest::addColumn<int>("row");
        for (int row = 0; row < 6; ++row) {
            QTest::newRow(qPrintable(QStringLiteral("row %1").arg(row))) << row;
        }
    }
    void bubbles() {
        QFETCH(int, row);
        open();
        const QJsonObject message = screen->list()->row(row);
        // The row shown as a person scrolls to it.
        screen->list()->tableView()->scrollToRowAtIndexPath(
            platform::IndexPath(0, row), platform::TableView::ScrollPosition::Middle, false);
        systemMsgTableViewCell* cell = cellAt(row);
        QVERIFY(cell);
        QCOMPARE(cell->reuseIdentifier(), QStringLiteral("systemCell"));
        QCOMPARE(cell->timeLabel->text(), message.value("cdate").toString());
        QCOMPARE(cell->contentLabel->text(), message.value("content").toString());
        QCOMPARE(cell->contentLabel->textFormat(), Qt::PlainText);
        QCOMPARE(QString::number(cell->contentLabel->tag()), message.value("msgid").toString());
        const int h =
            qCeil(core::Global::heightForContent(message.value("content").toString(),
                                                 ui::theme::font(17), QSizeF(375 - 100, 500))
                      .height());
        QCOMPARE(cell->contentLabel->geometry(), QRect(65, 35, 375 - 100, h + 5));
        const int rowHeight = qMax(h + 40, 80);
        QCOMPARE(int(cell->cellHeight()), rowHeight);
        QCOMPARE(screen->list()
                     ->tableView()
                     ->rectForRowAtIndexPath(platform::IndexPath(0, row))
                     .height(),
                 rowHeight);
        QVERIFY(cell->headerImage->geometry().bottom() < rowHeight);
        QCOMPARE(cell->contentLabel->font().pointSizeF(), ui::theme::font(15).pointSizeF());
    }

    // A long message takes more lines than a short one.
    void longMessagesWrap() {
        open();
        int shortest = INT_MAX;
        int tallest = 0;
        for (int row = 0; row < screen->list()->count(); ++row) {
            const int height = screen->heightForRowAtIndexPath(screen->list()->tableView(),
                                                               platform::IndexPath(0, row));
            shortest = std::min(shortest, height);
            tallest = std::max(tallest, height);
        }
        QVERIFY(tallest > shortest);
    }

    // A one-line message's row still holds the whole round logo beside its short bubble.
    void aOneLineRowKeepsTheLogo() {
        f.setUpMessages();
        f.module()->systemMessages().add(f.demoUser(), QStringLiteral("t"),
                                         QStringLiteral("已放款。"));
        screen = f.push<systemMsgViewController>(ui::routes::systemMessages());
        f.settle(kList, 1);
        QTRY_VERIFY(cellAt(0));
        systemMsgTableViewCell* cell = cellAt(0);
        QCOMPARE(cell->contentLabel->text(), QStringLiteral("已放款。"));
        QVERIFY(cell->contentLabel->height() < cell->headerImage->height());
        const QRect row =
            screen->list()->tableView()->rectForRowAtIndexPath(platform::IndexPath(0, 0));
        QVERIFY2(cell->headerImage->geometry().bottom() < row.height(),
                 qPrintable(QStringLiteral("row %1").arg(row.height())));
    }

    void emptyStateComesAndGoes() {
        f.setUpMessages();
        for (const QJsonObject& message : f.stored()) {
            f.module()->systemMessages().remove(f.demoUser(), message.value("msgid").toString());
        }
        screen = f.push<systemMsgViewController>(ui::routes::systemMessages());
        f.settle(kList, 1);
        QTRY_VERIFY(screen->list()->isShowingEmptyState());
        QVERIFY(f.showsText(QStringLiteral("您暂时还没有收到消息哦～")));

        f.module()->systemMessages().add(f.demoUser(), QStringLiteral("系统通知"),
                                         QStringLiteral("您的报单已受理"));
        screen->list()->beginRefreshing();
        f.settle(kList, 2);
        QCOMPARE(screen->list()->count(), 1);
        QVERIFY(!screen->list()->isShowingEmptyState());
        QVERIFY(f.showsText(QStringLiteral("您的报单已受理")));

        // Deleting the only message brings the empty state back.
        chooseFromBubble(cellAt(0)->contentLabel, QStringLiteral("删除"));
        f.settle(kDelete, 1);
        QCOMPARE(screen->list()->count(), 0);
        QVERIFY(screen->list()->isShowingEmptyState());
    }

    void copyPutsTheTextOnTheClipboard() {
        open();
        QGuiApplication::clipboard()->clear();
        chooseFromBubble(cellAt(1)->contentLabel, QStringLiteral("复制"));
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 screen->list()->row(1).value("content").toString());
        QCOMPARE(f.server->requestCount(kDelete), 0);
        QCOMPARE(screen->list()->count(), 6);
    }

    void deleteFromABubble() {
        open();
        const QString id = screen->list()->row(2).value("msgid").toString();
        chooseFromBubble(cellAt(2)->contentLabel, QStringLiteral("删除"));
        f.settle(kDelete, 1);
        QCOMPARE(f.lastQuery(kDelete, {"msgid"}), QStringList{"msgid=" + id});
        QCOMPARE(screen->list()->count(), 5);
        QVERIFY(!f.ids(screen->list()).contains(id));
        QVERIFY(!f.ids(f.stored()).contains(id));
        QVERIFY(!f.topAlert());
    }

    // Tab reaches a bubble; the Menu key or Shift+F10 opens its menu, whose items the keys
    // choose; a right click opens it too.
    void aBubbleMenuOpensFromTheKeyboardAndARightClick() {
        open();
        // A bubble that fills its row to the bottom still shows the ring's bottom line.
        ui::VKTLabel* tall = cellAt(2)->contentLabel;
        QCOMPARE(tall->geometry().bottom(), tall->parentWidget()->rect().bottom());
        QVERIFY(f.tabTo(tall));
        const QImage around =
            testsupport::drawn::pictureAround(tall, platform::FocusMark::kLabelRingOutset);
        const QImage lowest = around.copy(0, around.height() - 12, around.width(), 12);
        QVERIFY(testsupport::drawn::pixelsNear(lowest,
                                               platform::colorFromHex(platform::kFocusMarkColor),
                                               30) >= tall->width() / 2);

        ui::VKTLabel* bubble = cellAt(1)->contentLabel;
        QVERIFY(f.tabTo(bubble));
        f.press(Qt::Key_Menu);
        QVERIFY(bubble->menu());
        QCOMPARE(menuTitles(bubble->menu()), (QStringList{"复制", "删除"}));
        f.press(Qt::Key_Escape);
        QVERIFY(!bubble->menu());
        QCOMPARE(f.focused(), bubble);

        QGuiApplication::clipboard()->clear();
        f.press(Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(bubble->menu());
        f.press(Qt::Key_Down);
        f.press(Qt::Key_Return);
        QTRY_VERIFY(!bubble->menu());
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 screen->list()->row(1).value("content").toString());
        QCOMPARE(f.server->requestCount(kDelete), 0);

        const QString id = screen->list()->row(2).value("msgid").toString();
        ui::VKTLabel* other = cellAt(2)->contentLabel;
        platform::Window* window = f.shownWindow();
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {},
                          other->mapTo(window, other->rect().center()));
        QVERIFY(other->menu());
        f.press(Qt::Key_Down);
        f.press(Qt::Key_Down);
        f.press(Qt::Key_Return);
        f.settle(kDelete, 1);
        QCOMPARE(f.lastQuery(kDelete, {"msgid"}), QStringList{"msgid=" + id});
        QVERIFY(!f.ids(screen->list()).contains(id));
    }

    // The service refuses: the message stays, nothing is shown.
    void aRefusedDeleteKeepsTheRow() {
        open();
        f.server->replyEnvelope(kDelete, 1, QJsonValue(), QStringLiteral("删除失败"));
        chooseFromBubble(cellAt(0)->contentLabel, QStringLiteral("删除"));
        f.settle(kDelete, 1);
        QCOMPARE(screen->list()->count(), 6);
        QVERIFY(!f.topAlert());
    }

    // A delete whose outcome the screen did not hear: the answer lost after the service
    // deleted, lost before it did, or "消息不存在" for a message deleted already. No message the
    // service no longer holds stays on screen, one it holds does, and nothing alerts; unless the
    // list read after a lost answer fails too: the bubble stays and an alert says that the
    // message may be gone and where to look.
    void aDeleteUnheardShowsWhatTheServiceHolds_data() {
        QTest::addColumn<QString>("fault");  // "acted": the service deleted, then the answer
                                             // was lost; "dropped": lost before it acted;
                                             // "gone": deleted elsewhere first
        QTest::addColumn<int>("listReads");  // of the list after the first page
        QTest::addColumn<bool>("held");      // by the service
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("alert");
        QTest::newRow("answer lost after the delete")
            << "acted" << 1 << false << false << QString();
        QTest::newRow("answer lost before the delete")
            << "dropped" << 1 << true << true << QString();
        QTest::newRow("deleted already") << "gone" << 0 << false << false << QString();
        QTest::newRow("answer lost, the list read failing")
            << "acted, list failing" << 1 << false << true << kUncheckedDelete;
    }
    void aDeleteUnheardShowsWhatTheServiceHolds() {
        QFETCH(QString, fault);
        QFETCH(int, listReads);
        QFETCH(bool, held);
        QFETCH(bool, shown);
        QFETCH(QString, alert);
        open();
        const QString id = screen->list()->row(1).value("msgid").toString();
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
        chooseFromBubble(cellAt(1)->contentLabel, QStringLiteral("删除"));
        f.settle(kDelete, 1);
        f.settle(kList, 1 + listReads);
        QCOMPARE(f.ids(screen->list()).contains(id), shown);
        QCOMPARE(f.ids(f.stored()).contains(id), held);
        if (!alert.isEmpty()) {
            QTRY_VERIFY(f.topAlert());
            QCOMPARE(f.answerAlert(QStringLiteral("确定")), alert);
        }
        QVERIFY(!f.topAlert());
    }

    // Only a bubble of this list may delete, and only the message it shows.
    void forgedNoticesAreIgnored_data() {
        QTest::addColumn<QString>("sender");  // "none", "outside", "bubble"
        QTest::addColumn<QString>("object");  // "row": row 0's id
        QTest::newRow("no sender") << "none"
                                   << "row";
        QTest::newRow("a label outside the list") << "outside"
                                                  << "row";
        QTest::newRow("another row's id") << "bubble"
                                          << "other";
        QTest::newRow("id 0") << "bubble"
                              << "0";
        QTest::newRow("empty id") << "bubble"
                                  << "";
        QTest::newRow("not a number") << "bubble"
                                      << "1 OR 1=1";
    }
    void forgedNoticesAreIgnored() {
        QFETCH(QString, sender);
        QFETCH(QString, object);
        open();
        const QString rowId = screen->list()->row(0).value("msgid").toString();
        QString sent = object;
        if (object == QLatin1String("row")) {
            sent = rowId;
        } else if (object == QLatin1String("other")) {
            sent = screen->list()->row(1).value("msgid").toString();
        }
        ui::VKTLabel outside(f.window);
        outside.setTag(rowId.toLongLong());
        const QObject* from = nullptr;
        if (sender == QLatin1String("outside")) {
            from = &outside;
        } else if (sender == QLatin1String("bubble")) {
            from = cellAt(0)->contentLabel;
        }
        platform::NotificationCenter::defaultCenter().postNotification(
            ui::VKTLabel::kDeleteNotification, sent, {}, from);
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kDelete), 0);
        QCOMPARE(screen->list()->count(), 6);
    }

    // A failed page: "提示" with the service's message, the rows stay and the pull works again.
    void aFailedListShowsTheMessage() {
        open();
        f.server->replyEnvelope(kList, 1, QJsonValue(), QStringLiteral("服务繁忙，请稍后再试"));
        screen->list()->beginRefreshing();
        QTRY_VERIFY(f.topAlert());
        QCOMPARE(f.topAlert()->title(), QStringLiteral("提示"));
        QCOMPARE(f.answerAlert(QStringLiteral("确定")), QStringLiteral("服务繁忙，请稍后再试"));
        QCOMPARE(screen->list()->count(), 6);
        QVERIFY(!screen->list()->refreshHeader()->isRefreshing());
    }

    // A "list" of the wrong kind reads as no rows.
    void malformedPages_data() {
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<int>("rows");
        QTest::newRow("list is text") << QJsonValue(QJsonObject{{"list", "oops"}}) << 0;
        QTest::newRow("list is an object")
            << QJsonValue(QJsonObject{{"list", QJsonObject{{"msgid", "1"}}}}) << 0;
        QTest::newRow("no list") << QJsonValue(QJsonObject{}) << 0;
        QTest::newRow("data is an array") << QJsonValue(QJsonArray{1, 2}) << 0;
        QTest::newRow("elements not objects")
            << QJsonValue(QJsonObject{
                   {"list", QJsonArray{"x", 3, QJsonObject{{"msgid", "7"}, {"content", "好"}}}}})
            << 1;
    }
    void malformedPages() {
        QFETCH(QJsonValue, data);
        QFETCH(int, rows);
        f.setUpMessages();
        f.server->replyEnvelope(kList, 0, data);
        screen = f.push<systemMsgViewController>(ui::routes::systemMessages());
        f.settle(kList, 1);
        QCOMPARE(screen->list()->count(), rows);
        QVERIFY(!f.topAlert());
        // Load-more on an empty list is a first load.
        if (rows == 0) {
            screen->list()->loadMore();
            f.settle(kList, 2);
            QCOMPARE(f.lastQuery(kList, {"cursor", "action"}), (QStringList{"cursor=", "action="}));
        }
    }

    // Message text is shown as it is, never as markup.
    void textIsPlain() {
        f.setUpMessages();
        f.module()->systemMessages().add(f.demoUser(), QStringLiteral("t"),
                                         QStringLiteral("<b>加粗</b><img src=x>"));
        screen = f.push<systemMsgViewController>(ui::routes::systemMessages());
        f.settle(kList, 1);
        QVERIFY(f.showsText(QStringLiteral("<b>加粗</b><img src=x>")));
    }

    void barButtonOpensTheExpandableList() {
        open();
        platform::BarButtonItem* item = screen->navigationItem()->rightBarButtonItem();
        QVERIFY(item);
        QCOMPARE(item->title(), QStringLiteral("列表"));
        f.tap(QStringLiteral("listButton"));
        auto* next = qobject_cast<messages::MyMessageViewController*>(f.nav->topViewController());
        QVERIFY(next);
        QCOMPARE(next->title(), QStringLiteral("系统消息"));
        QVERIFY(next->hidesBottomBarWhenPushed());
    }
};

BROKER_TEST_MAIN(TestSystemMessages)
#include "tst_systemmessages.moc"
