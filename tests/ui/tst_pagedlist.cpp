#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "core/BaseModel.h"
#include "core/Global.h"
#include "core/Session.h"
#include "platform/AlertView.h"
#include "platform/Clock.h"
#include "platform/PlainLabel.h"
#include "platform/RefreshFooter.h"
#include "platform/RefreshHeader.h"
#include "platform/TableView.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "support/Gestures.h"
#include "support/SandboxFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/EmptyStateView.h"
#include "ui/PagedList.h"
#include "ui/Theme.h"

using core::Pager;
using platform::AlertView;
using platform::Clock;
using platform::RefreshControl;
using ui::PagedList;

namespace {

const QString kPath = QStringLiteral("/order2/list");
const QString kEmptyText = QStringLiteral("您暂时还没有订单哦～赶快去申请吧～");

// A record read as a model, as the screens that map their rows do.
class orderRow : public core::BaseModel {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString cursor MEMBER cursor)
public:
    const QMetaObject* modelMetaObject() const override { return &staticMetaObject; }
    void* modelGadget() override { return this; }
    QString title;
    QString cursor;
};

// A row showing one title, counting how many row widgets exist.
class TitleCell : public platform::TableViewCell {
public:
    TitleCell() : platform::TableViewCell(QStringLiteral("TitleCell")) {
        ++alive;
        title = new platform::PlainLabel(contentView());
        title->setObjectName(QStringLiteral("title"));
        title->setGeometry(15, 0, 300, 44);
    }
    ~TitleCell() override { --alive; }
    static TitleCell* dequeue(platform::TableView* table) {
        auto* cell = static_cast<TitleCell*>(
            table->dequeueReusableCellWithIdentifier(QStringLiteral("TitleCell")));
        return cell ? cell : new TitleCell();
    }
    static inline int alive = 0;
    platform::PlainLabel* title;
};

// A list screen as a later feature builds one: the list fills the screen, has its own filter,
// an empty-state text, and loads when it is first shown.
class ListScreen : public platform::ViewController {
public:
    explicit ListScreen(const Pager::Rule& rule, bool asModels = false, bool header = true)
        : m_rule(rule), m_asModels(asModels), m_header(header) {}
    PagedList* list = nullptr;

protected:
    void viewDidLoad() override {
        list = new PagedList(kPath, m_rule, this);
        list->setHeaderEnabled(m_header);
        list->setParams({{"searchstatus", "1"}});
        list->setEmptyText(kEmptyText);
        if (m_asModels) {
            list->setModelCellProvider<orderRow>(
                [](platform::TableView* table, const orderRow& row, int) {
                    TitleCell* cell = TitleCell::dequeue(table);
                    cell->title->setText(row.title);
                    return cell;
                });
        } else {
            list->setCellProvider([](platform::TableView* table, const QJsonObject& record, int) {
                TitleCell* cell = TitleCell::dequeue(table);
                cell->title->setText(record.value("title").toString());
                return cell;
            });
        }
        list->setGeometry(rect());
        list->beginRefreshing();
    }
    void resizeEvent(QResizeEvent* event) override {
        platform::ViewController::resizeEvent(event);
        if (list) {
            list->setGeometry(rect());
        }
    }

private:
    Pager::Rule m_rule;
    bool m_asModels;
    bool m_header;
};

QJsonArray rows(int from, int to) {  // from down to to, newest first
    QJsonArray list;
    for (int n = from; n >= to; --n) {
        list.append(QJsonObject{{"cursor", QString::number(n)},
                                {"title", QStringLiteral("订单%1").arg(n)}});
    }
    return list;
}

QJsonObject page(const QJsonArray& list) {
    return QJsonObject{{"list", list}};
}

}  // namespace

class TestPagedList : public QObject {
    Q_OBJECT

    testsupport::SandboxFixture f;
    platform::Window* window = nullptr;
    QPointer<ListScreen> screen;

    PagedList* list() const { return screen->list; }
    platform::TableView* table() const { return list()->tableView(); }
    platform::RefreshHeader* header() const { return list()->refreshHeader(); }
    platform::RefreshFooter* footer() const { return list()->refreshFooter(); }

    void open(const Pager::Rule& rule, bool asModels = false, bool header = true) {
        screen = new ListScreen(rule, asModels, header);
        window->setRootViewController(screen);
        QVERIFY(screen->list);
    }

    // The titles of the rows in sight, top to bottom.
    QStringList visibleTitles() const {
        QList<platform::TableViewCell*> cells = table()->visibleCells();
        std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
        QStringList titles;
        for (platform::TableViewCell* cell : cells) {
            titles.append(static_cast<TitleCell*>(cell)->title->text());
        }
        return titles;
    }

    static QStringList titles(int from, int to) {
        QStringList out;
        for (int n = from; n >= to; --n) {
            out.append(QStringLiteral("订单%1").arg(n));
        }
        return out;
    }

    // The user pulls the list down past its header and lets go.
    void pull() {
        table()->setContentOffset(QPoint(0, 0));
        testsupport::drag(table()->viewport(), QPoint(100, 100), QPoint(100, 300), 10);
    }
    // The user pushes the list up to its end.
    void pushToEnd() {
        table()->setContentOffset(QPoint(0, table()->contentSize().height()));
        testsupport::drag(table()->viewport(), QPoint(100, 500), QPoint(100, 200), 10);
    }

    // Waits for the request number count to path and returns its query.
    sandbox::RecordedRequest request(int count) {
        [&] { QTRY_COMPARE(f.server().requestCount(kPath), count); }();
        return f.server().requests(kPath).value(count - 1);
    }
    static QVariantMap query(const sandbox::RecordedRequest& request) {
        QVariantMap out;
        for (const auto& [key, value] : request.query.queryItems(QUrl::FullyDecoded)) {
            out.insert(key, value);
        }
        return out;
    }
    static QVariantMap sent(const QString& cursor, const QString& action) {
        return {{"cursor", cursor}, {"size", "6"}, {"action", action}, {"searchstatus", "1"}};
    }

    static AlertView* topAlert() {
        const QList<AlertView*> alerts = AlertView::visibleAlerts();
        return alerts.isEmpty() ? nullptr : alerts.last();
    }
    // Taps "确定" on the alert and returns its title and message.
    static QString answerAlert() {
        AlertView* alert = topAlert();
        if (!alert) {
            return QStringLiteral("<no alert>");
        }
        const QString text =
            alert->title() + "/" + alert->message() + "/" + alert->buttonTitleAtIndex(0);
        testsupport::ScreenFixture::tap(alert->buttonAt(0));
        return text;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.start()); }

    void init() {
        f.resetSession(QStringLiteral("device-list"));
        f.server().removeHandler(kPath);
        window = testsupport::openTestWindow();
    }

    void cleanup() {
        for (AlertView* alert : AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(-1, false);
        }
        testsupport::closeTestWindow(window);
        QCOMPARE(TitleCell::alive, 0);
    }

    // First load, refresh, next pages and the end of the list, as the user sees them.
    void firstLoadRefreshAndMore() {
        f.server().replyEnvelope(kPath, 0, page(rows(6, 1)));
        open(Pager::Rule::cursorPages());
        QCOMPARE(header()->stateText(), QString("刷新中..."));
        QCOMPARE(query(request(1)), sent("", ""));
        QTRY_COMPARE(header()->stateText(), QString("下拉刷新数据"));
        QCOMPARE(visibleTitles(), titles(6, 1));
        QVERIFY(footer()->isVisible());
        QCOMPARE(footer()->stateText(), QString("上拉加载数据"));
        QVERIFY(!list()->isShowingEmptyState());

        // A pull replaces the rows with the newest page.
        f.server().replyEnvelope(kPath, 0, page(rows(8, 3)));
        pull();
        QCOMPARE(header()->stateText(), QString("刷新中..."));
        QCOMPARE(query(request(2)), sent("", "new"));
        QTRY_VERIFY(!header()->isRefreshing());
        QCOMPARE(visibleTitles(), titles(8, 3));

        // Pushing the list to its end loads the page after the last row.
        f.server().replyEnvelope(kPath, 0, page(rows(2, 1)));
        pushToEnd();
        QCOMPARE(footer()->stateText(), QString("加载中..."));
        QCOMPARE(query(request(3)), sent("3", "history"));
        QTRY_VERIFY(!footer()->isRefreshing());
        QCOMPARE(list()->count(), 8);
        QCOMPARE(list()->row(7).value("title").toString(), QString("订单1"));
        QCOMPARE(footer()->stateText(), QString("上拉加载数据"));

        // An empty next page is the end: "全部加载完成", and no more requests.
        f.server().replyEnvelope(kPath, 0, page({}));
        pushToEnd();
        QCOMPARE(query(request(4)), sent("1", "history"));
        QTRY_COMPARE(footer()->stateText(), QString("全部加载完成"));
        pushToEnd();
        list()->loadMore();
        QCoreApplication::processEvents();
        QCOMPARE(f.server().requestCount(kPath), 4);
        QCOMPARE(list()->count(), 8);

        // A refresh that replaces the rows makes loading more possible again.
        f.server().replyEnvelope(kPath, 0, page(rows(9, 4)));
        pull();
        request(5);
        QTRY_COMPARE(footer()->stateText(), QString("上拉加载数据"));
        QCOMPARE(visibleTitles(), titles(9, 4));
        QVERIFY(!topAlert());
    }

    // Lists that refresh with their first row's cursor put the new rows in front; an empty
    // answer leaves them as they were. Rows read as models show the same.
    void refreshPutsNewRowsInFront() {
        f.server().replyEnvelope(kPath, 0, page(rows(5, 3)));
        open(Pager::Rule::newestFirst(), true);
        request(1);
        QTRY_COMPARE(visibleTitles(), titles(5, 3));
        QCOMPARE(list()->model<orderRow>(0).cursor, QString("5"));

        f.server().replyEnvelope(kPath, 0, page(rows(7, 6)));
        pull();
        QCOMPARE(query(request(2)), sent("5", "new"));
        QTRY_VERIFY(!header()->isRefreshing());
        QCOMPARE(visibleTitles(), titles(7, 3));

        f.server().replyEnvelope(kPath, 0, page({}));
        pull();
        QCOMPARE(query(request(3)), sent("7", "new"));
        QTRY_VERIFY(!header()->isRefreshing());
        QCOMPARE(visibleTitles(), titles(7, 3));
    }

    // A filter change loads the first page again with the new filter, without the header's
    // animation, and its page replaces the rows.
    void filterChangeReloads() {
        f.server().replyEnvelope(kPath, 0, page(rows(6, 1)));
        open(Pager::Rule::cursorPages());
        request(1);
        QTRY_COMPARE(list()->count(), 6);

        f.server().replyEnvelope(kPath, 0, page(rows(12, 11)));
        list()->setParams({{"searchstatus", "2"}});
        list()->reload();
        QVERIFY(!header()->isRefreshing());
        QVariantMap expected = sent("", "");
        expected["searchstatus"] = "2";
        QCOMPARE(query(request(2)), expected);
        QTRY_COMPARE(visibleTitles(), titles(12, 11));
    }

    // A list without pull-to-refresh: its first page goes out at once, and load-more pages on.
    void withoutHeader() {
        f.server().replyEnvelope(kPath, 0, page(rows(6, 1)));
        open(Pager::Rule::withoutAction(), false, false);
        QVERIFY(!header());
        QVERIFY(!table()->refreshHeader());
        QCOMPARE(query(request(1)),
                 QVariantMap({{"cursor", ""}, {"size", "6"}, {"searchstatus", "1"}}));
        QTRY_COMPARE(list()->count(), 6);

        f.server().replyEnvelope(kPath, 0, page(rows(0, 0)));
        pushToEnd();
        QCOMPARE(query(request(2)),
                 QVariantMap({{"cursor", "1"}, {"size", "6"}, {"searchstatus", "1"}}));
        QTRY_COMPARE(list()->count(), 7);
        testsupport::drag(table()->viewport(), QPoint(100, 100), QPoint(100, 300));
        QCoreApplication::processEvents();
        QCOMPARE(f.server().requestCount(kPath), 2);
    }

    // No rows: the image and the one line, centred, once a load has found nothing; rows take
    // it away. Load-more on the empty list is a first load.
    void emptyState() {
        f.server().replyNever(kPath);
        open(Pager::Rule::cursorPages());
        request(1);
        QVERIFY(!list()->isShowingEmptyState());  // not while the first load is on its way

        list()->clear();
        f.server().replyEnvelope(kPath, 0, QJsonObject{{"list", QJsonValue()}});
        list()->beginRefreshing();
        request(2);
        QTRY_VERIFY(list()->isShowingEmptyState());
        ui::EmptyStateView* empty = list()->emptyStateView();
        QVERIFY(empty->isVisible());
        QVERIFY(!footer()->isVisible());
        auto* image = empty->findChild<QLabel*>("emptyImage");
        QCOMPARE(image->size(), QSize(149, 72));
        QVERIFY(!image->pixmap().isNull());
        const QPoint imageCentre = image->mapTo(list(), image->rect().center());
        QVERIFY(qAbs(imageCentre.x() - list()->width() / 2) <= 1);
        QVERIFY(qAbs(imageCentre.y() - (list()->height() / 2 - 64)) <= 1);
        platform::PlainLabel* text = empty->textLabel();
        QCOMPARE(text->text(), kEmptyText);
        QCOMPARE(text->textFormat(), Qt::PlainText);
        QCOMPARE(text->alignment(), Qt::AlignCenter);
        QCOMPARE(text->font().pixelSize(), 12);
        QCOMPARE(text->font().weight(), QFont::Light);
        QCOMPARE(text->palette().color(QPalette::WindowText), ui::theme::hex(0x1F2124));
        QCOMPARE(text->mapTo(list(), QPoint(0, 0)).y(),
                 image->mapTo(list(), QPoint(0, 0)).y() + 70);
        QCOMPARE(text->size(), QSize(list()->width(), 21));
        QVERIFY(text->fontMetrics().horizontalAdvance(kEmptyText) <= text->width());

        // A pull on the empty state still reaches the list.
        f.server().replyEnvelope(kPath, 0, page(rows(2, 1)));
        pull();
        QCOMPARE(query(request(3)), sent("", ""));
        QTRY_VERIFY(!list()->isShowingEmptyState());
        QCOMPARE(visibleTitles(), titles(2, 1));

        // Rows deleted down to none bring the empty state back; load-more then starts over.
        list()->removeRow(1);
        list()->removeRow(5);
        QVERIFY(!list()->isShowingEmptyState());
        list()->removeRow(0);
        QVERIFY(list()->isShowingEmptyState());
        f.server().replyEnvelope(kPath, 0, page(rows(4, 3)));
        list()->loadMore();
        QCOMPARE(query(request(4)), sent("", ""));
        QTRY_COMPARE(visibleTitles(), titles(4, 3));

        // A list without an empty-state text shows nothing when empty.
        list()->setEmptyText(QString());
        list()->clear();
        QVERIFY(!list()->isShowingEmptyState());
    }

    // Rows the user may delete: none until the screen gives a deleter; then a swipe's "删除"
    // hands the row to it, and a row put back shows again in its place.
    void userDeletionAndInsertion() {
        f.server().replyEnvelope(kPath, 0, page(rows(4, 1)));
        open(Pager::Rule::cursorPages());
        QTRY_COMPARE(visibleTitles(), titles(4, 1));
        const platform::IndexPath second(0, 1);
        QVERIFY(!list()->canEditRowAtIndexPath(table(), second));
        QList<int> asked;
        list()->setRowDeleter([&](int index) {
            asked.append(index);
            list()->removeRow(index);
        });
        QVERIFY(list()->canEditRowAtIndexPath(table(), second));
        QVERIFY(!list()->canEditRowAtIndexPath(table(), platform::IndexPath(0, 4)));
        table()->showDeleteConfirmationForRowAtIndexPath(second);
        QTest::mouseClick(table()->cellForRowAtIndexPath(second)->deleteConfirmationButton(),
                          Qt::LeftButton);
        QCOMPARE(asked, QList<int>{1});
        QCOMPARE(visibleTitles(), (QStringList{"订单4", "订单2", "订单1"}));
        // Past the rows nothing is asked.
        list()->commitEditingStyle(table(), platform::TableViewCellEditingStyle::Delete,
                                   platform::IndexPath(0, 7));
        QCOMPARE(asked.size(), 1);

        list()->insertRow(1, QJsonObject{{"title", "订单3"}, {"cursor", "3"}});
        QCOMPARE(visibleTitles(), titles(4, 1));
        list()->insertRow(99, QJsonObject{{"title", "订单0"}, {"cursor", "0"}});
        QCOMPARE(visibleTitles(), titles(4, 0));
    }

    // A failed page: the alert "提示" / message / "确定", the rows stay, the control stops, and
    // the same gesture works again.
    void failedPage_data() {
        QTest::addColumn<bool>("more");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("refresh refused") << false << 200 << "服务繁忙，请稍后再试";
        QTest::newRow("refresh transport") << false << 500 << "请检查您的网络设置，稍后重试";
        QTest::newRow("more refused") << true << 200 << "服务繁忙，请稍后再试";
        QTest::newRow("more transport") << true << 502 << "请检查您的网络设置，稍后重试";
    }

    void failedPage() {
        QFETCH(bool, more);
        QFETCH(int, status);
        QFETCH(QString, message);
        f.server().replyEnvelope(kPath, 0, page(rows(6, 1)));
        open(Pager::Rule::cursorPages());
        request(1);
        QTRY_COMPARE(list()->count(), 6);

        if (status == 200) {
            f.server().replyEnvelope(kPath, 1, {}, message);
        } else {
            f.server().reply(kPath, sandbox::Response::raw("busy", "text/plain", status));
        }
        more ? pushToEnd() : pull();
        request(2);
        QTRY_VERIFY(topAlert());
        QCOMPARE(answerAlert(), "提示/" + message + "/确定");
        QVERIFY(!header()->isRefreshing());
        QCOMPARE(footer()->state(), RefreshControl::State::Idle);
        QCOMPARE(visibleTitles().first(), QString("订单6"));
        QCOMPARE(list()->count(), 6);

        f.server().replyEnvelope(kPath, 0, page(more ? rows(0, 0) : rows(7, 1)));
        more ? pushToEnd() : pull();
        QCOMPARE(query(request(3)), more ? sent("1", "history") : sent("", "new"));
        QTRY_COMPARE(list()->count(), 7);
        QVERIFY(!topAlert());
    }

    // A re-read (an action elsewhere changed rows shown) asks for as many rows as the list holds
    // in one first page, at least a page, and puts them in place: the list stays where it was
    // scrolled and can load on from its last row. A failure keeps the rows, with no alert.
    void rereadKeepsTheRowsInPlace_data() {
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("fails");
        QTest::newRow("four pages") << 4 << false;
        QTest::newRow("one page") << 1 << false;
        QTest::newRow("four pages, unanswered") << 4 << true;
    }
    void rereadKeepsTheRowsInPlace() {
        QFETCH(int, pages);
        QFETCH(bool, fails);
        const int count = 6 * pages;
        f.server().replyEnvelope(kPath, 0, page(rows(100, 95)));
        open(Pager::Rule::cursorPages());
        request(1);
        QTRY_COMPARE(list()->count(), 6);
        for (int p = 2; p <= pages; ++p) {
            const int top = 100 - 6 * (p - 1);
            f.server().replyEnvelope(kPath, 0, page(rows(top, top - 5)));
            list()->loadMore();
            request(p);
            QTRY_COMPARE(list()->count(), 6 * p);
        }
        // Halfway down what the list can scroll, clear of its end (which would load more).
        const int range = table()->contentSize().height() - table()->viewport()->height();
        table()->setContentOffset(QPoint(0, qMax(0, range / 2)));
        const QPoint before = table()->contentOffset();
        const QStringList shown = visibleTitles();

        QJsonArray changed = rows(100, 101 - count);
        QJsonObject second = changed.at(1).toObject();
        second.insert("title", QStringLiteral("订单99 已完结"));
        changed.replace(1, second);
        if (fails) {
            f.server().reply(kPath, sandbox::Response::raw("busy", "text/plain", 502));
        } else {
            f.server().replyEnvelope(kPath, 0, page(changed));
        }
        list()->rereadQuietly();
        QVariantMap expected = sent("", "");
        expected["size"] = QString::number(count);
        QCOMPARE(query(request(pages + 1)), expected);
        QTRY_VERIFY(!list()->pager().isPending());
        QVERIFY(!topAlert());
        QCOMPARE(list()->count(), count);
        QCOMPARE(list()->row(1).value("title").toString(),
                 fails ? QStringLiteral("订单99") : QStringLiteral("订单99 已完结"));
        QCOMPARE(table()->contentOffset(), before);
        if (pages > 1) {
            QCOMPARE(visibleTitles(), shown);
        }
        // The next page follows the last row shown.
        f.server().replyEnvelope(kPath, 0, page(rows(100 - count, 95 - count)));
        pushToEnd();
        QCOMPARE(query(request(pages + 2)),
                 sent(QString::number(101 - count), QStringLiteral("history")));
        QTRY_COMPARE(list()->count(), count + 6);
    }

    // A quiet first page tells who asked whether it was read, with no alert: by its own answer,
    // or by the first page that replaced it (a filter change); a list emptied meanwhile tells no
    // one.
    void quietReadTellsItsEnd_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QList<bool>>("told");
        QTest::newRow("read") << "read" << QList<bool>{true};
        QTest::newRow("failed") << "failed" << QList<bool>{false};
        QTest::newRow("replaced by another first page") << "replaced" << QList<bool>{true};
        QTest::newRow("list emptied") << "cleared" << QList<bool>{};
    }
    void quietReadTellsItsEnd() {
        QFETCH(QString, road);
        QFETCH(QList<bool>, told);
        f.server().replyEnvelope(kPath, 0, page(rows(6, 1)));
        open(Pager::Rule::cursorPages());
        request(1);
        QTRY_COMPARE(list()->count(), 6);

        if (road == "failed") {
            f.server().reply(kPath, sandbox::Response::raw("busy", "text/plain", 502));
        } else if (road == "read") {
            f.server().replyEnvelope(kPath, 0, page(rows(7, 2)));
        } else {
            f.server().replyNever(kPath);
        }
        QList<bool> heard;
        list()->reloadQuietly([&heard](bool read) { heard.append(read); });
        request(2);
        if (road == "replaced") {
            f.server().replyEnvelope(kPath, 0, page(rows(7, 2)));
            list()->reload();
            request(3);
        } else if (road == "cleared") {
            list()->clear();
            f.server().reply(kPath, sandbox::Response::raw("busy", "text/plain", 502));
            list()->reloadQuietly();
            request(3);
        }
        QTRY_VERIFY(!list()->pager().isPending());
        QCOMPARE(heard, told);
        QVERIFY(!topAlert());
    }

    // A reply that ends the session calls neither callback: no alert, rows as they were, and
    // the control keeps turning until sign-out stops every control of the window. The list
    // is usable after that.
    void sessionEndingReply_data() {
        QTest::addColumn<bool>("more");
        QTest::addColumn<int>("code");
        QTest::newRow("refresh, -1") << false << -1;
        QTest::newRow("more, -18") << true << -18;
    }

    void sessionEndingReply() {
        QFETCH(bool, more);
        QFETCH(int, code);
        f.server().replyEnvelope(kPath, 0, page(rows(6, 1)));
        open(Pager::Rule::cursorPages());
        request(1);
        QTRY_COMPARE(list()->count(), 6);

        f.server().replyEnvelope(kPath, code, {}, "请重新登录");
        more ? pushToEnd() : pull();
        request(2);
        QTRY_COMPARE(f.sessionEnded(), 1);
        QCoreApplication::processEvents();
        QVERIFY(!topAlert());
        QCOMPARE(list()->count(), 6);
        platform::RefreshControl* control =
            more ? static_cast<RefreshControl*>(footer()) : static_cast<RefreshControl*>(header());
        QVERIFY(control->isRefreshing());

        RefreshControl::stopAll(window);  // what sign-out does to the window
        QVERIFY(!control->isRefreshing());

        // Both gestures work again: the stopped load is given up, not waited for.
        f.server().replyEnvelope(kPath, 0, page(rows(0, 0)));
        pushToEnd();
        QCOMPARE(query(request(3)), sent("1", "history"));
        QTRY_COMPARE(list()->count(), 7);
        f.server().replyEnvelope(kPath, 0, page(rows(8, 1)));
        pull();
        QCOMPARE(query(request(4)), sent("", "new"));
        QTRY_COMPARE(list()->count(), 8);
        QVERIFY(!header()->isRefreshing());
        QVERIFY(!footer()->isRefreshing());
        QVERIFY(!topAlert());
    }

    // A first page whose answer ended the session is asked again when its screen next shows
    // under a new sign-in, once; not while signed out. With a header or without one.
    void firstPageAskedAgainUnderANewSignIn_data() {
        QTest::addColumn<bool>("header");
        QTest::newRow("header") << true;
        QTest::newRow("no header") << false;
    }

    void firstPageAskedAgainUnderANewSignIn() {
        QFETCH(bool, header);
        core::Session& session = core::Session::shared();
        const auto signIn = [&session](const QString& token) {
            session.isLogin = !token.isEmpty();
            session.userHeaders =
                token.isEmpty() ? QJsonObject() : QJsonObject{{"appusertoken", token}};
        };
        // Shows a screen over the list's and takes it away again.
        const auto coverAndUncover = [this] {
            auto* over = new platform::ViewController;
            QVERIFY(screen->presentViewController(over, false));
            QTRY_COMPARE(screen->appearance(), platform::ViewController::Appearance::Disappeared);
            screen->dismissViewController(false);
            QTRY_COMPARE(screen->appearance(), platform::ViewController::Appearance::Appeared);
        };
        signIn("old");
        f.server().replyEnvelope(kPath, -1, {}, "请重新登录");
        open(Pager::Rule::cursorPages(), false, header);
        request(1);
        QTRY_COMPARE(f.sessionEnded(), 1);
        RefreshControl::stopAll(window);
        signIn(QString());

        f.server().replyEnvelope(kPath, 0, page(rows(6, 1)));
        coverAndUncover();
        testsupport::settleRequests();
        QCOMPARE(f.server().requestCount(kPath), 1);

        signIn("new");
        coverAndUncover();
        QCOMPARE(query(request(2)), sent("", ""));
        QTRY_COMPARE(list()->count(), 6);
        coverAndUncover();
        testsupport::settleRequests();
        QCOMPARE(f.server().requestCount(kPath), 2);
        QVERIFY(!topAlert());
        signIn(QString());
    }

    // A pull while a load-more is on its way wins: the load-more stops, and its answer (here
    // its time-out, late) changes nothing and shows nothing. A load-more while a refresh is on
    // its way sends nothing.
    void onlyTheLatestLoadCounts() {
        f.server().replyEnvelope(kPath, 0, page(rows(6, 1)));
        open(Pager::Rule::cursorPages());
        request(1);
        QTRY_COMPARE(list()->count(), 6);

        f.server().setHandler(kPath, [](const sandbox::RecordedRequest& r) {
            if (r.queryValue("action") == "history") {
                return sandbox::Response::stall();
            }
            return sandbox::Response::envelope(0, page(rows(16, 11)));
        });
        pushToEnd();
        request(2);
        QVERIFY(footer()->isRefreshing());
        pull();
        QVERIFY(!footer()->isRefreshing());
        request(3);
        QTRY_VERIFY(!header()->isRefreshing());
        QCOMPARE(visibleTitles(), titles(16, 11));

        Clock::advance(11000);  // the stalled load-more times out
        QCoreApplication::processEvents();
        QVERIFY(!topAlert());
        QCOMPARE(list()->count(), 6);
        QCOMPARE(visibleTitles(), titles(16, 11));

        f.server().replyNever(kPath);
        pull();
        request(4);
        pushToEnd();
        list()->loadMore();
        QCoreApplication::processEvents();
        QCOMPARE(f.server().requestCount(kPath), 4);
        QVERIFY(!footer()->isRefreshing());
    }

    // A list that is gone before its page arrives: its request is aborted (it may never reach
    // the service) and no answer shows anything.
    void listGoneBeforeItsPage() {
        f.server().replyEnvelope(kPath, 1, {}, "服务繁忙");
        open(Pager::Rule::cursorPages());
        window->setRootViewController(new platform::ViewController());
        testsupport::flushDeletes();
        QVERIFY(!screen);
        QVERIFY(f.server().requestCount(kPath) <= 1);
        // A later request's answer comes after the list's.
        f.server().replyEnvelope("/probe", 0, QJsonObject());
        QObject receiver;
        bool probed = false;
        core::Global::getData("/probe", {}, &receiver, [&](const QJsonValue&) { probed = true; },
                              {});
        QTRY_VERIFY(probed);
        QVERIFY(!topAlert());
    }

    // The table's rows go after the list's own state: a control that starts refreshing or
    // changes state meanwhile (the table shrinking to its end as its rows go) starts nothing.
    void controlsWakingWhileTheListGoes() {
        f.server().replyEnvelope(kPath, 0, page(rows(6, 1)));
        open(Pager::Rule::cursorPages());
        request(1);
        QTRY_VERIFY(!header()->isRefreshing());
        struct Waker : QWidget {
            using QWidget::QWidget;
            QPointer<RefreshControl> footer, header;
            ~Waker() override {
                if (footer)
                    footer->beginRefreshing();
                if (header)
                    header->beginRefreshing();
            }
        };
        auto* waker = new Waker(table()->viewport());
        waker->lower();  // goes first, while the controls still stand
        waker->footer = footer();
        waker->header = header();
        window->setRootViewController(new platform::ViewController());
        testsupport::flushDeletes();
        QVERIFY(!screen);
        QCoreApplication::processEvents();
        QCOMPARE(f.server().requestCount(kPath), 1);
    }

    // Ten thousand rows: scrolled from top to bottom, under a hundred row widgets ever exist,
    // and every screenful shows the rows of its place.
    void tenThousandRows() {
        Pager::Rule rule = Pager::Rule::cursorPages("10000");
        f.server().replyEnvelope(kPath, 0, page(rows(10000, 1)));
        open(rule, true);
        request(1);
        QTRY_COMPARE(list()->count(), 10000);
        const int rowHeight = table()->rowHeight();
        const int step = table()->viewport()->height();
        int most = 0;
        for (int y = 0; y < 10000 * rowHeight - step; y += step) {
            table()->setContentOffset(QPoint(0, y));
            most = std::max(most, TitleCell::alive);
            QVERIFY2(table()->rowWidgetCount() < 100, qPrintable(QString::number(y)));
            const int first = y / rowHeight;
            QCOMPARE(visibleTitles().value(0), QStringLiteral("订单%1").arg(10000 - first));
        }
        QVERIFY2(most < 100, qPrintable(QString::number(most)));
        QVERIFY(most > 10);

        // The end of the list asks for the next page; an empty one ends it.
        f.server().replyEnvelope(kPath, 0, page({}));
        pushToEnd();
        QCOMPARE(request(2).queryValue("cursor"), QString("1"));
        QTRY_COMPARE(footer()->stateText(), QString("全部加载完成"));
        QVERIFY(TitleCell::alive < 100);
    }
};

BROKER_TEST_MAIN(TestPagedList)
#include "tst_pagedlist.moc"
