// The activity hall: its pages behind the sign-in, the create form (its checks, limits,
// request and what follows a creation), my activities' lists and badges, and the discover page.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <algorithm>

#include "ActivitiesTestSupport.h"
#include "activities/ActivityViewController.h"
#include "activities/AddActivityViewController.h"
#include "activities/FindPageViewController.h"
#include "activities/MyActivityViewController.h"
#include "activities/MyListViewController.h"
#include "activities/NewAcTableViewCell.h"
#include "activities/NewActivityViewController.h"
#include "activities/NewInfoViewController.h"
#include "core/JsonText.h"
#include "kits/analytics/Analytics.h"
#include "platform/AlertView.h"
#include "platform/Animation.h"
#include "platform/Carousel.h"
#include "platform/Clock.h"
#include "platform/DatePicker.h"
#include "platform/Hud.h"
#include "platform/IndexPath.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/PagingScrollView.h"
#include "platform/PlainLabel.h"
#include "platform/SegmentedControl.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "support/Drawn.h"
#include "support/Gestures.h"
#include "support/TestEnvironment.h"
#include "ui/LoginGate.h"
#include "ui/PagedList.h"
#include "ui/PlaceholderScreen.h"
#include "ui/SCNavTabBar.h"
#include "ui/SCNavTabBarController.h"
#include "ui/Theme.h"

using activities::ActivityViewController;
using activities::AddActivityViewController;
using activities::MyListViewController;
using sandbox::DemoActivities;

namespace {
const QString kCreate = QStringLiteral("/activity/create");
const QString kMy = QStringLiteral("/activity/my");
}  // namespace

class ActivityHallTest : public QObject {
    Q_OBJECT
    activitiestest::Fixture f;
    QPointer<ActivityViewController> hall;

    void open() {
        hall = new ActivityViewController;
        hall->setTitle(QStringLiteral("活动大厅"));
        f.nav->pushViewController(hall, false);
        hall->loadViewIfNeeded();
        QTRY_VERIFY(f.overlaysClear());
    }

    AddActivityViewController* form() const { return hall->addActivityViewController(); }

    void pick(int tag, int row) {
        form()->Actiondo(tag);
        QVERIFY(form()->isPick());
        ui::ZHPickView* sheet = form()->picker().pickView();
        if (row >= 0) {
            activitiestest::Fixture::turn(sheet, 0, row);
        }
        activitiestest::Fixture::done(sheet);
        QVERIFY(!form()->isPick());
    }

    // Every row filled: 聚餐, a title, the earliest time, 上海市, a place, 20 people, AA制 12.5,
    // a description.
    void fillForm() {
        pick(111, 1);
        f.type(form()->zhuti, QStringLiteral("周五聚餐"));
        pick(113, -1);
        pick(114, 1);
        f.type(form()->didianP, QStringLiteral("人民广场"));
        f.type(form()->peopleNum, QStringLiteral("20"));
        pick(117, 1);
        f.type(form()->moneyField, QStringLiteral("12.5"));
        form()->detailTextView->setFocus();
        form()->detailTextView->setText(QStringLiteral("一起吃饭。"));
        form()->resignKeyboard();
    }

private Q_SLOTS:
    void init() { f.setUpActivities(); }
    void cleanup() { f.tearDown(); }

    // Without a sign-in, "发起" and "我的" return to "最新" at offset 0 and ask for one, by tap
    // and by swipe.
    void loginGate_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("bySwipe");
        QTest::newRow("tap 发起") << 1 << false;
        QTest::newRow("tap 我的") << 2 << false;
        QTest::newRow("swipe 发起") << 1 << true;
    }

    void loginGate() {
        QFETCH(int, page);
        QFETCH(bool, bySwipe);
        open();
        if (bySwipe) {
            platform::PagingScrollView* pages = hall->scrollView();
            testsupport::swipe(pages, pages->width() - 20, 20);
            QTRY_VERIFY(!pages->isAnimating());
            platform::Clock::advance(1000);
        } else {
            f.tap(hall->segmentedControl()->segmentButton(page));
        }
        QTRY_VERIFY(ui::LoginGate::presented(hall));
        QCOMPARE(hall->nowPage(), 0);
        QCOMPARE(hall->segmentedControl()->selectedSegmentIndex(), 0);
        QCOMPARE(hall->scrollView()->contentOffset(), 0);
    }

    void signedInPages() {
        f.signIn();
        open();
        // The segments draw their border in the accent colour on every side.
        {
            platform::SegmentedControl* segments = hall->segmentedControl();
            const QImage picture = testsupport::drawn::picture(segments);
            const int w = picture.width();
            const int h = picture.height();
            for (const QPoint& edge : {QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w * 3 / 4, 0),
                                       QPoint(w * 3 / 4, h - 1)}) {
                QCOMPARE(picture.pixelColor(edge), ui::theme::hex(ui::theme::kAccent));
            }
        }
        f.tap(hall->segmentedControl()->segmentButton(2));
        QCOMPARE(hall->nowPage(), 2);
        QTRY_VERIFY(f.server->requestCount(kMy) >= 1);
        f.tap(hall->segmentedControl()->segmentButton(1));
        QCOMPARE(hall->nowPage(), 1);
        QVERIFY(!ui::LoginGate::presented(hall));
    }

    // The checks in their order: each alert names the first row still missing.
    void checksInOrder() {
        f.signIn();
        open();
        hall->setPage(1, true);
        struct Fill {
            const char* message;
            std::function<void()> fill;
        };
        const QList<Fill> steps{
            {"请选择活动类型。", [this] { pick(111, 0); }},
            {"请输入活动主题。", [this] { f.type(form()->zhuti, QStringLiteral("读书会")); }},
            {"请选择活动时间。", [this] { pick(113, -1); }},
            {"请选择城市。", [this] { pick(114, 0); }},
            {"请输入活动地点。", [this] { f.type(form()->didianP, QStringLiteral("图书馆")); }},
            {"请输入人数上限。", [this] { f.type(form()->peopleNum, QStringLiteral("10")); }},
            {"请输入活动费用。", [this] { pick(117, 1); }},
            {"请输入费用金额。", [this] { f.type(form()->moneyField, QStringLiteral("30")); }},
            {"请输入活动说明。",
             [this] { form()->detailTextView->setText(QStringLiteral("带上喜欢的书。")); }},
        };
        for (const Fill& step : steps) {
            f.tap(form()->confirmBtn);
            QCOMPARE(f.answerAlert(QStringLiteral("确定")), QString::fromUtf8(step.message));
            step.fill();
        }
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kCreate), 0);
    }

    // From the keyboard alone, the header's segments are reached with Tab and Return on one
    // turns to its page.
    void theSegmentsAreChosenFromTheKeyboard() {
        f.signIn();
        open();
        f.settleRequests();
        const QStringList cycle = f.tabCycle();
        for (const char* name : {"segment0", "segment1", "segment2"}) {
            QVERIFY2(cycle.contains(name), qPrintable(cycle.join(' ')));
        }
        for (int i = 0; i < 40 && f.focused() != hall->segmentedControl()->segmentButton(1); ++i) {
            f.press(Qt::Key_Tab);
        }
        QCOMPARE(f.focused(), hall->segmentedControl()->segmentButton(1));
        f.press(Qt::Key_Return);
        QTRY_COMPARE(hall->nowPage(), 1);
        QCOMPARE(hall->segmentedControl()->selectedSegmentIndex(), 1);
    }

    // Tab reaches the chat button of a row the list's bottom edge cuts, and scrolls it into
    // sight: the ring shows on it, and Return opens the chat of the row a person sees.
    void tabScrollsARowsChatButtonIntoSight() {
        f.signIn();
        open();
        activities::NewActivityViewController* latest = hall->newActivityViewController();
        QTRY_VERIFY(latest->list()->count() > 0);
        QTRY_VERIFY(f.overlaysClear());
        f.settleRequests();
        platform::TableView* table = latest->list()->tableView();
        QWidget* viewport = table->viewport();
        const auto inSight = [&](const QWidget* w) {
            const QRect r(w->mapTo(f.window, QPoint()), w->size());
            const QRect seen(viewport->mapTo(f.window, QPoint()), viewport->size());
            return seen.intersected(f.window->rect()).contains(r);
        };
        // Past the banners (a Tab stop that brings the list back to its top), the lowest row in
        // sight is cut by the list's edge, its chat button out of sight (one row down, the row
        // cut is another's: one's own shows no chat button).
        QVERIFY(f.tabTo(latest->banner()));
        table->setContentOffset(QPoint(0, activities::NewAcTableViewCell::kHeight));
        activities::NewAcTableViewCell* cut = nullptr;
        for (platform::TableViewCell* c : table->visibleCells()) {
            auto* row = qobject_cast<activities::NewAcTableViewCell*>(c);
            if (row && row->chatBtn->isVisibleTo(row) && !inSight(row->chatBtn) &&
                (!cut || row->y() > cut->y())) {
                cut = row;
            }
        }
        QVERIFY(cut);
        QPointer<QPushButton> button = cut->chatBtn;
        const int tag = cut->chatTag();
        for (int i = 0; i < 60 && f.focused() != button; ++i) {
            f.press(Qt::Key_Tab);
        }
        QVERIFY(button);
        QCOMPARE(f.focused(), button.data());
        QVERIFY(inSight(button));
        QVERIFY(testsupport::drawn::showsFocusMark(button));
        const QJsonObject organiser = latest->list()
                                          ->row(tag - activities::NewAcTableViewCell::kChatTag)
                                          .value("userinfo")
                                          .toObject();
        f.press(Qt::Key_Return);
        auto* chat = qobject_cast<ui::PlaceholderScreen*>(f.nav->topViewController());
        QVERIFY(chat);
        QCOMPARE(chat->receivedValue("targetId").toString(), core::jsonText(organiser, "userid"));
    }

    // A screen reader tells the rows of 最新 apart: each row is an item named by what it shows
    // (the title, the organiser, the time and place, the head count), and its chat button,
    // named as all of them are, says in its description whom and what it is about.
    void aReaderTellsTheRowsAndTheirChatButtonsApart() {
        f.signIn();
        open();
        activities::NewActivityViewController* latest = hall->newActivityViewController();
        QTRY_VERIFY(latest->list()->count() > 1);
        f.settleRequests();
        platform::TableView* table = latest->list()->tableView();
        QVERIFY(f.tabTo(table));
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(table);
        QCOMPARE(list->role(), QAccessible::List);
        QSet<QString> descriptions;
        int rows = 0;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface* item = list->child(i);
            auto* cell = qobject_cast<activities::NewAcTableViewCell*>(item->object());
            if (!cell) {
                continue;
            }
            QCOMPARE(item->role(), QAccessible::ListItem);
            const QJsonObject record = latest->list()->row(table->indexPathForCell(cell).row);
            const QString title = core::jsonText(record, "title");
            const QString organiser =
                core::jsonText(record.value(QLatin1String("userinfo")).toObject(), "nickname");
            const QString name = item->text(QAccessible::Name);
            QVERIFY(!title.isEmpty() && !organiser.isEmpty());
            for (const QString& shown :
                 {title, organiser, core::jsonText(record, "frienddate"),
                  core::jsonText(record, "address"),
                  QStringLiteral("邀请 %1 人").arg(core::jsonText(record, "num"))}) {
                QVERIFY2(name.contains(shown), qPrintable(name));
            }
            QVERIFY2(name.indexOf(title) < name.indexOf(core::jsonText(record, "address")),
                     qPrintable(name));  // read line by line
            if (!cell->chatBtn->isVisibleTo(cell)) {
                continue;  // one's own activity
            }
            QAccessibleInterface* chat = QAccessible::queryAccessibleInterface(cell->chatBtn);
            QCOMPARE(chat->text(QAccessible::Name), QStringLiteral("与发起人聊天"));
            const QString about = chat->text(QAccessible::Description);
            QVERIFY2(about.contains(organiser) && about.contains(title), qPrintable(about));
            descriptions.insert(about);
            ++rows;
        }
        QVERIFY(rows > 1);
        QCOMPARE(descriptions.size(), rows);
    }

    // Pages turned away are no part of what a screen reader is shown: only the hall's page in
    // sight is reported showing, whichever of its segments turned to it.
    void onlyThePageInSightShowsToAReader() {
        f.signIn();
        open();
        const QList<QWidget*> pages{hall->newActivityViewController(), form(),
                                    hall->myActivityViewController()};
        for (int turned : {0, 1, 2, 0}) {
            f.click(hall->segmentedControl()->segmentButton(turned));
            QTRY_COMPARE(hall->nowPage(), turned);
            QTRY_VERIFY(!hall->scrollView()->isAnimating());
            for (int i = 0; i < pages.size(); ++i) {
                const QAccessible::State state =
                    QAccessible::queryAccessibleInterface(pages.at(i))->state();
                QVERIFY(!state.invisible);
                QCOMPARE(bool(state.offscreen), i != turned);
            }
        }
    }

    // From the keyboard alone, on the hall's 发起 page: Tab goes from the header's segments
    // through every row and field of the form to 发布活动 and round, both ways; Return on a row
    // opens its picker; Return on 发布活动 publishes.
    void theFormIsFilledAndSentFromTheKeyboard() {
        f.signIn();
        open();
        f.click(hall->segmentedControl()->segmentButton(1));
        QCOMPARE(hall->nowPage(), 1);
        f.settleRequests();
        // 人均费用 shows once a fee is chosen that has one.
        const QStringList rows{"tap111",    "zhuti",  "tap113",         "tap114",    "didianP",
                               "peopleNum", "tap117", "detailTextView", "confirmBtn"};
        const auto inForm = [&rows](QStringList names) {
            names.removeIf([&rows](const QString& name) { return !rows.contains(name); });
            return names;
        };
        const QStringList cycle = f.tabCycle();
        QVERIFY2(cycle.contains("segment0"), qPrintable(cycle.join(' ')));
        QVERIFY2(inForm(cycle) == rows, qPrintable(cycle.join(' ')));
        QStringList back = f.tabCycle(false);
        std::reverse(back.begin(), back.end());
        QCOMPARE(inForm(back), rows);

        fillForm();
        const int published = f.server->requestCount(kCreate);
        for (int i = 0; i < 20 && f.focused()->objectName() != "tap111"; ++i) {
            f.press(Qt::Key_Tab);
        }
        f.press(Qt::Key_Return);
        QVERIFY(form()->isPick());
        f.press(Qt::Key_Escape);
        QVERIFY(!form()->isPick());
        for (int i = 0; i < 20 && f.focused() != form()->confirmBtn; ++i) {
            f.press(Qt::Key_Tab);
        }
        QCOMPARE(f.focused(), form()->confirmBtn);
        f.press(Qt::Key_Return);
        QTRY_COMPARE(f.server->requestCount(kCreate), published + 1);
        QCOMPARE(f.server->lastRequest(kCreate).queryValue("title"), QStringLiteral("周五聚餐"));
        // Published, the hall turns to 我的: the focus leaves the emptied form turned away, so
        // the next keys press nothing there.
        QTRY_COMPARE(platform::Hud::visibleText(), QStringLiteral("已成功递交！"));
        QCOMPARE(hall->nowPage(), 2);
        QVERIFY(!form()->isAncestorOf(f.focused()));
        f.press(Qt::Key_Space);
        f.press(Qt::Key_Return);
        QVERIFY(!f.showsText(QStringLiteral("请选择活动类型。")));
        f.press(Qt::Key_Tab);
        QVERIFY2(!form()->isAncestorOf(f.focused()), qPrintable(f.focused()->objectName()));
    }

    // The request's nine values; 12.5 as 12.50; then "我的" with "发起活动", all three lists
    // loaded again, and an empty form.
    void publish() {
        f.signIn();
        open();
        hall->setPage(1, true);
        fillForm();
        QCOMPARE(form()->jineS(), QStringLiteral("12.50"));
        const int before = f.server->requestCount(kMy);
        f.tap(form()->confirmBtn);
        QTRY_COMPARE(f.server->requestCount(kCreate), 1);
        const sandbox::RecordedRequest sent = f.server->lastRequest(kCreate);
        QCOMPARE(sent.query.queryItems().size(), 9);
        QCOMPARE(sent.queryValue("title"), QStringLiteral("周五聚餐"));
        QCOMPARE(sent.queryValue("category"), QStringLiteral("party"));
        QCOMPARE(sent.queryValue("citycode"), QStringLiteral("310000"));
        QCOMPARE(sent.queryValue("address"), QStringLiteral("人民广场"));
        QCOMPARE(sent.queryValue("num"), QStringLiteral("20"));
        QCOMPARE(sent.queryValue("moneytype"), QStringLiteral("10"));
        QCOMPARE(sent.queryValue("money"), QStringLiteral("12.50"));
        QCOMPARE(sent.queryValue("content"), QStringLiteral("一起吃饭。"));
        QCOMPARE(sent.queryValue("cdate"),
                 platform::Clock::now().addSecs(86400).toString("yyyy-MM-dd HH:mm"));
        QTRY_COMPARE(platform::Hud::visibleText(), QStringLiteral("已成功递交！"));
        QCOMPARE(platform::Hud::visibleHuds().last()->detailText(), QStringLiteral("活动待审核"));
        QCOMPARE(hall->nowPage(), 2);
        QCOMPARE(hall->segmentedControl()->selectedSegmentIndex(), 2);
        QCOMPARE(hall->myActivityViewController()->navTabBarController()->currentController(), 2);
        QTRY_VERIFY(f.server->requestCount(kMy) >= before + 3);
        QStringList types;
        for (const auto& r : f.server->requests(kMy)) {
            types.append(r.queryValue("type"));
        }
        QVERIFY(types.contains("0") && types.contains("1") && types.contains("2"));
        // The form is empty again.
        QCOMPARE(form()->valueLabel(AddActivityViewController::TypeRow)->text(),
                 QStringLiteral("请选择"));
        QCOMPARE(form()->zhuti->text(), QString());
        QCOMPARE(form()->leixingS(), QString());
        QCOMPARE(form()->detailLabel->text(), QStringLiteral("请输入(不多于300字)"));
        // The service keeps it pending among the user's published ones.
        MyListViewController* published = hall->myActivityViewController()->page(2);
        QTRY_VERIFY(published->list()->count() > 0);
        QCOMPARE(core::jsonText(published->list()->row(0), "title"), QStringLiteral("周五聚餐"));
        QCOMPARE(core::jsonText(published->list()->row(0), "verifystatus"), QStringLiteral("5"));
    }

    // A double click on "发布活动" whose reply comes between the clicks: the second click lands
    // on "我的" while its lists glide to "发起活动"; they still come to rest there.
    void publishByDoubleClick() {
        f.signIn();
        open();
        f.tap(hall->segmentedControl()->segmentButton(1));
        fillForm();
        form()->detailScrollView->ensureWidgetVisible(form()->confirmBtn);
        platform::Animation::setInstant(false);
        platform::PagingScrollView* lists =
            hall->myActivityViewController()->navTabBarController()->mainView();
        f.doubleClick(form()->confirmBtn, [&] {
            QTRY_COMPARE(platform::Hud::visibleText(), QStringLiteral("已成功递交！"));
            platform::Clock::advance(50);
            QVERIFY(lists->isAnimating());
        });
        platform::Clock::advance(1000);
        platform::Animation::setInstant(true);
        QCOMPARE(f.server->requestCount(kCreate), 1);
        QCOMPARE(hall->nowPage(), 2);
        QCOMPARE(lists->contentOffset(), 2 * lists->width());
        QCOMPARE(hall->myActivityViewController()->navTabBarController()->currentController(), 2);
    }

    // Quick clicks on "发布活动" whose reply comes after the first: the hall turns to "我的" under
    // a pointer that did not move, and the later clicks (of a double or triple click, or a
    // second click as quick) reach neither its lists (no activity opens) nor the form again; a
    // click once the turn is over reaches the list there.
    void quickClicksAfterPublishingReachNoList_data() {
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("apartMs");
        QTest::addColumn<int>("replyMs");
        // Whether the window reads the later clicks as one gesture with the first (a desktop's
        // double-click time may be shorter than 300 ms).
        QTest::addColumn<bool>("oneGesture");
        QTest::newRow("double click, 300 ms") << 2 << 300 << 100 << true;
        QTest::newRow("two clicks, 300 ms") << 2 << 300 << 100 << false;
        QTest::newRow("triple click, 80 ms") << 3 << 80 << 40 << true;
    }
    void quickClicksAfterPublishingReachNoList() {
        QFETCH(int, clicks);
        QFETCH(int, apartMs);
        QFETCH(int, replyMs);
        QFETCH(bool, oneGesture);
        f.signIn();
        open();
        // "我的" seen once, on "发起活动": its rows lie where the form's button is.
        f.click(hall->segmentedControl()->segmentButton(2));
        f.advance(1000);
        hall->myActivityViewController()->navTabBarController()->itemDidSelectedWithIndex(2);
        f.advance(1000);
        QTRY_VERIFY(hall->myActivityViewController()->page(2)->list()->count() > 0);
        f.click(hall->segmentedControl()->segmentButton(1));
        f.advance(1000);
        fillForm();
        form()->detailScrollView->ensureWidgetVisible(form()->confirmBtn);
        platform::Animation::setInstant(false);
        f.server->holdReplies(kCreate);
        QWindow* window = f.shownWindow()->windowHandle();
        const QPoint at =
            form()->confirmBtn->mapTo(f.shownWindow(), form()->confirmBtn->rect().center());
        qint64 elapsed = 0;
        for (int i = 0; i < clicks; ++i) {
            if (i > 0) {
                // QTest keeps clicks a double-click time apart; this one comes apartMs after.
                QTest::lastMouseTimestamp +=
                    oneGesture ? apartMs - QTest::mouseDoubleClickInterval : apartMs;
            }
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
            for (const qint64 next = elapsed + apartMs; elapsed < next;) {
                if (elapsed < replyMs && next >= replyMs) {
                    f.advance(replyMs - elapsed);
                    elapsed = replyMs;
                    QTRY_COMPARE(f.server->heldCount(kCreate), 1);
                    QVERIFY(f.server->releaseHeld(kCreate));
                    QTRY_COMPARE(platform::Hud::visibleText(), QStringLiteral("已成功递交！"));
                    QCOMPARE(hall->nowPage(), 2);
                } else {
                    f.advance(next - elapsed);
                    elapsed = next;
                }
            }
        }
        f.settleRequests();
        QCOMPARE(f.nav->topViewController(), hall.data());
        QCOMPARE(f.server->requestCount(kCreate), 1);
        f.advance(1000);
        platform::Animation::setInstant(true);
        platform::PagingScrollView* lists =
            hall->myActivityViewController()->navTabBarController()->mainView();
        QCOMPARE(lists->contentOffset(), 2 * lists->width());
        QTRY_VERIFY(hall->myActivityViewController()->page(2)->list()->count() > 0);
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        QTRY_VERIFY(qobject_cast<activities::NewInfoViewController*>(f.nav->topViewController()));
    }

    // A publication with AA制 from a form scrolled down to its button: the emptied form, shown
    // again by "发起", looks as a fresh one (no 人均费用 row while 活动费用 reads "请选择", the
    // button where a fresh form has it, scrolled to its top with 活动类型 in sight), and its
    // people limit refuses a 0 as a fresh one does.
    void thePublishedFormLooksFresh() {
        f.signIn();
        open();
        f.click(hall->segmentedControl()->segmentButton(1));
        f.advance(1000);
        QScrollBar* scroll = form()->detailScrollView->verticalScrollBar();
        const int freshButtonY = form()->confirmBtn->y();
        QVERIFY(!form()->moneyField->isVisibleTo(form()));
        fillForm();
        QVERIFY(form()->moneyField->isVisibleTo(form()));
        QVERIFY(form()->confirmBtn->y() > freshButtonY);
        form()->detailScrollView->ensureWidgetVisible(form()->confirmBtn);
        QVERIFY(scroll->value() > 0);
        f.click(form()->confirmBtn);
        QTRY_COMPARE(platform::Hud::visibleText(), QStringLiteral("已成功递交！"));
        QCOMPARE(hall->nowPage(), 2);
        f.advance(1000);
        f.click(hall->segmentedControl()->segmentButton(1));
        f.advance(1000);
        QCOMPARE(hall->nowPage(), 1);
        QCOMPARE(form()->valueLabel(AddActivityViewController::FeeRow)->text(),
                 AddActivityViewController::kChoose);
        QVERIFY(!form()->moneyField->isVisibleTo(form()));
        QCOMPARE(form()->confirmBtn->y(), freshButtonY);
        QCOMPARE(scroll->value(), 0);
        QWidget* typeRow = form()->findChild<QWidget*>(QStringLiteral("tap111"));
        QVERIFY(typeRow);
        const QRect shown = form()->detailScrollView->viewport()->rect();
        QVERIFY(shown.contains(QRect(typeRow->mapTo(form()->detailScrollView->viewport(), QPoint()),
                                     typeRow->size())));
        f.type(form()->peopleNum, QStringLiteral("0"));
        QCOMPARE(form()->peopleNum->text(), QString());
        QCOMPARE(form()->peopleNum->shownHint(), AddActivityViewController::kPeopleHint);
    }

    // 人数上限 takes whole people from one on: a 0 before any other digit is refused at the
    // field with the hint (and so are the keys right after it), typed or pasted; nothing with a
    // limit of 0 is sent.
    void thePeopleLimitRefusesZero_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("hint");
        const QString hint = AddActivityViewController::kPeopleHint;
        QTest::newRow("0") << "0" << false << "" << hint;
        QTest::newRow("00") << "00" << false << "" << hint;
        QTest::newRow("05") << "05" << false << "" << hint;
        QTest::newRow("10") << "10" << false << "10"
                            << "";
        QTest::newRow("100") << "100" << false << "100"
                             << "";
        QTest::newRow("pasted 0") << "0" << true << "" << hint;
        QTest::newRow("pasted 012") << "012" << true << "" << hint;
        QTest::newRow("pasted \" 50 \"") << " 50 " << true << "50"
                                         << "";
    }
    void thePeopleLimitRefusesZero() {
        QFETCH(QString, typed);
        QFETCH(bool, paste);
        QFETCH(QString, kept);
        QFETCH(QString, hint);
        f.signIn();
        open();
        f.click(hall->segmentedControl()->segmentButton(1));
        f.advance(1000);
        fillForm();
        f.click(form()->peopleNum);
        f.press(Qt::Key_A, Qt::ControlModifier);
        f.press(Qt::Key_Backspace);
        QCOMPARE(form()->peopleNum->text(), QString());
        if (paste) {
            QApplication::clipboard()->setText(typed);
            f.press(Qt::Key_V, Qt::ControlModifier);
        } else {
            f.typeKeys(typed);
        }
        QCOMPARE(form()->peopleNum->text(), kept);
        QCOMPARE(form()->peopleNum->shownHint(), hint);
        f.advance(2000);  // past the refused burst
        form()->detailScrollView->ensureWidgetVisible(form()->confirmBtn);
        if (kept.isEmpty()) {
            // The form asks for the limit rather than sending a 0 the service refuses.
            f.click(form()->confirmBtn);
            QTRY_COMPARE(f.alertMessages(), QStringList{QStringLiteral("请输入人数上限。")});
            f.answerAlert();
            QCOMPARE(f.server->requestCount(kCreate), 0);
        } else {
            f.click(form()->confirmBtn);
            QTRY_COMPARE(f.server->requestCount(kCreate), 1);
            QCOMPARE(f.server->lastRequest(kCreate).queryValue("num"), kept);
        }
    }

    // The AA amount is a decimal amount, typed or pasted: copied, erased and pasted back as a
    // person does, it is kept and sent as typed. A signed fee pasted (" -8.5") is refused whole,
    // never kept as 8.5.
    void theAmountPastedBackIsSent() {
        f.signIn();
        open();
        // "发起" on the hall's segments, as a person opens the form.
        f.click(hall->segmentedControl()->segmentButton(1));
        f.advance(1000);  // the page has slid into sight
        fillForm();
        f.click(form()->moneyField);
        QCOMPARE(form()->moneyField->text(), QStringLiteral("12.50"));
        QCOMPARE(f.focused(), form()->moneyField);
        f.press(Qt::Key_A, Qt::ControlModifier);
        f.press(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("12.50"));
        f.press(Qt::Key_Backspace);
        QCOMPARE(form()->moneyField->text(), QString());
        QApplication::clipboard()->setText(QStringLiteral(" -8.5"));
        f.press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form()->moneyField->text(), QString());
        QCOMPARE(form()->moneyField->shownHint(), QStringLiteral("只能输入数字和一个小数点"));
        QApplication::clipboard()->setText(QStringLiteral("12.50"));
        f.press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form()->moneyField->text(), QStringLiteral("12.50"));
        QVERIFY(form()->moneyField->shownHint().isEmpty());
        f.tap(form()->confirmBtn);  // further down the form
        QTRY_COMPARE(f.server->requestCount(kCreate), 1);
        const sandbox::RecordedRequest sent = f.server->lastRequest(kCreate);
        QCOMPARE(sent.queryValue("money"), QStringLiteral("12.50"));
        QCOMPARE(sent.queryValue("moneytype"), QStringLiteral("10"));
    }

    // A refusal keeps the values and says why.
    void publishRefused() {
        f.signIn();
        open();
        hall->setPage(1, true);
        fillForm();
        f.server->replyEnvelope(kCreate, 1, QJsonValue(), QStringLiteral("含有敏感词"));
        f.tap(form()->confirmBtn);
        QTRY_COMPARE(platform::Hud::visibleText(), QStringLiteral("发布失败！"));
        QCOMPARE(platform::Hud::visibleHuds().last()->detailText(), QStringLiteral("含有敏感词"));
        QVERIFY(f.overlaysClear());
        QCOMPARE(form()->zhuti->text(), QStringLiteral("周五聚餐"));
        QCOMPARE(hall->nowPage(), 1);
    }

    // The activity went out and its answer never came readable: it may have been created. The
    // alert points to 我的活动 instead of inviting a retry, the form keeps what was typed and
    // stays, the lists of 我的 load again at once, and until "发起活动" has its page a second
    // press sends nothing. One press created one activity, which the list then shows.
    void publishWithTheAnswerLost() {
        f.signIn();
        open();
        hall->setPage(1, true);
        fillForm();
        f.server->spoilNextReply(
            kCreate, [](const sandbox::Response&) { return sandbox::Response::drop(); });
        f.server->holdReplies(kMy);
        const int before = f.server->requestCount(kMy);
        f.tap(form()->confirmBtn);
        QTRY_VERIFY(f.topAlert());
        const QString shown = f.topAlert()->message();
        QVERIFY2(shown.startsWith(QStringLiteral("未能收到发布结果")), qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("我的活动")));
        QVERIFY(!shown.contains(core::kNetworkErrorText));
        QCOMPARE(platform::Hud::visibleText(), QString());
        QTRY_COMPARE(f.server->heldCount(kMy), 3);
        QCOMPARE(f.answerAlertWithKey(Qt::Key_Return), shown);

        // The re-read is not over: "发布活动" sends nothing.
        f.tap(form()->confirmBtn);
        f.settleRequests();
        QCOMPARE(f.server->requestCount(kCreate), 1);
        QCOMPARE(f.alertMessages(), QStringList());

        f.server->holdReplies(kMy, false);
        while (f.server->heldCount(kMy) > 0) {
            QVERIFY(f.server->releaseHeld(kMy));
        }
        MyListViewController* published = hall->myActivityViewController()->page(2);
        QTRY_VERIFY(published->list()->count() > 0);
        QCOMPARE(core::jsonText(published->list()->row(0), "title"), QStringLiteral("周五聚餐"));
        QCOMPARE(f.server->requestCount(kMy), before + 3);
        // Still on the form, with every value as typed.
        QCOMPARE(hall->nowPage(), 1);
        QCOMPARE(form()->zhuti->text(), QStringLiteral("周五聚餐"));
        QCOMPARE(form()->didianP->text(), QStringLiteral("人民广场"));
        QCOMPARE(form()->valueLabel(AddActivityViewController::TypeRow)->text(),
                 QStringLiteral("聚餐"));
        QCOMPARE(form()->detailTextView->text(), QStringLiteral("一起吃饭。"));
        QVERIFY(f.overlaysClear());

        // Free again: a second press is sent (the service takes it as another activity).
        f.tap(form()->confirmBtn);
        QTRY_COMPARE(f.server->requestCount(kCreate), 2);
    }

    void limits() {
        f.signIn();
        open();
        hall->setPage(1, true);
        // The title keeps fifteen characters, typed or pasted.
        f.type(form()->zhuti, QString(20, QChar(0x8BFB)));
        QCOMPARE(form()->zhuti->text().size(), 15);
        // The people limit: digits only, 1000 and more sent as 999.
        const QList<QPair<QString, QString>> people{
            {"999", "999"}, {"1500", "999"}, {"1000", "999"}, {"12a", "12"}};
        for (const auto& [typed, kept] : people) {
            f.type(form()->peopleNum, typed);
            form()->resignKeyboard();
            QCOMPARE(form()->renshuS(), kept);
            QCOMPARE(form()->peopleNum->text(), kept);
        }
        // The amount as "%.2f"; an emptied amount is 0.00.
        pick(117, 1);
        QVERIFY(form()->moneyField->isVisibleTo(form()));
        for (const auto& [typed, kept] :
             QList<QPair<QString, QString>>{{"12.5", "12.50"}, {"", "0.00"}, {"0.1", "0.10"}}) {
            f.type(form()->moneyField, typed);
            form()->resignKeyboard();
            QCOMPARE(form()->jineS(), kept);
        }
        pick(117, 0);
        QVERIFY(!form()->moneyField->isVisibleTo(form()));
        // The description keeps 300 characters.
        form()->detailTextView->setText(QString(320, QChar(0x5B57)));
        QCOMPARE(form()->detailTextView->text().size(), 300);
    }

    // A person typing past a limit keeps the first characters in the order typed: the key past
    // the limit is refused, the cursor stays where it was (the description's 301st, the
    // title's 16th); a paste into the title keeps what fits.
    void typingPastTheLimitsKeepsTheFirstInOrder() {
        f.signIn();
        open();
        // "发起" on the hall's segments, as a person opens the form.
        auto* segments = f.window->findChild<platform::SegmentedControl*>("segmentedControl");
        QVERIFY(segments);
        f.click(segments->segmentButton(1));
        f.advance(1000);  // the page has slid into sight
        QString typed;
        for (int i = 0; i < 301; ++i) {
            typed.append(QChar(u'a' + i % 26));
        }
        f.click(form()->detailTextView);
        f.typeKeys(typed);
        QCOMPARE(form()->detailTextView->text(), typed.left(300));
        f.typeKeys(QStringLiteral("xyz"));
        QCOMPARE(form()->detailTextView->text(), typed.left(300));
        f.press(Qt::Key_Backspace);
        f.typeKeys(QStringLiteral("!"));
        QCOMPARE(form()->detailTextView->text(), typed.left(299) + u'!');

        // "完成" on the keyboard bar: the form comes back down from the keyboard.
        f.click(f.visible<platform::KeyboardAccessoryBar>()->doneButton());
        f.click(form()->zhuti);
        f.typeKeys(QStringLiteral("abcdefghijklmnop"));
        QCOMPARE(form()->zhuti->text(), QStringLiteral("abcdefghijklmno"));
        QCOMPARE(form()->zhuti->shownHint(), QStringLiteral("最多输入15个字"));
        form()->zhuti->clear();
        f.typeKeys(QStringLiteral("abc"));
        QApplication::clipboard()->setText(QStringLiteral("0123456789ABCDEF"));
        f.press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form()->zhuti->text(), QStringLiteral("abc0123456789AB"));
        QCOMPARE(form()->zhuti->shownHint(), QStringLiteral("最多输入15个字"));
    }

    // The time wheel starts a day ahead at the earliest; a tap on the mask chooses nothing.
    void timePicker() {
        f.signIn();
        open();
        hall->setPage(1, true);
        form()->Actiondo(113);
        ui::ZHPickView* sheet = form()->picker().pickView();
        QVERIFY(sheet && sheet->datePicker());
        QCOMPARE(sheet->datePicker()->minimumDate().toSecsSinceEpoch(),
                 platform::Clock::now().addSecs(86400).toSecsSinceEpoch());
        form()->closePick();
        QVERIFY(!form()->isPick());
        QCOMPARE(form()->valueLabel(AddActivityViewController::TimeRow)->text(),
                 QStringLiteral("请选择"));
        // The city wheel starts with the three first cities.
        QCOMPARE(form()->cityChoices().mid(0, 3), (QStringList{"北京市", "上海市", "广州市"}));
    }

    // Leaving the form's page empties it.
    void leavingResets() {
        f.signIn();
        open();
        hall->setPage(1, true);
        pick(111, 2);
        f.type(form()->zhuti, QStringLiteral("唱歌"));
        hall->setPage(0, false);
        QCOMPARE(form()->valueLabel(AddActivityViewController::TypeRow)->text(),
                 QStringLiteral("请选择"));
        QCOMPARE(form()->zhuti->text(), QString());
        QCOMPARE(form()->zhuti->placeholder(), QStringLiteral("请输入15字内"));
    }

    // The alert after a lost publication sends the person to 我的 to check; coming back to
    // 发起 finds every value as typed, the long description too (a form left otherwise
    // empties), and the next press sends the same nine values again.
    void publishLostThenCheckMine() {
        f.signIn();
        open();
        f.click(hall->segmentedControl()->segmentButton(1));
        f.advance(1000);
        fillForm();
        pick(117, 0);  // 免费
        const QString time = form()->valueLabel(AddActivityViewController::TimeRow)->text();
        const QString description(300, QChar(0x8BF4));
        form()->detailTextView->setText(description);
        form()->detailScrollView->ensureWidgetVisible(form()->confirmBtn);
        f.server->spoilNextReply(
            kCreate, [](const sandbox::Response&) { return sandbox::Response::drop(); });
        f.click(form()->confirmBtn);
        QTRY_VERIFY(f.topAlert());
        QVERIFY(f.topAlert()->message().contains(QStringLiteral("请先到我的活动查看")));
        f.answerAlert();
        QTRY_VERIFY(f.overlaysClear());
        const QList<QPair<QString, QString>> first =
            f.server->lastRequest(kCreate).query.queryItems();

        f.click(hall->segmentedControl()->segmentButton(2));
        f.advance(1000);
        QCOMPARE(hall->nowPage(), 2);
        f.click(hall->segmentedControl()->segmentButton(1));
        f.advance(1000);
        QCOMPARE(hall->nowPage(), 1);
        QCOMPARE(form()->valueLabel(AddActivityViewController::TypeRow)->text(),
                 QStringLiteral("聚餐"));
        QCOMPARE(form()->zhuti->text(), QStringLiteral("周五聚餐"));
        QCOMPARE(form()->valueLabel(AddActivityViewController::TimeRow)->text(), time);
        QVERIFY(time != AddActivityViewController::kChoose);
        QCOMPARE(form()->valueLabel(AddActivityViewController::CityRow)->text(),
                 QStringLiteral("上海市"));
        QCOMPARE(form()->didianP->text(), QStringLiteral("人民广场"));
        QCOMPARE(form()->peopleNum->text(), QStringLiteral("20"));
        QCOMPARE(form()->valueLabel(AddActivityViewController::FeeRow)->text(),
                 QStringLiteral("免费"));
        QCOMPARE(form()->detailTextView->text(), description);
        QCOMPARE(form()->detailLabel->text(), QString());

        form()->detailScrollView->ensureWidgetVisible(form()->confirmBtn);
        f.click(form()->confirmBtn);
        QTRY_COMPARE(f.server->requestCount(kCreate), 2);
        QCOMPARE(f.server->lastRequest(kCreate).query.queryItems(), first);
    }

    // My lists: each type's rows, badges and empty text; a row opens the detail in its mode.
    void myLists() {
        f.signIn();
        open();
        hall->setPage(2, true);
        activities::MyActivityViewController* my = hall->myActivityViewController();
        for (int type = 0; type < 3; ++type) {
            MyListViewController* list = my->page(type);
            QTRY_VERIFY(list->list()->count() > 0);
            for (const auto& r : f.server->requests(kMy)) {
                QCOMPARE(r.query.queryItems().size(), 6);
            }
        }
        QCOMPARE(MyListViewController::emptyText("1"),
                 QStringLiteral("您暂时还没有参与活动～赶快去参加吧～"));
        MyListViewController* joined = my->page(1);
        joined->didSelectRowAtIndexPath(joined->list()->tableView(), platform::IndexPath(0, 0));
        QTRY_VERIFY(qobject_cast<activities::NewInfoViewController*>(f.nav->topViewController()));
        auto* detail = qobject_cast<activities::NewInfoViewController*>(f.nav->topViewController());
        QCOMPARE(detail->chuanStr(), QStringLiteral("mydetail"));
        QCOMPARE(detail->joinOrPub(), QStringLiteral("1"));
    }

    // Back in the hall from an activity opened in 我的, the lists show what was done in the
    // detail without a pull: a registration left is gone from 参与活动 and 全部, an activity
    // called off carries its stamp in 发起活动 and 全部.
    void myListsShowTheDetailsActionOnReturn_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("aid");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("hud");
        QTest::addColumn<QString>("badge");  // the row's stamp after the return; empty: no row
        QTest::newRow("参与活动, 取消报名") << 1 << DemoActivities::kJoined << "取消报名"
                                            << "您已取消报名！"
                                            << "";
        QTest::newRow("发起活动, 取消活动") << 2 << DemoActivities::kOwnOpen << "取消活动"
                                            << "活动已成功取消！"
                                            << "q_event_stu_04";
    }
    void myListsShowTheDetailsActionOnReturn() {
        QFETCH(int, tab);
        QFETCH(QString, aid);
        QFETCH(QString, action);
        QFETCH(QString, hud);
        QFETCH(QString, badge);
        const auto rowOf = [](MyListViewController* list, const QString& id) {
            for (int i = 0; i < list->list()->count(); ++i) {
                if (core::jsonText(list->list()->row(i), "aid") == id) {
                    return i;
                }
            }
            return -1;
        };
        const auto cellOf = [](MyListViewController* list, int row) {
            platform::TableView* table = list->list()->tableView();
            table->scrollToRowAtIndexPath(platform::IndexPath(0, row),
                                          platform::TableView::ScrollPosition::Middle);
            return qobject_cast<activities::NewAcTableViewCell*>(
                table->cellForRowAtIndexPath(platform::IndexPath(0, row)));
        };
        f.signIn();
        open();
        f.click(hall->segmentedControl()->segmentButton(2));
        f.advance(1000);
        QCOMPARE(hall->nowPage(), 2);
        activities::MyActivityViewController* my = hall->myActivityViewController();
        f.click(my->navTabBarController()->navTabBar()->items().at(tab));
        f.advance(1000);
        MyListViewController* list = my->page(tab);
        QTRY_VERIFY(rowOf(list, aid) >= 0);
        QTRY_VERIFY(f.overlaysClear());
        f.settleRequests();
        activities::NewAcTableViewCell* cell = cellOf(list, rowOf(list, aid));
        QVERIFY(cell);
        f.click(cell);
        QTRY_VERIFY(qobject_cast<activities::NewInfoViewController*>(f.nav->topViewController()));
        auto* detail = qobject_cast<activities::NewInfoViewController*>(f.nav->topViewController());
        f.advance(1000);
        QCOMPARE(detail->conformBtn->text(), action);
        f.click(detail->conformBtn);
        // The question is an alert to a screen reader: entering it reads its title and its
        // question before the button.
        platform::AlertView* question = f.topAlert();
        QVERIFY(question);
        QAccessibleInterface* asked = QAccessible::queryAccessibleInterface(question);
        QCOMPARE(asked->role(), QAccessible::AlertMessage);
        QCOMPARE(asked->text(QAccessible::Name), QStringLiteral("提示"));
        QVERIFY(question->message().startsWith(QStringLiteral("确定要")));
        QCOMPARE(asked->text(QAccessible::Description), question->message());
        f.answerAlert(QStringLiteral("确定"));
        QTRY_COMPARE(platform::Hud::visibleText(), hud);
        // The result is a notification, which a reader tells as it shows.
        QAccessibleInterface* told =
            QAccessible::queryAccessibleInterface(platform::Hud::visibleHuds().constLast());
        QCOMPARE(told->role(), QAccessible::Notification);
        QCOMPARE(told->text(QAccessible::Name), hud);
        QTRY_VERIFY(f.overlaysClear());
        f.settleRequests();

        f.click(f.nav->navigationBar()->backButton());
        f.advance(1000);
        QCOMPARE(f.nav->topViewController(), hall.data());
        for (MyListViewController* shown : {list, my->page(0)}) {
            if (badge.isEmpty()) {
                QTRY_COMPARE(rowOf(shown, aid), -1);
            } else {
                QTRY_VERIFY(rowOf(shown, aid) >= 0 &&
                            core::jsonText(shown->list()->row(rowOf(shown, aid)), "status") ==
                                QLatin1String("20"));
            }
        }
        QTRY_VERIFY(f.overlaysClear());
        if (!badge.isEmpty()) {
            cell = cellOf(list, rowOf(list, aid));
            QVERIFY(cell);
            QCOMPARE(cell->badge(), badge);
            QVERIFY(cell->statusImage->isVisible());
        }
    }

    // In 我的 → 全部, a long place ends with its "…" before the row's stamp (审核) instead of
    // running under it; a row without a stamp keeps the place's width.
    void aLongPlaceEndsBeforeTheStamp() {
        const QString place =
            QStringLiteral("北京市朝阳区建国门外大街甲六号国际财源中心二十八层东侧大会议室");
        const QJsonArray rows{
            activitiestest::Fixture::record(
                {{"aid", "901"}, {"address", place}, {"verifystatus", "5"}}),
            activitiestest::Fixture::record({{"aid", "902"}, {"address", place}})};
        f.server->replyEnvelope(kMy, 0, QJsonObject{{"list", rows}});
        f.signIn();
        open();
        f.click(hall->segmentedControl()->segmentButton(2));
        QCOMPARE(hall->nowPage(), 2);
        MyListViewController* all = hall->myActivityViewController()->page(0);
        QTRY_COMPARE(all->list()->count(), 2);
        QTRY_VERIFY(f.overlaysClear());
        const auto row = [all](int index) {
            return qobject_cast<activities::NewAcTableViewCell*>(
                all->list()->tableView()->cellForRowAtIndexPath(platform::IndexPath(0, index)));
        };
        const auto inWindow = [this](const QWidget* w) {
            return QRect(w->mapTo(f.window, QPoint()), w->size());
        };
        activities::NewAcTableViewCell* stamped = row(0);
        activities::NewAcTableViewCell* plain = row(1);
        QVERIFY(stamped && plain);
        QVERIFY(stamped->statusImage->isVisible());
        QVERIFY(!plain->statusImage->isVisible());
        const QRect stamp = inWindow(stamped->statusImage);
        QVERIFY(inWindow(stamped->infoPlaceLabel).right() < stamp.left());
        QVERIFY(stamped->infoPlaceLabel->shownText().endsWith(QStringLiteral("…")));
        // As drawn, the place's letters end before the stamp, its "…" among them.
        const QImage drawn = testsupport::drawn::picture(stamped->infoPlaceLabel);
        int inkRight = -1;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (testsupport::drawn::near(drawn.pixelColor(x, y),
                                             ui::theme::hex(ui::theme::kText), 90)) {
                    inkRight = std::max(inkRight, x);
                }
            }
        }
        const int cutWidth = QFontMetrics(stamped->infoPlaceLabel->font())
                                 .horizontalAdvance(stamped->infoPlaceLabel->shownText());
        QVERIFY(inkRight >= cutWidth - 4);
        QVERIFY(inWindow(stamped->infoPlaceLabel).left() + inkRight < stamp.left());
        QVERIFY(inWindow(plain->infoPlaceLabel).right() > stamp.left());
    }

    // At 59 minutes an open activity has no badge; at 61 the organiser's lists mark it expired
    // and the joined list does not.
    void myBadges() {
        QDateTime start = platform::Clock::now().addSecs(-59 * 60);
        QJsonObject r{{"cdate", start.toString("yyyy-MM-dd HH:mm:ss")},
                      {"status", "10"},
                      {"verifystatus", "10"}};
        const qint64 now = platform::Clock::nowMs();
        QCOMPARE(MyListViewController::badgeFor(r, "0", now), QString());
        QCOMPARE(MyListViewController::badgeFor(r, "0", now + 2 * 60000),
                 QStringLiteral("q_event_stu_03"));
        QCOMPARE(MyListViewController::badgeFor(r, "2", now + 2 * 60000),
                 QStringLiteral("q_event_stu_03"));
        QCOMPARE(MyListViewController::badgeFor(r, "1", now + 2 * 60000), QString());
    }

    // The discover page: "转单" needs a sign-in and reports nothing without one.
    void discover() {
        open();
        hall->findPage();
        auto* page = qobject_cast<activities::FindPageViewController*>(f.nav->topViewController());
        QVERIFY(page);
        kits::analytics::Analytics::shared().reset();
        f.tap(page->btn2);
        QVERIFY(ui::LoginGate::presented(page));
        for (const auto& record : kits::analytics::Analytics::shared().records()) {
            QVERIFY(record.name != QLatin1String("find_zhuan"));
        }
        page->presentedViewController()->dismissViewController(false);
        QTRY_VERIFY(!ui::LoginGate::presented(page));
        f.tap(page->btn1);
        auto* market = qobject_cast<ui::PlaceholderScreen*>(f.nav->topViewController());
        QVERIFY(market);
        QCOMPARE(market->receivedValue("pageType").toString(), QStringLiteral("0"));
        QCOMPARE(market->title(), QStringLiteral("接单"));
        f.nav->popViewController(false);
        f.tap(page->btn3);
        QCOMPARE(f.nav->topViewController()->objectName(),
                 QStringLiteral("DeclarationViewController"));
    }
};

BROKER_TEST_MAIN(ActivityHallTest)
#include "tst_activityhall.moc"
