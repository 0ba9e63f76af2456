// The window closed as a window manager closes it, whatever is up on it: the application ends
// with status 0. Each row reaches its state through the window as a person does, closes the
// window through the platform's close request (what a window manager's WM_DELETE_WINDOW
// becomes) and ends the way the application's main() ends: the delegate goes, then the process.
//
// Each row runs in a child copy of this test under glibc's freed-memory fill, so a read of a
// freed object during the teardown crashes the child instead of passing unseen.
// BROKER_CLOSE_IN_PROCESS=1 runs the rows in this process instead (tools/memcheck.sh, under
// valgrind).
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "app/AppDelegate.h"
#include "app/PageController.h"
#include "core/ApiRequest.h"
#include "core/Session.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Animation.h"
#include "platform/Clock.h"
#include "platform/NavigationController.h"
#include "platform/TabBar.h"
#include "platform/TableViewCell.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/KitRelay.h"
#include "sandbox/lib/Server.h"
#include "support/AppFixture.h"
#include "support/DemoSignIn.h"
#include "support/ScreenFixture.h"
#include "support/TestEnvironment.h"
#include "ui/TapImageView.h"

namespace {

const char* const kInProcess = "BROKER_CLOSE_IN_PROCESS";
constexpr int kChildTimeoutMs = 240000;
// Long enough for a screen to come up under valgrind.
constexpr int kWaitMs = 30000;

bool inProcess() {
    return qEnvironmentVariableIntValue(kInProcess) == 1;
}

platform::Window* window() {
    return platform::Window::keyWindow();
}

// Where a click at the widget's centre lands on the window: on it, nothing on top.
bool reachable(QWidget* w) {
    platform::Window* win = window();
    if (!w || !win || !w->isVisible() || !w->isEnabled() || w->window() != win) {
        return false;
    }
    const QPoint centre = w->mapTo(win, w->rect().center());
    return win->rect().contains(centre) && win->acceptsInput(w);
}

// The widget a screen reader calls name that a click reaches; the last one of the tree (the
// one drawn on top) when several do.
QWidget* named(const QString& name) {
    QWidget* found = nullptr;
    for (QWidget* w : window()->findChildren<QWidget*>()) {
        if (reachable(w) &&
            QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name) == name) {
            found = w;
        }
    }
    return found;
}

template <typename T>
T* firstReachable() {
    for (T* w : window()->findChildren<T*>()) {
        if (reachable(w)) {
            return w;
        }
    }
    return nullptr;
}

// The screen on top of the stack the person sees, or the screen presented on its own.
platform::ViewController* shownTop() {
    platform::ViewController* top = window()->topScreen();
    for (QWidget* w = top; w; w = w->parentWidget()) {
        if (auto* nav = qobject_cast<platform::NavigationController*>(w)) {
            return nav->topViewController();
        }
    }
    return top;
}

QString shownTopName() {
    platform::ViewController* top = shownTop();
    return top ? top->objectName() : QStringLiteral("<none>");
}

// Lets the replies come, on the real clock: the virtual one stands still, so no request times
// out however slowly the service answers (under valgrind).
void settle() {
    QCoreApplication::processEvents();
    QTRY_VERIFY_WITH_TIMEOUT(core::ApiRequest::inFlight() == 0, kWaitMs);
    QCoreApplication::processEvents();
}

void click(QWidget* w) {
    testsupport::ScreenFixture().click(w);
    settle();
}

}  // namespace

class TestCloseWindow : public QObject {
    Q_OBJECT

    sandbox::Server m_server;
    sandbox::KitRelay m_relay;
    std::unique_ptr<sandbox::DemoService> m_demo;
    std::unique_ptr<app::AppDelegate> m_app;

    // A fresh demo service, and the application launched and signed in against it.
    void launch() {
        QVERIFY(testsupport::installDemo(m_server, m_relay, m_demo));
        platform::Clock::useVirtualTime();
        m_app = std::make_unique<app::AppDelegate>();
        QVERIFY(m_app->didFinishLaunchingWithOptions());
        QTRY_VERIFY_WITH_TIMEOUT(m_app->pageController(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_app->isLaunchComplete(), kWaitMs);
        testsupport::signInThroughService(sandbox::DemoAccounts::kDemoMobile,
                                          sandbox::DemoAccounts::kDemoCode);
        settle();
        testsupport::ScreenFixture::dismissAlerts();  // the location notice
    }

    void tap(const QString& name) {
        QWidget* target = nullptr;
        QTRY_VERIFY2_WITH_TIMEOUT((target = named(name)),
                                  qPrintable(QStringLiteral("%1 on %2").arg(name, shownTopName())),
                                  kWaitMs);
        click(target);
    }

    void tab(int index) {
        QAbstractButton* button = m_app->pageController()->tabBar()->buttonAt(index);
        QVERIFY(button);
        click(button);
    }

    // 我的, past its first-visit guide; a person without a profile is sent back first.
    void myTab() {
        QTRY_VERIFY_WITH_TIMEOUT(!core::Session::shared().userInfo.isEmpty(), kWaitMs);
        tab(4);
        QWidget* guideClose = named(QStringLiteral("关闭引导"));
        if (guideClose) {
            click(guideClose);
        }
        QTRY_COMPARE_WITH_TIMEOUT(shownTopName(), QStringLiteral("MyViewController"), kWaitMs);
        QVERIFY(window()->popupLayer().isEmpty());
    }

    void firstRowOf(const QString& screen) {
        QTRY_COMPARE_WITH_TIMEOUT(shownTopName(), screen, kWaitMs);
        platform::TableViewCell* row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = firstReachable<platform::TableViewCell>()), kWaitMs);
        click(row);
    }

    void pickerUp() {
        QTRY_VERIFY_WITH_TIMEOUT(named(QStringLiteral("选择器")), kWaitMs);
        QVERIFY(!window()->popupLayer().isEmpty());
    }

    void shows(const QString& screen) {
        QTRY_COMPARE_WITH_TIMEOUT(shownTopName(), screen, kWaitMs);
    }

    // The steps that bring the application into the state a row names, through the window.
    QList<std::function<void()>> stepsTo(const QString& state) {
        using Steps = QList<std::function<void()>>;
        const auto on = [this](const QString& name) { return [this, name] { tap(name); }; };
        const Steps settings{[this] { myTab(); }, on(QStringLiteral("设置"))};
        const Steps orderDetail{[this] { myTab(); }, on(QStringLiteral("我的订单")),
                                [this] { firstRowOf(QStringLiteral("OrderViewController")); },
                                [this] { shows(QStringLiteral("OrderInfoViewController")); }};
        if (state == QLatin1String("alert")) {
            return settings +
                   Steps{on(QStringLiteral("退出登录")), [] {
                             QCOMPARE(testsupport::ScreenFixture::alertMessages(),
                                      QStringList{QStringLiteral("您是否真的要退出客户端？")});
                         }};
        }
        if (state == QLatin1String("action sheet")) {
            return orderDetail +
                   Steps{on(QStringLiteral("订单操作")), [] {
                             QTRY_VERIFY_WITH_TIMEOUT(
                                 !platform::ActionSheet::visibleSheets().isEmpty(), kWaitMs);
                         }};
        }
        if (state == QLatin1String("photo browser")) {
            return orderDetail + Steps{[] {
                       ui::TapImageView* photo = nullptr;
                       QTRY_VERIFY_WITH_TIMEOUT((photo = firstReachable<ui::TapImageView>()),
                                                kWaitMs);
                       click(photo);
                       QTRY_VERIFY_WITH_TIMEOUT(named(QStringLiteral("查看照片")), kWaitMs);
                   }};
        }
        if (state == QLatin1String("product filter picker")) {
            return {[this] { tab(1); }, on(QStringLiteral("全部金额")), [this] { pickerUp(); }};
        }
        if (state == QLatin1String("transfer filter picker")) {
            return {[this] { tab(0); }, on(QStringLiteral("接单")),
                    [this] { shows(QStringLiteral("FindViewController")); },
                    on(QStringLiteral("全部状态")), [this] { pickerUp(); }};
        }
        if (state == QLatin1String("form picker")) {
            return {[this] { myTab(); }, on(QStringLiteral("基本资料")), on(QStringLiteral("性别")),
                    [this] { pickerUp(); }};
        }
        if (state == QLatin1String("hot-line sheet")) {
            return settings + Steps{on(QStringLiteral("客服热线")), [] {
                                        QTRY_VERIFY_WITH_TIMEOUT(
                                            named(QStringLiteral("拨打客服热线")), kWaitMs);
                                    }};
        }
        if (state == QLatin1String("web page")) {
            return settings +
                   Steps{on(QStringLiteral("法律条款")), [] {
                             QTRY_VERIFY_WITH_TIMEOUT(
                                 shownTop() && shownTop()->inherits("ui::WebPageController"),
                                 60000);
                         }};
        }
        if (state == QLatin1String("chat")) {
            return {
                [this] {
                    const QString me =
                        m_demo->accounts().userIdForMobile(sandbox::DemoAccounts::kDemoMobile);
                    const QString peer =
                        m_demo->accounts().userIdForMobile(QStringLiteral("13700000014"));
                    QTRY_VERIFY_WITH_TIMEOUT(m_relay.isImUserConnected(me), kWaitMs);
                    m_relay.sendAs(peer, me, QStringLiteral("RC:TxtMsg"),
                                   QJsonDocument(QJsonObject{{"content", QStringLiteral("你好")}})
                                       .toJson(QJsonDocument::Compact),
                                   QStringLiteral("新消息"));
                },
                [this] { tab(3); }, [this] { firstRowOf(QStringLiteral("MessageViewController")); },
                [this] { shows(QStringLiteral("ConversationViewController")); }};
        }
        if (state == QLatin1String("request in flight")) {
            // The product's detail never answers: its loading view stays up over the list.
            return {[this] { m_server.replyNever(QStringLiteral("/product2/detail")); },
                    [this] { tab(1); }, [this] { shows(QStringLiteral("ProductViewController")); },
                    [this] {
                        platform::TableViewCell* row = nullptr;
                        QTRY_VERIFY_WITH_TIMEOUT((row = firstReachable<platform::TableViewCell>()),
                                                 kWaitMs);
                        const QString path = QStringLiteral("/product2/detail");
                        const int before = m_server.requestCount(path);
                        testsupport::ScreenFixture().click(row);
                        QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount(path), before + 1, kWaitMs);
                        QVERIFY(core::ApiRequest::inFlight() > 0);
                        QVERIFY(!window()->overlays(platform::OverlayKind::Loading).isEmpty());
                    }};
        }
        const Steps productDetail{[this] { tab(1); },
                                  [this] { firstRowOf(QStringLiteral("ProductViewController")); },
                                  [this] { shows(QStringLiteral("ProductInfoViewController")); }};
        if (state == QLatin1String("share sheet")) {
            return productDetail +
                   Steps{on(QStringLiteral("分享")), [] {
                             QTRY_VERIFY_WITH_TIMEOUT(named(QStringLiteral("关闭分享")), kWaitMs);
                         }};
        }
        if (state == QLatin1String("field being edited")) {
            return productDetail +
                   Steps{on(QStringLiteral("成单利率")), [] {
                             testsupport::ScreenFixture().typeKeys(QStringLiteral("0.5"));
                             QWidget* field = QApplication::focusWidget();
                             QVERIFY(field);
                             QCOMPARE(field->accessibleName(), QStringLiteral("成单利率"));
                         }};
        }
        if (state == QLatin1String("guide")) {
            // The first visit of 我的 lays its guide over the tab.
            return {[this] { tab(4); },
                    [] { QTRY_VERIFY_WITH_TIMEOUT(named(QStringLiteral("关闭引导")), kWaitMs); }};
        }
        if (state == QLatin1String("options panel")) {
            return {on(QStringLiteral("更多操作")),
                    [] { QTRY_VERIFY_WITH_TIMEOUT(named(QStringLiteral("转单")), kWaitMs); }};
        }
        if (state == QLatin1String("city chooser")) {
            // The city button is named after the city it shows.
            return {[this] { tab(0); },
                    [] {
                        auto* city =
                            window()->findChild<QWidget*>(QStringLiteral("locationbutton"));
                        QVERIFY(reachable(city));
                        click(city);
                    },
                    [this] { shows(QStringLiteral("LocationViewController")); }};
        }
        if (state == QLatin1String("picker sliding up")) {
            // Animations run on the virtual clock, which stands still: the sheet stays halfway.
            return {[this] { tab(1); }, [] { platform::Animation::setInstant(false); },
                    on(QStringLiteral("全部金额")),
                    [] {
                        QTRY_VERIFY_WITH_TIMEOUT(
                            !window()->overlays(platform::OverlayKind::Sheet).isEmpty(), kWaitMs);
                    }};
        }
        return {[state] { QFAIL(qPrintable(QStringLiteral("no such state: ") + state)); }};
    }

    // In this process: the state, the close, and the end main() makes.
    void closeHere(const QString& state) {
        launch();
        if (QTest::currentTestFailed()) {
            return;
        }
        for (const auto& step : stepsTo(state)) {
            step();
            if (QTest::currentTestFailed()) {
                return;
            }
        }
        qInfo("%s is up on %s", qPrintable(state), qPrintable(shownTopName()));
        QVERIFY(testsupport::closeAndEnd(m_app));
        qInfo("the application ended with %s up", qPrintable(state));
    }

private Q_SLOTS:
    void initTestCase() {
        if (inProcess()) {
            QVERIFY(m_server.start());
            QVERIFY(m_relay.start());
        }
    }

    void cleanup() {
        testsupport::ScreenFixture::dismissAlerts();
        m_app.reset();
        m_demo.reset();
        platform::Clock::useRealTime();
    }

    void closeWindow_data() {
        QTest::addColumn<QString>("state");
        for (const char* state :
             {"alert", "action sheet", "product filter picker", "transfer filter picker",
              "form picker", "picker sliding up", "hot-line sheet", "share sheet", "photo browser",
              "web page", "chat", "request in flight", "field being edited", "guide",
              "options panel", "city chooser"}) {
            QTest::newRow(state) << QString::fromLatin1(state);
        }
    }
    void closeWindow() {
        QFETCH(QString, state);
        if (inProcess()) {
            closeHere(state);
            return;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kInProcess), QStringLiteral("1"));
        // Freed memory is overwritten at once: a read of it reads garbage, not the old value.
        env.insert(QStringLiteral("GLIBC_TUNABLES"), QStringLiteral("glibc.malloc.perturb=165"));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("closeWindow:") + state});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForFinished(kChildTimeoutMs));
        const QString output = QString::fromUtf8(child.readAll());
        const bool clean =
            child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
            output.contains(QStringLiteral("the application ended with %1 up").arg(state));
        if (!clean) {
            qInfo().noquote() << "the child's output:\n" << output;
        }
        QVERIFY2(child.exitStatus() == QProcess::NormalExit,
                 qPrintable(QStringLiteral("killed by signal %1").arg(child.exitCode())));
        QCOMPARE(child.exitCode(), 0);
        QVERIFY(clean);
    }
};

BROKER_TEST_MAIN(TestCloseWindow)
#include "tst_closewindow.moc"
