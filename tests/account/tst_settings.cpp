/*
 * Works the settings screen, its hotline sheet and the feedback screen by taps, clicks and keys.
 * The results are read from the navigation stack, the alerts, the recorded URL requests and
 * analytics, and the requests that reach the demo server. open() puts a new screen on a new stack,
 * so tests arrange the cache, the login or the server's answer before they use the screen. The
 * image loader, URL opener, analytics and logout hook are shared by the whole process, which is
 * why init() and cleanup() reset them around every test.
 */
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include "account/AccountScenes.h"
#include "account/AccountTestSupport.h"
#include "account/HotlineSheet.h"
#include "account/OpinionViewController.h"
#include "account/SettingViewController.h"
#include "core/AppConfig.h"
#include "core/SessionDefaults.h"
#include "kits/analytics/Analytics.h"
#include "platform/ImageLoader.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/PlainLabel.h"
#include "platform/TextView.h"
#include "platform/UrlOpener.h"
#include "sandbox/lib/DemoFeedback.h"
#include "support/Drawn.h"
#include "support/TestEnvironment.h"
#include "ui/Routes.h"
#include "ui/item.h"

using account::OpinionViewController;
using account::SettingViewController;
using accounttest::Fixture;

// Keeps the fixture, the current stack and the logout count between the helpers and the tests;
// open() replaces the stack and init() clears the count.
class TestSettings : public QObject {
    Q_OBJECT

private:
    Fixture f;
    platform::NavigationController* nav = nullptr;
    // Raised by the hook that init() installs, so signOut() can tell one logout from none or
    // several.
    int logouts = 0;

    // Creates the screen directly, without its route, so no scene has to be registered. It is
    // pushed above a plain controller, which makes closing visible as a change of the top
    // controller. The returned QPointer turns null if the screen is deleted.
    template <typename Screen>
    QPointer<Screen> open() {
        auto* screen = new Screen;
        nav = new platform::NavigationController(new platform::ViewController);
        f.root->presentViewController(nav, false);
        nav->pushViewController(screen, false);
        return screen;
    }

    static QString rightText(ui::item* row) { return row->rightLabel()->text(); }

    // Makes the cache hold the given number of bytes: it is emptied first, then one file is
    // stretched to that length without writing any contents. Tests call it before open(), so the
    // row shows the size from the start.
    void fillCache(qint64 bytes) {
        platform::ImageLoader* loader = platform::ImageLoader::instance();
        loader->clearCache();
        QFile file(QDir(loader->cacheDirectory()).filePath("cached-image"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(bytes));
        file.close();
    }

private Q_SLOTS:
    void init() {
        f.setUp();
        // Dialling is only recorded, so a test can read the request and its verdict from the list.
        // The list is cleared because tests compare its full size.
        platform::UrlOpener::setRecordOnly(true);
        platform::UrlOpener::clearRequests();
        // rows() compares the complete list of events, so records of an earlier test must not
        // remain.
        kits::analytics::Analytics::shared().reset();
        logouts = 0;
        account::setLogoutHook([this] { ++logouts; });
        // Starts at "nohome", so the rows that expect "home" prove that the tap changed it.
        core::Session::shared().webPageMode = "nohome";
    }

    // The hook refers to this object's counter and is taken out first, so nothing in the teardown
    // can count as a logout. The cache is emptied because the files made by fillCache() would
    // otherwise still be there for the next test.
    void cleanup() {
        account::setLogoutHook({});
        f.tearDown();
        platform::ImageLoader::instance()->clearCache();
    }

    // The unit changes at 1048576 bytes (1024 * 1024), which gives "1.00M". One byte less is
    // 1023.999 K and rounds to "1024.00K", not to "1.00M". 3670016 / 1048576 is 3.5, and zero is
    // shown in K.
    void cacheSizeText_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("one megabyte") << qint64(1048576) << "1.00M";
        QTest::newRow("a byte less") << qint64(1048575) << "1024.00K";
        QTest::newRow("empty") << qint64(0) << "0.00K";
        QTest::newRow("three and a half") << qint64(3670016) << "3.50M";
    }

    void cacheSizeText() {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(SettingViewController::cacheSizeText(bytes), text);
    }

    void clearingTheCache() {
        fillCache(3670016);
        auto screen = open<SettingViewController>();
        auto* row = f.find<ui::item>("clearCache");
        QCOMPARE(rightText(row), QString("3.50M"));
        Fixture::tapView(row);
        // The alert names the size that was removed, while the row already shows the new one.
        QCOMPARE(Fixture::answerAlert(), QString("成功清除缓存(3.50M)"));
        QCOMPARE(rightText(row), QString("0.00K"));
        QCOMPARE(platform::ImageLoader::instance()->cacheSize(), qint64(0));
        // With nothing left to clear, the same tap gets a different message and no size.
        Fixture::tapView(row);
        QCOMPARE(Fixture::answerAlert(), QString("你的Daxulo已经清理干净了。"));
    }

    // An empty event means that the tap must record none. The mode is what the session must hold
    // once the page is open.
    void rows_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("event");
        QTest::newRow("legal terms") << "tiaokuanItem"
                                     << "法律条款"
                                     << "home"
                                     << "";
        QTest::newRow("help") << "helpItem"
                              << "使用帮助"
                              << "home"
                              << "help_home";
        QTest::newRow("about") << "aboutItem"
                               << "关于Daxulo"
                               << "nohome"
                               << "me_about";
    }

    void rows() {
        QFETCH(QString, row);
        QFETCH(QString, title);
        QFETCH(QString, mode);
        QFETCH(QString, event);
        auto screen = open<SettingViewController>();
        Fixture::tapView(f.find<ui::item>(row));
        // The web page, from the web module.
        platform::ViewController* page = nav->topViewController();
        QVERIFY(page);
        // Compared by name, so this test needs no header of the web module.
        QCOMPARE(page->metaObject()->className(), "ui::webViewController");
        QCOMPARE(page->title(), title);
        QVERIFY(page->hidesBottomBarWhenPushed());
        QCOMPARE(core::Session::shared().webPageMode, mode);
        QStringList events;
        // Other kinds of record are passed over. The list is then compared as a whole, so an event
        // recorded twice fails as well as a missing one.
        for (const auto& record : kits::analytics::Analytics::shared().records()) {
            if (record.kind == "event") {
                events << record.name;
            }
        }
        QCOMPARE(events, event.isEmpty() ? QStringList() : QStringList{event});
    }

    void newEntries_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("title");
        QTest::newRow("introduction") << "introItem"
                                      << "AboutUsViewController"
                                      << "功能介绍";
        QTest::newRow("recommend") << "recommendItem"
                                   << "RecommendViewController"
                                   << "推荐给好友";
    }

    // Both entries go through the same steps: open() sets the stack, the tap pushes a page, and
    // its object name and title tell which one came.
    void newEntries() {
        QFETCH(QString, row);
        QFETCH(QString, screen);
        QFETCH(QString, title);
        open<SettingViewController>();
        Fixture::tapView(f.find<ui::item>(row));
        QCOMPARE(nav->topViewController()->objectName(), screen);
        QCOMPARE(nav->topViewController()->title(), title);
    }

    // The sheet's own buttons work by the mouse and the keyboard: the call button dials, 取消
    // closes it.
    void hotline() {
        auto screen = open<SettingViewController>();
        auto* row = f.find<ui::item>("hotlineItem");
        QCOMPARE(rightText(row), core::AppConfig::shared().hotlineDisplay());
        // The panel exists only while the sheet is open, so null here and after closing means
        // closed.
        QVERIFY(!screen->hotlineSheet()->panel());
        f.click(row);
        QWidget* panel = screen->hotlineSheet()->panel();
        QVERIFY(panel && panel->isVisible());
        // QRect::bottom() is the last row inside the rectangle, one less than its edge: a panel
        // that ends at height 667 has bottom() 666. The added one lets it be compared with the
        // window's height.
        QCOMPARE(panel->geometry().bottom() + 1, f.window->height());
        QVERIFY(f.visibleTexts().contains(core::AppConfig::shared().hotlineDisplay()));
        f.click(f.find<QPushButton>("callButton"));
        const auto requests = platform::UrlOpener::requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().url.toString(), QString("tel:4006185858"));
        QCOMPARE(requests.first().verdict, platform::UrlOpener::Verdict::Opened);
        // Tab goes round the sheet's buttons only; Space presses the focused one.
        QList<QWidget*> visited;
        // Three presses are enough to see the ring close: with two buttons the third stop is the
        // first again, and no stop may lie outside the panel.
        for (int i = 0; i < 3; ++i) {
            f.press(Qt::Key_Tab);
            QVERIFY2(panel->isAncestorOf(f.focused()), qPrintable(f.focused()->objectName()));
            visited << f.focused();
        }
        QCOMPARE(visited.at(2), visited.at(0));
        // Ends because the cancel button is one of the stops in the ring, wherever the focus is
        // after the three presses.
        while (f.focused()->objectName() != QLatin1String("hotlineCancel")) {
            f.press(Qt::Key_Tab);
        }
        f.press(Qt::Key_Space);
        QVERIFY(!screen->hotlineSheet()->panel());
        QVERIFY(!screen->hotlineSheet()->isOpen());
        QVERIFY(f.window->popupLayer().isEmpty());
    }

    // Opened from the keyboard, the sheet takes the focus as alerts do: a reader hears a dialog
    // named 客服热线, not a nameless panel.
    void hotlineSheetIsANamedDialog() {
        auto screen = open<SettingViewController>();
        // Goes to the row by Tab and opens it with Return, so no mouse press has a part in where
        // the focus lands.
        QVERIFY(f.tabTo(f.find<ui::item>("hotlineItem")));
        f.press(Qt::Key_Return);
        QWidget* panel = screen->hotlineSheet()->panel();
        QVERIFY(panel && panel->isVisible());
        // The focus is on the panel itself and not on one of its buttons, so the accessible role
        // and name read below are the panel's.
        QCOMPARE(f.focused(), panel);
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(f.focused());
        QVERIFY(reader);
        QCOMPARE(reader->role(), QAccessible::Dialog);
        QCOMPARE(reader->text(QAccessible::Name), QString("客服热线"));
    }

    // The sheet holds the window as every sheet does, though nothing dims the screen: a click
    // beside the panel (on 返回 in the bar, on a row above it) or Escape closes the sheet and
    // reaches nothing behind it; then the screen takes clicks again.
    void hotlineSheetHoldsTheWindow_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("返回 in the bar") << "back";
        QTest::newRow("a row above the panel") << "row";
        QTest::newRow("Escape") << "escape";
    }

    void hotlineSheetHoldsTheWindow() {
        QFETCH(QString, how);
        fillCache(1048576);  // the cache row would answer with an alert
        auto screen = open<SettingViewController>();
        auto* cache = f.find<ui::item>("clearCache");
        // Sampled before the sheet opens, as the reference for the same row with the sheet over
        // the screen.
        const QColor rowBefore = testsupport::drawn::background(cache);
        f.click(f.find<ui::item>("hotlineItem"));
        account::HotlineSheet* sheet = screen->hotlineSheet();
        QVERIFY(sheet->isOpen() && sheet->panel() && sheet->panel()->isVisible());
        QCOMPARE(testsupport::drawn::background(cache), rowBefore);  // no dimming

        if (how == "back") {
            f.click(nav->navigationBar()->backButton());
        } else if (how == "row") {
            f.click(cache);
        } else {
            f.press(Qt::Key_Escape);
        }
        // Together these checks cover what the closing press might have set off behind the sheet:
        // 返回 would have left the screen, the cache row would have raised an alert and dropped its
        // 1.00M, and the call button would have recorded a request.
        QCOMPARE(nav->topViewController(), screen.data());
        QVERIFY(!sheet->isOpen());
        QVERIFY(!sheet->panel());
        QVERIFY(f.window->popupLayer().isEmpty());
        QCOMPARE(Fixture::alertMessages(), QStringList());
        QCOMPARE(rightText(cache), QString("1.00M"));
        QCOMPARE(platform::UrlOpener::requests().size(), 0);

        // The same row now answers, and the size in the alert shows that the earlier click had not
        // cleared the cache.
        f.click(cache);
        QCOMPARE(Fixture::answerAlert(), QString("成功清除缓存(1.00M)"));
        f.click(f.find<ui::item>("hotlineItem"));
        QVERIFY(sheet->isOpen());  // the window closes over the open sheet
    }

    void signOut_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("signedOut");
        QTest::newRow("cancel") << "取消" << false;
        QTest::newRow("confirm") << "确定" << true;
    }

    // Fills the stored login, the stored user id and the session's user before the tap, so finding
    // them empty after 确定 means something and finding them kept after 取消 does too.
    void signOut() {
        QFETCH(QString, answer);
        QFETCH(bool, signedOut);
        core::SessionDefaults::setLogin(true);
        core::SessionDefaults::setAppUserId("u1");
        core::Session::shared().userInfo = QJsonObject{{"userid", "u1"}};
        auto screen = open<SettingViewController>();
        Fixture::tap(f.find<QPushButton>("loginOut"));
        // The argument is the title of the button to press; the result is the alert's message.
        QCOMPARE(Fixture::answerAlert(answer), QString("您是否真的要退出客户端？"));
        QCOMPARE(logouts, signedOut ? 1 : 0);
        QCOMPARE(core::SessionDefaults::login(), !signedOut);
        QCOMPARE(core::SessionDefaults::appUserId().isEmpty(), signedOut);
        QCOMPARE(core::Session::shared().userInfo.isEmpty(), signedOut);
        // After 确定 the settings screen is no longer on top. After 取消 it is, and the logout hook
        // has not run.
        QCOMPARE(nav->topViewController() == screen.data(), !signedOut);
    }

    // Registers the scenes itself, as init() does not. The two controllers are never pushed on a
    // stack, so the unique_ptrs own and delete them.
    void routes() {
        account::registerScenes();
        std::unique_ptr<platform::ViewController> settings(ui::routes::settings());
        std::unique_ptr<platform::ViewController> feedback(ui::routes::feedback());
        QVERIFY(qobject_cast<SettingViewController*>(settings.get()));
        QVERIFY(qobject_cast<OpinionViewController*>(feedback.get()));
        QCOMPARE(settings->title(), QString("设置"));
        QCOMPARE(feedback->title(), QString("意见反馈"));
    }

    // Feedback.

    void placeholder() {
        // The text is set by code and not typed, so the hint has to follow the contents and not
        // the key presses. Emptying the box brings it back.
        open<OpinionViewController>();
        auto* text = f.find<platform::TextView>("myUITextView");
        auto* label = f.find<QLabel>("l");
        QCOMPARE(label->text(), QString("填写意见"));
        text->setPlainText("好");
        QCOMPARE(label->text(), QString());
        text->setPlainText("");
        QCOMPARE(label->text(), QString("填写意见"));
    }

    // Codes without a meaning of their own in the list below go out as the envelope's code: 3 is a
    // refusal whose message is shown, -1 ends the session and shows no alert. Only the thanks
    // close the screen.
    void feedback_data() {
        QTest::addColumn<QString>("text");
        // -100: the demo service answers; 500: an HTTP error; 600: the demo takes the feedback
        // and its answer is lost on the way; 700: nothing listens (the connection is refused)
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("sessionEnds");
        QTest::newRow("thanks") << "贷款产品很好" << -100 << "感谢您提供的宝贵意见。" << true << 0;
        // Three spaces count as content and arrive untrimmed. Only a box with nothing in it is
        // held back, as emptySendsNothing() checks.
        QTest::newRow("blanks sent as typed")
            << "   " << -100 << "感谢您提供的宝贵意见。" << true << 0;
        QTest::newRow("refused") << "意见" << 3 << "内容过长" << false << 0;
        QTest::newRow("session ended") << "意见" << -1 << "" << false << 1;
        QTest::newRow("HTTP error")
            << "意见" << 500 << OpinionViewController::kLostText << false << 0;
        QTest::newRow("answer lost")
            << "意见" << 600 << OpinionViewController::kLostText << false << 0;
        // It never left: nothing may have been sent.
        QTest::newRow("service unreachable")
            << "意见" << 700 << core::kNetworkErrorText << false << 0;
    }

    void feedback() {
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(QString, alert);
        QFETCH(bool, closes);
        QFETCH(int, sessionEnds);
        if (code == 500) {
            f.server->reply("/app/feedback", sandbox::Response::raw("down", "text/plain", 500));
        } else if (code == 600) {
            f.spoil("/app/feedback", "drop");
        } else if (code == 700) {
            // This server is started only to get an address. It is gone at the end of the branch,
            // so the address is left with nothing listening on it.
            sandbox::Server gone;
            QVERIFY(gone.start());
            core::Session::shared().apiBaseURL = gone.baseUrl();
        } else if (code != -100) {
            // The same message goes with -1, where it must not appear as an alert.
            f.server->replyEnvelope("/app/feedback", code, QJsonValue(), "内容过长");
        }
        // Gives the session a city, so the missing citycode header below is a real finding and not
        // just the lack of a value.
        core::Session::shared().currentCityCode = "310000";
        auto screen = open<OpinionViewController>();
        f.find<platform::TextView>("myUITextView")->setPlainText(text);
        Fixture::tap(f.find<QPushButton>("comfirBtn"));
        // With 700 the request goes to the other address, so the fixture's server has nothing to
        // look at.
        if (code != 700) {
            QTRY_VERIFY(f.server->requests("/app/feedback").size() == 1);
            const auto sent = f.server->lastRequest("/app/feedback");
            QCOMPARE(sent.queryValue("content"), text);
            QVERIFY(!sent.hasHeader("citycode"));
        }
        // An ended session is reported through the counter in place of an alert, so there is no
        // text to compare in that case.
        if (sessionEnds) {
            QTRY_COMPARE(f.sessionEnds, 1);
            QVERIFY(!Fixture::topAlert());
        } else {
            QTRY_VERIFY(Fixture::topAlert());
            QCOMPARE(Fixture::answerAlert(), alert);
        }
        // Whatever the outcome, no overlay may be left over the window.
        QVERIFY(f.overlaysClear());
        QCOMPARE(nav->topViewController() != screen.data(), closes);
        // A feedback that was not accepted leaves the typed text in the box, ready to be sent
        // again.
        if (!closes) {
            QCOMPARE(f.find<platform::TextView>("myUITextView")->text(), text);
        }
        if (code == 600) {  // it did arrive, once
            // This is the demo service's own record of accepted feedback, apart from the server's
            // list of requests. Both must hold one entry, so the lost answer did not cause a
            // second sending.
            const auto received = f.demo->module<sandbox::DemoFeedback>()->received();
            QCOMPARE(received.size(), 1);
            QCOMPARE(received.first().content, text);
            QCOMPARE(f.server->requests("/app/feedback").size(), 1);
        }
    }

    // One feedback at a time: a second tap or key press while it runs sends nothing; the
    // time-out ends it with the alert that it may have been sent, and the text stays.
    void oneFeedbackAtATime() {
        open<OpinionViewController>();
        f.find<platform::TextView>("myUITextView")->setPlainText("很好用");
        auto* send = f.find<QPushButton>("comfirBtn");
        // The first callback starts the sending and the second repeats the tap while it runs. The
        // last argument is the alert expected when the time runs out.
        f.checkOneSubmit(
            "/app/feedback", [&] { Fixture::tap(send); }, [&] { f.tapAgain(send); },
            OpinionViewController::kLostText);
        QCOMPARE(f.find<platform::TextView>("myUITextView")->text(), QString("很好用"));
    }

    // A long paste into the empty box ends with its caret in sight, as typing does, although
    // the box's scroll bar comes with it and the lines wrap anew.
    void aLongPasteEndsInSight() {
        open<OpinionViewController>();
        auto* text = f.find<platform::TextView>("myUITextView");
        QString pasted;
        // Builds 399 short sentences with no line break, so the height comes from wrapping alone
        // and changes when the scroll bar narrows the box.
        for (int i = 1; i < 400; ++i) {
            pasted += QStringLiteral("长文本测试第%1段。").arg(i);
        }
        f.click(text);
        // Goes through the clipboard and Ctrl+V, since setting the text by code would not take the
        // path of a paste.
        QApplication::clipboard()->setText(pasted);
        f.press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(text->text(), pasted);
        QTRY_VERIFY(text->verticalScrollBar()->value() > 0);
        // Lets pending layout and scrolling finish before the caret is measured.
        QCoreApplication::processEvents();
        // cursorRect() is in the viewport's coordinates, so it is compared with the viewport's
        // rectangle and not with that of the whole box.
        QVERIFY(text->viewport()->rect().contains(text->cursorRect()));
    }

    void emptySendsNothing() {
        open<OpinionViewController>();
        Fixture::tap(f.find<QPushButton>("comfirBtn"));
        // Gives a request time to reach the server, so the count of zero is not just a matter of
        // looking too soon.
        f.settleRequests();
        QCOMPARE(f.server->requests("/app/feedback").size(), 0);
        QVERIFY(!Fixture::topAlert());
    }
};

BROKER_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
