#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>
#include <functional>

#include "core/Global.h"
#include "core/SessionDefaults.h"
#include "home/HomeTestSupport.h"
#include "home/HomeTicker.h"
#include "home/HomeViewController.h"
#include "kits/im/RCIM.h"
#include "platform/AlertView.h"
#include "platform/Animation.h"
#include "platform/Carousel.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/GradientView.h"
#include "platform/NavigationBar.h"
#include "platform/PageControl.h"
#include "platform/TabBarItem.h"
#include "platform/UrlOpener.h"
#include "platform/Window.h"
#include "support/AppFixture.h"
#include "support/Drawn.h"
#include "support/Reader.h"
#include "support/TestEnvironment.h"
#include "ui/LoginGate.h"

using accounttest::Fixture;
using home::HomeViewController;
using platform::Clock;

namespace {

QJsonArray products(int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        list.append(sandbox::DemoHome::recommended(i));
    }
    return list;
}

QJsonArray lines(int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        list.append(QJsonObject{{"title", QString("事件%1").arg(i)}, {"content", "刚刚"}});
    }
    return list;
}

QJsonObject pageData(int banners, int lineCount, int productCount, const QString& jcount = "8") {
    QJsonArray focus;
    for (int i = 0; i < banners; ++i) {
        focus.append(
            QJsonObject{{"img", ""}, {"url", "1001"}, {"type", "product"}, {"title", "b"}});
    }
    return QJsonObject{{"focus", focus},        {"scroll", lines(lineCount)},
                       {"money", "1234567.50"}, {"productcount", "18"},
                       {"jcount", jcount},      {"recommend", products(productCount)}};
}

}  // namespace

class TestHome : public QObject {
    Q_OBJECT

private:
    hometest::Harness h;
    HomeViewController* page = nullptr;

    // The page shown as tab 0, its first page data in.
    void showPage() {
        page = h.show(new HomeViewController);
        QVERIFY(page);
        QTRY_VERIFY(page->isAfterLoad());
        h.f.settleRequests();
    }
    QString tagText(int tag) const { return hometest::Harness::labelText(page->viewWithTag(tag)); }
    int cardCount() const {
        int count = 0;
        while (page->viewWithTag(HomeViewController::kCardTag + count)) {
            ++count;
        }
        return count;
    }

private Q_SLOTS:
    void init() {
        h.setUp();
        testsupport::listenToHomePages();
        platform::UrlOpener::setRecordOnly(true);
        platform::UrlOpener::clearRequests();
        kits::im::RCIM::shared()->setUnreadCount("someone", 0);
        page = nullptr;
    }
    void cleanup() { h.tearDown(); }

    // A failure before any success: the waiting page shows "重试", whose tap loads again.
    void failureShowsRetry() {
        h.f.server->reply("/index2/index", sandbox::Response::raw("down", "text/plain", 500));
        page = h.show(new HomeViewController);
        QTRY_VERIFY(h.f.visible<QPushButton>("reLoad"));
        QVERIFY(h.f.showsText("正在努力的搬运数据中，请稍候..."));
        QVERIFY(!page->isAfterLoad());

        h.f.server->removeHandler("/index2/index");
        h.f.demo->install();
        Fixture::tap(h.f.visible<QPushButton>("reLoad"));
        QTRY_VERIFY(page->isAfterLoad());
        QTRY_VERIFY(!h.f.find<QWidget>("loading"));
        // Later failures leave the page as it was.
        h.f.server->reply("/index2/index", sandbox::Response::raw("down", "text/plain", 500));
        page->loadData();
        h.f.settleRequests();
        QVERIFY(!h.f.find<QWidget>("loading"));
        QVERIFY(page->viewWithTag(HomeViewController::kMoneyTag));
    }

    // The build writes "%@单转单等你"; the refresh on appearance rewrites it "%@款转单等你".
    void countersFromBuildAndRefresh() {
        h.f.server->replyEnvelope("/index2/index", 0, pageData(3, 4, 12));
        auto* screen = new HomeViewController;
        screen->loadViewIfNeeded();  // the loads of viewDidLoad, before any appearance
        QTRY_VERIFY(screen->isAfterLoad());
        h.f.settleRequests();
        page = screen;
        QCOMPARE(tagText(HomeViewController::kJcountTag), QString("8单转单等你"));
        QCOMPARE(tagText(HomeViewController::kProductCountTag), QString("已有18款产品"));

        // The appearance's load and refresh, answered one at a time in whatever order they
        // arrived: the load rebuilds with "单", the refresh rewrites with "款".
        h.f.server->replyEnvelope("/index2/index", 0, pageData(3, 4, 12, "9"));
        h.f.server->holdReplies("/index2/index");
        h.show(screen);
        QTRY_COMPARE(h.f.server->heldCount("/index2/index"), 2);
        QStringList seen;
        QString last = tagText(HomeViewController::kJcountTag);
        for (int i = 0; i < 2; ++i) {
            QVERIFY(h.f.server->releaseHeld("/index2/index"));
            QTRY_VERIFY(tagText(HomeViewController::kJcountTag) != last);
            last = tagText(HomeViewController::kJcountTag);
            seen << last;
        }
        seen.sort();
        QCOMPARE(seen, (QStringList{"9单转单等你", "9款转单等你"}));
        h.f.server->holdReplies("/index2/index", false);
    }

    // The amount with separators, twelve cards with the palette repeating, one banner that
    // neither shows dots nor turns.
    void moneyCardsAndBanner() {
        h.f.server->replyEnvelope("/index2/index", 0, pageData(1, 3, 12));
        showPage();
        QCOMPARE(tagText(HomeViewController::kMoneyTag), QString("1,234,567.50"));
        QVERIFY(h.f.showsText("累计放款金额(元)"));
        QCOMPARE(cardCount(), 12);
        auto* card = page->viewWithTag(HomeViewController::kCardTag + 11);
        QVERIFY(card->findChild<QLabel*>("cardTitle"));
        QCOMPARE(card->findChild<QLabel*>("cardApplies")->text(),
                 QString("%1人报单")
                     .arg(sandbox::DemoHome::recommended(11).value("applytotal").toString()));
        for (int position : {5, 10, 11}) {
            QCOMPARE(HomeViewController::cardColors(position),
                     HomeViewController::cardColors(position % 5));
        }
        QCOMPARE(HomeViewController::cardColors(0), (QPair<quint32, quint32>(0xFF9900, 0xFFCC00)));
        QCOMPARE(HomeViewController::cardColors(4), (QPair<quint32, quint32>(0x6666FF, 0x6633CC)));
        auto* gradient = page->viewWithTag(HomeViewController::kCardTag + 1)
                             ->findChild<platform::GradientView*>();
        QCOMPARE(gradient->colors().first(), QColor(0xFF, 0xCC, 0x00));

        // As drawn: the cards' text white on their gradient, the strip white around them, the
        // counters' lines grey inside their buttons. The cards scrolled into view first.
        auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("scrollView"));
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        for (const char* name : {"cardCompany", "cardTitle", "cardApplies"}) {
            auto* text = page->viewWithTag(HomeViewController::kCardTag)->findChild<QLabel*>(name);
            const QColor ink = testsupport::drawn::ink(text);
            QVERIFY2(testsupport::drawn::near(ink, Qt::white, 20), qPrintable(ink.name()));
        }
        auto* strip = page->findChild<QWidget*>(QStringLiteral("productScroll"));
        QCOMPARE(testsupport::drawn::picture(strip).pixelColor(4, 4), QColor(Qt::white));
        for (int tag : {HomeViewController::kProductCountTag, HomeViewController::kJcountTag}) {
            scroll->verticalScrollBar()->setValue(0);
            const QColor ink = testsupport::drawn::ink(page->viewWithTag(tag));
            QVERIFY2(testsupport::drawn::near(ink, QColor::fromRgbF(0.53, 0.53, 0.53)),
                     qPrintable(ink.name()));
        }

        platform::Carousel* banner = page->carousel();
        QCOMPARE(banner->pageCount(), 1);
        QCOMPARE(banner->autoScrollInterval(), 0);
        QVERIFY(!banner->isTurning());
        QVERIFY(!banner->pageControl()->isVisible());
        QVERIFY(h.f.showsText("更多服务"));
    }

    // The counters and the product cards read the word or title they show, and the figures
    // beside it as their description; the figures are not read again on their own.
    void aReaderHearsTheFigures() {
        h.f.server->replyEnvelope("/index2/index", 0, pageData(1, 3, 2));
        showPage();
        const QJsonObject first = sandbox::DemoHome::recommended(0);
        struct Expected {
            QWidget* button;
            QString name, description;
        };
        const QList<Expected> expected{
            {page->viewWithTag(HomeViewController::kProductCountTag)->parentWidget(), "贷款",
             "已有18款产品"},
            // "8单转单等你" as built, "8款转单等你" once the appearance's refresh rewrote it.
            {page->viewWithTag(HomeViewController::kJcountTag)->parentWidget(), "接单",
             tagText(HomeViewController::kJcountTag)},
            {page->viewWithTag(HomeViewController::kCardTag), first.value("title").toString(),
             first.value("cpname").toString() + first.value("product_cp").toString() +
                 QStringLiteral("，%1人报单").arg(first.value("applytotal").toString())},
        };
        for (const Expected& e : expected) {
            QVERIFY(qobject_cast<QPushButton*>(e.button));
            QVERIFY(h.f.tabTo(e.button));
            QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(e.button);
            QCOMPARE(reader->role(), QAccessible::Button);
            QCOMPARE(reader->text(QAccessible::Name), e.name);
            QCOMPARE(reader->text(QAccessible::Description), e.description);
        }
        const QStringList heard = testsupport::reader::names(page);
        QVERIFY(tagText(HomeViewController::kJcountTag).startsWith(QStringLiteral("8")));
        for (const QString& figure :
             {QStringLiteral("已有18款产品"), tagText(HomeViewController::kJcountTag)}) {
            QVERIFY2(!heard.contains(figure), qPrintable(figure));
        }
    }

    // The banner is one Tab stop: Left and Right turn it (wrapping), Return taps the banner
    // shown, a screen reader hears which one; it holds still while it has the focus.
    void theBannerAnswersTheKeys() {
        Clock::useVirtualTime();
        h.f.server->replyEnvelope("/index2/index", 0, pageData(3, 3, 4));
        showPage();
        platform::Carousel* banner = page->carousel();
        QCOMPARE(banner->pageCount(), 3);
        QVERIFY(h.f.tabTo(banner));
        QSignalSpy tapped(banner, &platform::Carousel::tapped);
        const int start = banner->currentIndex();
        h.f.press(Qt::Key_Left);
        QCOMPARE(banner->currentIndex(), (start + 2) % 3);
        h.f.press(Qt::Key_Right);
        h.f.press(Qt::Key_Right);
        const int shown = (start + 1) % 3;
        QCOMPARE(banner->currentIndex(), shown);
        QCOMPARE(banner->accessibleDescription(), QString("第%1张，共3张").arg(shown + 1));
        Clock::advance(3 * platform::Carousel::DefaultIntervalMs);
        QCOMPARE(banner->currentIndex(), shown);
        h.f.press(Qt::Key_Return);
        QCOMPARE(tapped.count(), 1);
        QCOMPARE(tapped.first().first().toInt(), shown);
    }

    void emptyPage() {
        Clock::useVirtualTime();
        h.f.server->replyEnvelope("/index2/index", 0,
                                  QJsonObject{{"focus", "none"}, {"money", 12.5}});
        showPage();
        QCOMPARE(page->carousel()->pageCount(), 0);
        QCOMPARE(cardCount(), 0);
        QVERIFY(!h.f.find<QWidget>("productsPanel"));
        QCOMPARE(tagText(HomeViewController::kMoneyTag), QString("12.5"));
        // An empty ticker still steps, reading no line.
        Clock::advance(3 * home::HomeTicker::kIntervalMs);
        QCOMPARE(page->ticker()->total(), 0);
        // The content ends under the "更多服务" panel.
        QWidget* more = h.f.find<QWidget>("moreServicesPanel");
        QCOMPARE(h.f.find<QWidget>("scrollContent")->height(), more->geometry().bottom() + 1 + 10);
    }

    void assessStrip_data() {
        QTest::addColumn<QString>("isassesscity");
        QTest::addColumn<bool>("strip");
        QTest::newRow("2") << "2" << true;
        QTest::newRow("1") << "1" << false;
        QTest::newRow("absent") << "" << false;
    }
    void assessStrip() {
        QFETCH(QString, isassesscity);
        QFETCH(bool, strip);
        if (!isassesscity.isEmpty()) {
            platform::UserDefaults::standard().setObject(isassesscity, "isassesscity");
        }
        showPage();
        QCOMPARE(h.f.visible<QPushButton>("evaluationButton") != nullptr, strip);
        const int h6 = platform::Device::screenSize().height() / 6 + 10;
        QCOMPARE(h.f.find<QWidget>("countersPanel")->height(), h6 + (strip ? 50 : 0));
    }

    // A line whose title and content are both too long: each is cut with "…" (the title short
    // of the content's column, from its start), so nothing is drawn in the room between them.
    void tickerCutsLongLines() {
        Clock::useVirtualTime();
        home::HomeTicker ticker;
        ticker.resize(345, home::HomeTicker::kLineHeight);
        const QString text =
            QStringLiteral("一个很长很长的名字 Someone with a long name 刚刚完成了");
        ticker.setLines(QJsonArray{QJsonObject{{"title", text.repeated(3)}, {"content", text}}});
        ticker.stop();
        const QImage picture = testsupport::drawn::picture(&ticker);
        const QColor ground = picture.pixelColor(picture.width() - 1, 0);
        const auto inkIn = [&](int from, int to) {
            for (int x = from; x < to; ++x) {
                for (int y = 0; y < picture.height(); ++y) {
                    if (!testsupport::drawn::near(picture.pixelColor(x, y), ground, 60)) {
                        return true;
                    }
                }
            }
            return false;
        };
        const int titleWidth = int(345 * 0.7);
        QVERIFY(inkIn(0, 20));                        // the title from its start
        QVERIFY(!inkIn(titleWidth - 6, titleWidth));  // room before the content
        QVERIFY(inkIn(titleWidth, 345));
    }

    // The lines' tags come round 500, 501, ..., 500 + total - 1, 500...; stop holds the ticker
    // where its last step ended.
    void tickerCycles() {
        Clock::useVirtualTime();
        h.f.server->replyEnvelope("/index2/index", 0, pageData(2, 3, 2));
        showPage();
        home::HomeTicker* ticker = page->ticker();
        QCOMPARE(ticker->total(), 3);
        // The first step ran when the ticker was built.
        QCOMPARE(int(ticker->startTag()), 500);
        QList<int> tags{int(ticker->startTag())};
        for (int i = 0; i < 5; ++i) {
            Clock::advance(home::HomeTicker::kIntervalMs);
            tags << int(ticker->startTag());
        }
        QCOMPARE(tags, (QList<int>{500, 501, 502, 500, 501, 502}));
        const int offset = ticker->currentP().y();
        QCOMPARE(offset % home::HomeTicker::kLineHeight, 0);
        // The line that scrolled out waits below the last one.
        QCOMPARE(ticker->lineY(502),
                 offset + home::HomeTicker::kLineHeight * (ticker->total() - 1));

        page->stop();  // the window minimised
        QVERIFY(!page->isTickerRunning());
        Clock::advance(5 * home::HomeTicker::kIntervalMs);
        QCOMPARE(ticker->currentP().y(), offset);
        QCOMPARE(ticker->contentOffset(), offset);
        page->start();
        QVERIFY(page->isTickerRunning());
        QCOMPARE(ticker->currentP().y(), offset + home::HomeTicker::kLineHeight);
        QCOMPARE(testsupport::homeCalls(page), (QStringList{"stop", "start"}));
    }

    // The ticker draws its lines itself; the home tab's accessibility tree still holds every
    // line's title and content, in the order they stand, those out of sight off screen.
    void tickerLinesInTheAccessibilityTree() {
        Clock::useVirtualTime();
        QJsonObject data = pageData(1, 0, 0);
        data["scroll"] = QJsonArray{QJsonObject{{"title", "王先生成功放款"}, {"content", "50万"}},
                                    QJsonObject{{"title", "李女士成功申请"}, {"content", 30}},
                                    QJsonObject{{"title", "赵先生成功放款"}, {"content", "刚刚"}}};
        h.f.server->replyEnvelope("/index2/index", 0, data);
        showPage();
        const auto texts = [this] {
            QList<QPair<QString, bool>> found;  // name, off screen
            std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
                if (!node) {
                    return;
                }
                if (node->role() == QAccessible::StaticText && !node->object()) {
                    found.append({node->text(QAccessible::Name), node->state().offscreen});
                }
                for (int i = 0; i < node->childCount(); ++i) {
                    walk(node->child(i));
                }
            };
            walk(QAccessible::queryAccessibleInterface(page->window()));
            return found;
        };
        // The first step has run (animations are instant here): the second line leads, the
        // first waits below the last.
        QList<QPair<QString, bool>> shown = texts();
        QCOMPARE(shown.size(), 6);
        QCOMPARE(shown.at(0), qMakePair(QStringLiteral("李女士成功申请"), false));
        QCOMPARE(shown.at(1), qMakePair(QStringLiteral("30"), false));
        QCOMPARE(shown.at(2).first, QStringLiteral("赵先生成功放款"));
        QCOMPARE(shown.at(4), qMakePair(QStringLiteral("王先生成功放款"), true));
        QCOMPARE(shown.at(5), qMakePair(QStringLiteral("50万"), true));
        // Each drawn text is where the ticker draws it.
        QAccessibleInterface* ticker = QAccessible::queryAccessibleInterface(page->ticker());
        QVERIFY(ticker);
        QCOMPARE(ticker->childCount(), 6);
        const QRect first = ticker->child(0)->rect();
        QCOMPARE(first.topLeft(), page->ticker()->mapToGlobal(QPoint(0, 0)));
        QCOMPARE(ticker->childAt(first.center().x(), first.center().y()), ticker->child(0));
        // One more step: the third line leads, the second waits below the first.
        Clock::advance(home::HomeTicker::kIntervalMs);
        shown = texts();
        QCOMPARE(shown.at(0), qMakePair(QStringLiteral("赵先生成功放款"), false));
        QCOMPARE(shown.at(2).first, QStringLiteral("王先生成功放款"));
        QCOMPARE(shown.at(4), qMakePair(QStringLiteral("李女士成功申请"), true));
    }

    // An alert left up over the turning page: what moves beneath it waits (its frames would
    // repaint the alert's dimmed layer), so the alert gets no paint event across the turns and
    // the ticker's steps, and both go on once it is answered.
    void staticAlertIsLeftAlone() {
        Clock::useVirtualTime();
        h.f.server->replyEnvelope("/index2/index", 0, pageData(3, 4, 12));
        showPage();
        platform::Animation::setInstant(false);
        home::HomeTicker* ticker = page->ticker();
        platform::AlertView* alert = platform::AlertView::showAlert(
            QStringLiteral("提示"), QStringLiteral("暂时无法获取您的位置，请手动设置."),
            {QStringLiteral("稍后"), QStringLiteral("设置")});
        Clock::advance(home::HomeTicker::kStepMs);  // a step under way when it came ends
        QCoreApplication::processEvents();          // and the alert's first paint is done

        class PaintCounter : public QObject {
        public:
            explicit PaintCounter(QWidget* alert) : alert(alert) {}
            bool eventFilter(QObject* watched, QEvent* event) override {
                if (event->type() == QEvent::Paint && watched->isWidgetType() &&
                    (watched == alert || alert->isAncestorOf(static_cast<QWidget*>(watched)))) {
                    ++paints;
                }
                return false;
            }
            QWidget* alert;
            int paints = 0;
        } counter(alert);
        qApp->installEventFilter(&counter);
        const int tag = int(ticker->startTag());
        const int banner = page->carousel()->currentIndex();
        Clock::advance(3 * home::HomeTicker::kIntervalMs);
        qApp->removeEventFilter(&counter);
        QCOMPARE(counter.paints, 0);
        QCOMPARE(int(ticker->startTag()), tag);
        QCOMPARE(page->carousel()->currentIndex(), banner);

        alert->dismissWithClickedButtonIndex(0, false);
        Clock::advance(home::HomeTicker::kIntervalMs);
        QVERIFY(int(ticker->startTag()) != tag);
        QVERIFY(page->carousel()->currentIndex() != banner);
        platform::Animation::setInstant(true);
    }

    // "versionstatus" "1": the alert comes back after every "更新", which hands the address to
    // the URL opener.
    void updateAlert() {
        h.home->setUpdateRequired(true);
        showPage();
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::topAlert()->title(), QString("提示"));
        QCOMPARE(Fixture::buttonTitles(Fixture::topAlert()), QStringList{"更新"});
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(Fixture::answerAlert("更新"), QString("有新版本，请更新至新版本。"));
            QVERIFY(Fixture::onlyAlert());
        }
        const auto requests = platform::UrlOpener::requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(0).url, QUrl(sandbox::DemoHome::kDownloadUrl));
    }

    // The profile's keys replace the user's; a key the profile lacks or holds as null goes; the
    // IM token never reaches the settings file.
    void profileMerge() {
        h.signIn(sandbox::DemoAccounts::kDemoMobile);
        const QString userId = core::Session::shared().userId();
        QJsonObject user = core::Session::shared().userInfo;
        user.insert("starnum", "5");
        user.insert("avatar", "https://img.example/old.png");
        core::Session::shared().userInfo = user;
        QJsonObject profile{{"nickname", "新昵称"},
                            {"avatar", QJsonValue::Null},
                            {"consultantstatus", "1"},
                            {"realnameverify", "4"},
                            {"rongyun", QJsonObject{{"token", "im-secret-token"}}}};
        h.f.server->replyEnvelope("/user2/profile", 0, QJsonObject{{"userinfo", profile}});
        showPage();
        QTRY_COMPARE(core::Session::shared().userInfo.value("nickname").toString(),
                     QString("新昵称"));
        QCOMPARE(h.f.server->lastRequest("/user2/profile").queryValue("userid"), userId);
        QVERIFY(!core::Session::shared().userInfo.contains("starnum"));
        QVERIFY(!core::Session::shared().userInfo.contains("avatar"));
        QCOMPARE(core::Session::shared().imTokenInfo.value("token").toString(),
                 QString("im-secret-token"));
        QCOMPARE(core::SessionDefaults::rcinfo().value("token").toString(),
                 QString("im-secret-token"));
        QFile settings(platform::UserDefaults::standard().filePath());
        QVERIFY(settings.open(QIODevice::ReadOnly));
        const QByteArray stored = settings.readAll();
        QVERIFY(stored.contains(QString("新昵称").toUtf8()));
        QVERIFY(!stored.contains("im-secret-token"));
        QVERIFY(!stored.contains("old.png"));
    }

    void badge_data() {
        QTest::addColumn<int>("unread");
        QTest::addColumn<QString>("badge");
        QTest::newRow("none") << 0 << "";
        QTest::newRow("five") << 5 << "5";
        QTest::newRow("150") << 150 << "99";
    }
    void badge() {
        QFETCH(int, unread);
        QFETCH(QString, badge);
        kits::im::RCIM::shared()->setUnreadCount("someone", unread);
        showPage();
        page->setNun();
        QCOMPARE(h.tabs->viewControllers().at(3)->tabBarItem()->badgeValue(), badge);
    }

    void cityTitle_data() {
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("title");
        QTest::newRow("none") << ""
                              << "请选择";
        QTest::newRow("three") << "上海市"
                               << "上海市";
        QTest::newRow("five") << "乌鲁木齐市"
                              << "乌鲁木";
    }
    void cityTitle() {
        QFETCH(QString, city);
        QFETCH(QString, title);
        core::Session::shared().currentCityName = city;
        showPage();
        QCOMPARE(page->cityButtonTitle(), title);
        QCOMPARE(h.f.visible<QPushButton>("locationbutton")->text(), title);
        QAccessibleInterface* reader =
            QAccessible::queryAccessibleInterface(h.f.visible<QPushButton>("locationbutton"));
        QCOMPARE(reader->text(QAccessible::Name), city.isEmpty() ? title : city);
        const auto records = kits::analytics::Analytics::shared().records();
        bool clicked = false;
        for (const auto& record : records) {
            clicked = clicked || (record.kind == "event" && record.name == "home_banner_click" &&
                                  record.label == city);
        }
        QCOMPARE(clicked, !city.isEmpty());
    }

    // The city chooser, opened from the keyboard, is presented over the whole window: from the
    // moment it is up the tab bar's screen with the home page in it reads offscreen to a reader
    // (told as a change), while it stays drawn under the chooser; from the moment the chooser's
    // dismissal begins it reads as shown again.
    void aPresentedChooserHidesTheHomeFromAReader() {
        core::Session::shared().currentCityName = QStringLiteral("北京市");
        showPage();
        static QList<QObject*> offscreenChanged;
        offscreenChanged.clear();
        QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            if (event->type() == QAccessible::StateChanged &&
                static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().offscreen) {
                offscreenChanged << event->object();
            }
        });
        const auto quiet = qScopeGuard([] { QAccessible::installUpdateHandler(nullptr); });
        const auto offscreen = [](QWidget* view) {
            return bool(QAccessible::queryAccessibleInterface(view)->state().offscreen);
        };
        QVERIFY(!offscreen(h.tabs));
        QVERIFY(!offscreen(page));
        auto* city = h.f.visible<QPushButton>("locationbutton");
        QVERIFY(h.f.tabTo(city));
        h.f.press(Qt::Key_Return);
        QTRY_VERIFY(page->presentedViewController());
        QPointer<platform::ViewController> chooser = page->presentedViewController();
        QTRY_COMPARE(chooser->appearance(), platform::ViewController::Appearance::Appeared);
        QCOMPARE(h.tabs->appearance(), platform::ViewController::Appearance::Disappeared);
        QVERIFY(offscreen(h.tabs));
        QVERIFY(offscreen(page));
        QVERIFY(!offscreen(chooser));
        QVERIFY(offscreenChanged.contains(h.tabs));
        QVERIFY(h.tabs->isVisible());  // still drawn under the chooser

        platform::Animation::setInstant(false);
        const auto instant = qScopeGuard([] { platform::Animation::setInstant(true); });
        offscreenChanged.clear();
        Fixture::tap(qobject_cast<QAbstractButton*>(
            chooser->findChild<QWidget*>(QStringLiteral("cancelButton"))));
        QVERIFY(chooser);  // on its way down
        QVERIFY(!offscreen(h.tabs));
        QVERIFY(!offscreen(page));
        QVERIFY(offscreenChanged.contains(h.tabs));
        Fixture::advance(platform::Animation::kDefaultDurationMs + 50);
        QTRY_VERIFY(!chooser);
        QVERIFY(!offscreen(h.tabs));
    }

    // The white city title stays readable on whatever the banner shows: no banner at all (a
    // city without any: the page's light grey), or one whose picture has not come.
    void cityTitleReadableOnAnyBanner_data() {
        QTest::addColumn<int>("banners");
        QTest::newRow("no banner") << 0;
        QTest::newRow("picture not come") << 1;
    }
    void cityTitleReadableOnAnyBanner() {
        QFETCH(int, banners);
        core::Session::shared().currentCityName = QStringLiteral("成都市");
        h.f.server->replyEnvelope("/index2/index", 0, pageData(banners, 1, 0));
        showPage();
        auto* button = h.f.visible<QPushButton>("locationbutton");
        QVERIFY(button);
        const QImage picture = testsupport::drawn::picture(button);
        const auto luminance = [](QRgb c) {
            const auto channel = [](int v) {
                const double x = v / 255.0;
                return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) +
                   0.0722 * channel(qBlue(c));
        };
        // The ground beside the title's first glyph, on the title's middle row.
        const int row = picture.height() / 2;
        const QRgb ground = picture.pixel(2, row);
        bool white = false;
        for (int x = 0; x < picture.width(); ++x) {
            white = white || qGray(picture.pixel(x, row - 3)) > 245 ||
                    qGray(picture.pixel(x, row + 3)) > 245;
        }
        QVERIFY(white);
        const double contrast = (1.0 + 0.05) / (luminance(ground) + 0.05);
        QVERIFY2(contrast >= 3.0,
                 qPrintable(QStringLiteral("%1 on %2").arg(contrast).arg(QColor(ground).name())));
    }

    // The city button rides on the banner: scrolled down it never covers what follows.
    void cityButtonScrollsWithBanner() {
        showPage();
        auto* button = h.f.visible<QPushButton>("locationbutton");
        auto* scroll = page->findChild<QScrollArea*>("scrollView");
        QVERIFY(scroll);
        const int top = button->y();
        scroll->verticalScrollBar()->setValue(30);
        QCOMPARE(button->y(), top - 30);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QVERIFY(scroll->verticalScrollBar()->maximum() > top + button->height());
        QVERIFY(!button->isVisible());
        scroll->verticalScrollBar()->setValue(0);
        QCOMPARE(button->y(), top);
        QVERIFY(button->isVisible());
    }

    // Back from a screen the page opened, it is where the person left it, although every
    // appearance builds it anew from the data read again.
    void theScrollStaysAcrossAScreen() {
        showPage();
        auto* scroll = page->findChild<QScrollArea*>("scrollView");
        QVERIFY(scroll);
        QWheelEvent wheel(QPointF(180, 300), scroll->viewport()->mapToGlobal(QPointF(180, 300)),
                          QPoint(), QPoint(0, -120 * 20), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(scroll->viewport(), &wheel);
        const int kept = scroll->verticalScrollBar()->value();
        QVERIFY(kept > 0);
        auto* before = page->findChild<QWidget*>("scrollContent");
        h.f.click(h.f.visible<QPushButton>("quickApplyButton"));
        QTRY_COMPARE(h.nav->topViewController()->objectName(),
                     QString("SpeedOfTheDeclarationViewController"));
        h.f.settleRequests();
        h.f.click(h.nav->navigationBar()->backButton());
        QTRY_COMPARE(h.nav->topViewController(), static_cast<platform::ViewController*>(page));
        h.f.settleRequests();
        QTRY_VERIFY(page->findChild<QWidget*>("scrollContent") != before);  // built anew
        QCOMPARE(scroll->verticalScrollBar()->value(), kept);
        QVERIFY(h.f.visible<QPushButton>("quickApplyButton"));
    }

    // Shown once over two launches, closed after 3 seconds.
    void guideOnce() {
        Clock::useVirtualTime();
        platform::UserDefaults::standard().removeObjectForKey("home");
        showPage();
        QVERIFY(h.f.visible<QWidget>("leadPage"));
        QVERIFY(h.f.visible<QWidget>("leadImage"));
        Clock::advance(HomeViewController::kGuideMs);
        QTRY_VERIFY(!h.f.visible<QWidget>("leadPage"));
        QVERIFY(!h.f.visible<QWidget>("leadImage"));
        QCOMPARE(platform::UserDefaults::standard().stringForKey("home"), QString("home"));
        // The next launch's home page: no guide.
        h.f.root->dismissViewController(false);
        showPage();
        QVERIFY(!h.f.visible<QWidget>("leadPage"));
    }

    // A card past the end of a list the refresh shortened opens nothing.
    void cardPastStoredList() {
        h.f.server->replyEnvelope("/index2/index", 0, pageData(2, 2, 12));
        showPage();
        QCOMPARE(cardCount(), 12);
        h.f.server->replyEnvelope("/index2/index", 0, pageData(2, 2, 3));
        page->loadData();
        h.f.settleRequests();
        QTRY_COMPARE(page->productHot().size(), 3);
        page->aa(HomeViewController::kCardTag + 11);
        h.f.settleRequests();
        QCOMPARE(h.f.server->requestCount("/product2/detail"), 0);
        QVERIFY(h.f.overlaysClear());
    }

    // A card loads its product behind the mask; a failure alerts and leaves the page usable.
    void cardLoadsProduct() {
        h.f.server->replyEnvelope("/index2/index", 0, pageData(2, 2, 4));
        showPage();
        h.f.server->replyEnvelope("/product2/detail", 1, QJsonValue(), "产品已下架");
        QTest::mouseClick(
            static_cast<QPushButton*>(page->viewWithTag(HomeViewController::kCardTag + 2)),
            Qt::LeftButton);
        QTRY_VERIFY(Fixture::topAlert());
        QCOMPARE(Fixture::answerAlert(), QString("产品已下架"));
        QCOMPARE(h.f.server->lastRequest("/product2/detail").queryValue("productnum"),
                 QString("1003"));
        QCOMPARE(page->productHotId(), QString("1003"));
        QVERIFY(h.f.window->overlays(platform::OverlayKind::Mask).isEmpty());

        h.f.server->replyEnvelope("/product2/detail", 0, QJsonObject{{"productnum", "1003"}});
        page->aa(HomeViewController::kCardTag + 2);
        QTRY_COMPARE(h.nav->viewControllers().size(), 2);
        QCOMPARE(h.nav->topViewController()->title(), QString("产品详情"));
    }

    // A session-ending reply calls nothing back: the sign-out takes the mask away, and the
    // page loads again afterwards.
    void sessionEndRemovesMask() {
        h.f.server->replyEnvelope("/index2/index", 0, pageData(2, 2, 4));
        showPage();
        h.f.server->replyEnvelope("/product2/detail", -1, QJsonValue(), "请重新登录");
        page->aa(HomeViewController::kCardTag);
        QVERIFY(!h.f.window->overlays(platform::OverlayKind::Mask).isEmpty());
        QTRY_COMPARE(h.f.sessionEnds, 1);
        h.f.window->removeOverlays(platform::OverlayKind::Mask);  // what sign-out does
        h.f.server->replyEnvelope("/product2/detail", 0, QJsonObject{{"productnum", "1001"}});
        page->aa(HomeViewController::kCardTag);
        QTRY_COMPARE(h.nav->viewControllers().size(), 2);
    }

    // A reply after the page is gone is dropped.
    void replyAfterPageGone() {
        h.f.server->holdReplies("/index2/index");
        page = h.show(new HomeViewController);
        QTRY_VERIFY(h.f.server->heldCount("/index2/index") >= 1);
        h.f.root->dismissViewController(false);
        h.tabs = nullptr;
        QTRY_VERIFY(!h.f.find<HomeViewController>());
        while (h.f.server->releaseHeld("/index2/index")) {
        }
        h.f.settleRequests();
        QVERIFY(!h.f.find<HomeViewController>());
    }

    // Coming back after a sign-in loads once more than a plain return; after a sign-out the
    // page is rebuilt from the stored reply at once.
    void signInAndOutOnReturn() {
        showPage();
        const auto comeBack = [this] {
            h.f.server->clearRequests();
            h.tabs->setSelectedIndex(1);
            h.tabs->setSelectedIndex(0);
            h.f.settleRequests();
            return h.f.server->requestCount("/index2/index");
        };
        QCOMPARE(comeBack(), 2);  // the city title's load and the counters' refresh
        h.signIn(sandbox::DemoAccounts::kDemoMobile);
        QCOMPARE(comeBack(), 3);
        QCOMPARE(comeBack(), 2);
        QWidget* before = h.f.find<QWidget>("scrollContent");
        h.f.server->holdReplies("/index2/index");
        core::Session::shared().isLogin = false;
        h.tabs->setSelectedIndex(1);
        h.tabs->setSelectedIndex(0);
        QWidget* after = h.f.visible<QWidget>("scrollContent");
        QVERIFY(after && after != before);
        QCOMPARE(tagText(HomeViewController::kMoneyTag), QString("1,234,567.50"));
    }

    // "更多服务" opens the ranking, the insurance products and, signed in, all orders.
    // The counters' "贷款" opens the product list as the home page's own, titled "产品".
    void productsFromTheCounters() {
        showPage();
        core::Session::shared().productOpenFrom.clear();
        Fixture::tap(h.f.visible<QPushButton>("productButton"));
        QTRY_COMPARE(h.nav->topViewController()->objectName(),
                     QString("ProductListViewController"));
        QCOMPARE(h.nav->topViewController()->title(), QString("产品"));
        QCOMPARE(core::Session::shared().productOpenFrom, QString("home"));
        QVERIFY(h.tabs->isTabBarHidden());
        h.nav->popViewController(false);
        page->openPage(HomeViewController::kMyOrdersTag);
        QTRY_COMPARE(h.nav->topViewController()->objectName(), QString("OrderViewController"));
        QCOMPARE(h.nav->topViewController()->title(), QString("我的订单"));
        h.nav->popViewController(false);
        page->openPage(HomeViewController::kAccountFlowTag);
        QTRY_COMPARE(h.nav->topViewController()->objectName(),
                     QString("TradingFlowViewController"));
        QCOMPARE(h.nav->topViewController()->title(), QString("交易明细"));
        h.nav->popViewController(false);
        page->openPage(499);  // any other tag opens nothing
        QCOMPARE(h.nav->topViewController(), static_cast<platform::ViewController*>(page));
    }

    void moreServices() {
        showPage();
        // A person goes back once the screen has loaded: its loading view covers the back button.
        const auto back = [this] {
            h.f.settleRequests();
            QTRY_VERIFY(h.f.overlaysClear());
            h.nav->popViewController(false);
            QTRY_COMPARE(h.nav->topViewController(), static_cast<platform::ViewController*>(page));
        };
        Fixture::tap(h.f.visible<QPushButton>("rankingButton"));
        QTRY_COMPARE(h.nav->topViewController()->objectName(), QString("RankingViewController"));
        QCOMPARE(h.nav->topViewController()->title(), QString("报单排行"));
        QVERIFY(h.tabs->isTabBarHidden());
        back();
        Fixture::tap(h.f.visible<QPushButton>("baoxianButton"));
        QTRY_COMPARE(h.nav->topViewController()->objectName(), QString("baoxianViewController"));
        QCOMPARE(h.nav->topViewController()->title(), QString("保险产品"));
        back();
        Fixture::tap(h.f.visible<QPushButton>("quickApplyButton"));
        QTRY_COMPARE(h.nav->topViewController()->objectName(),
                     QString("SpeedOfTheDeclarationViewController"));
        QCOMPARE(h.nav->topViewController()->title(), QString("极速报单"));
        back();
        // The customers are a signed-in consultant's own: signed out, the sign-in comes first.
        core::Session::shared().isLogin = false;
        Fixture::tap(h.f.visible<QPushButton>("customersButton"));
        QTRY_VERIFY(ui::LoginGate::presented(page));
        QCOMPARE(h.nav->topViewController(), static_cast<platform::ViewController*>(page));
        h.signIn(sandbox::DemoAccounts::kDemoMobile);
        Fixture::tap(h.f.visible<QPushButton>("allOrdersButton"));
        QTRY_COMPARE(h.nav->topViewController()->objectName(), QString("AllOrderViewController"));
        QCOMPARE(h.nav->topViewController()->title(), QString("全部订单"));
    }
};

BROKER_TEST_MAIN(TestHome)
#include "tst_home.moc"
