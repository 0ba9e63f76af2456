/*
 * Exercises the application window: its root screen, the overlays above it, screens presented over
 * it, and the animations and scene registry they use. init opens a new window for each test and
 * cleanup closes it. Screens made by screen() write their lifecycle calls into the shared m_log,
 * which a test clears after its set-up and then compares as one ordered list. Removed screens are
 * deleted later, so tests call flushDeletes() before they check that a QPointer has become null.
 * Animations finish at once unless a test turns that off and moves the clock itself.
 */
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Animation.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/SceneRegistry.h"
#include "platform/TabBar.h"
#include "platform/TabBarController.h"
#include "platform/Window.h"
#include "support/RecordingViewController.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

using platform::Animation;
using platform::NavigationController;
using platform::OverlayKind;
using platform::ViewController;
using platform::Window;
using testsupport::closeTestWindow;
using testsupport::flushDeletes;
using testsupport::openTestWindow;
using testsupport::RecordingViewController;

namespace {
// A default QSize is invalid, so without an argument the overlay is not resized and the window
// stretches it over its whole area. The widget has no parent until it is handed to addOverlay.
QWidget* overlayOfSize(const QSize& size = {}) {
    auto* overlay = new QWidget();
    if (size.isValid()) {
        overlay->resize(size);
    }
    return overlay;
}
}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

private:
    // The screens hold a pointer to this list, so it is a member and outlives the test function
    // that made them.
    QStringList m_log;
    Window* m_window = nullptr;

    // Entries read "name:event", such as "A:load". The screen is created without a parent; the
    // caller passes it on to a window, a container or a smart pointer.
    RecordingViewController* screen(const QString& name) {
        return new RecordingViewController(name, &m_log);
    }
    // Clicks at pos the way a finger would: through the window system, to whatever is there.
    void tap(const QPoint& pos) {
        // The click goes to the native window, with pos in window coordinates. Sent to the button
        // widget itself, it would arrive even with an overlay on top, and the overlay tests would
        // prove nothing.
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, pos);
    }

private Q_SLOTS:
    void init() {
        // Comes before the window opens, so a screen size set by an earlier data row does not
        // carry over.
        platform::Device::reset();
        m_log.clear();
        m_window = openTestWindow();
    }
    void cleanup() { closeTestWindow(m_window); }

    void sizeFollowsTheDevice_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("4-inch") << QSize(320, 568);
        QTest::newRow("4.7-inch") << QSize(375, 667);
        QTest::newRow("5.5-inch") << QSize(414, 736);
    }
    void sizeFollowsTheDevice() {
        QFETCH(QSize, size);
        platform::Device::setScreenSize(size);
        // Brings the window that is already open to the size just set on the device.
        m_window->applyScreenSize();
        m_window->setRootViewController(screen(QStringLiteral("R")));
        QWidget* fill = overlayOfSize();
        m_window->addOverlay(fill, OverlayKind::Loading);
        // At 320 by 568, for instance, fill ends up as 320 by 568 from the origin while this box
        // stays 100 by 40.
        QWidget* box = overlayOfSize(QSize(100, 40));
        m_window->addOverlay(box, OverlayKind::Blocker);
        QCOMPARE(m_window->size(), size);
        QCOMPARE(m_window->rootViewController()->geometry(), QRect(QPoint(), size));
        QCOMPARE(fill->geometry(), QRect(QPoint(), size));
        QCOMPARE(box->size(), QSize(100, 40));  // an overlay with its own size keeps it
    }

    void replacingTheRootRetiresTheOldOne() {
        auto* first = screen(QStringLiteral("A"));
        m_window->setRootViewController(first);
        // A QPointer turns null when its object is destroyed, which makes the deletion visible
        // without touching freed memory.
        QPointer<ViewController> old(first);
        m_log.clear();
        m_window->setRootViewController(screen(QStringLiteral("B")));
        // The old screen is told it is leaving before the new one loads, and hears that it has
        // gone before the new one hears that it has appeared.
        QCOMPARE(m_log, QStringList({"A:willDisappear", "B:load", "B:willAppear", "A:didDisappear",
                                     "B:didAppear"}));
        // The old screen is still alive when the setter returns; its deletion runs here.
        flushDeletes();
        QVERIFY(old.isNull());
    }

    void overlayTakesTouchesOnlyWhileShown() {
        auto* root = screen(QStringLiteral("R"));
        auto* button = new QPushButton(QStringLiteral("提交"), root);
        button->setGeometry(100, 300, 120, 44);
        m_window->setRootViewController(root);
        QSignalSpy clicks(button, &QPushButton::clicked);
        // The geometry is relative to the root screen, which fills the window from its origin, so
        // it serves as a window position as well: here (159, 321).
        const QPoint centre = button->geometry().center();

        QWidget* blocker = overlayOfSize();
        m_window->addOverlay(blocker, OverlayKind::Blocker);
        tap(centre);
        QCOMPARE(clicks.count(), 0);

        // Hiding is enough to let touches through; the overlay stays registered and blocks again
        // once shown.
        blocker->hide();
        tap(centre);
        QCOMPARE(clicks.count(), 1);

        blocker->show();
        tap(centre);
        QCOMPARE(clicks.count(), 1);

        m_window->removeOverlay(blocker);
        tap(centre);
        QCOMPARE(clicks.count(), 2);
        QVERIFY(m_window->overlays().isEmpty());
    }

    void alertOverTheScreenTakesTheTouches() {
        auto* root = screen(QStringLiteral("R"));
        auto* button = new QPushButton(QStringLiteral("提交"), root);
        button->setGeometry(0, 0, 375, 44);  // outside the alert's box
        m_window->setRootViewController(root);
        QSignalSpy clicks(button, &QPushButton::clicked);
        auto* alert = platform::AlertView::showAlert(
            QStringLiteral("提示"), QStringLiteral("网络错误"), {QStringLiteral("确定")});
        // The tap lands at (187, 21). It must not press the button, and it must not dismiss the
        // alert either.
        tap(button->geometry().center());
        QCOMPARE(clicks.count(), 0);
        QVERIFY(platform::AlertView::visibleAlerts().contains(alert));
    }

    void removeOverlaysKeepsAlerts() {
        m_window->addOverlay(overlayOfSize(), OverlayKind::Loading);
        m_window->addOverlay(overlayOfSize(), OverlayKind::Blocker);
        m_window->addOverlay(overlayOfSize(), OverlayKind::Mask);
        auto* sheet = new platform::ActionSheet(QString(), nullptr, QStringLiteral("取消"),
                                                QString(), {QStringLiteral("拍照")});
        sheet->showInView(m_window);
        // Held by a QPointer, so that the check after flushDeletes() also notices an alert that
        // was only scheduled for deletion.
        QPointer<platform::AlertView> alert = platform::AlertView::showAlert(
            QStringLiteral("提示"), QStringLiteral("用户账户在其他设备登录。"),
            {QStringLiteral("确定")});
        // Three plain overlays, the sheet and the alert: showing a sheet or an alert registers it
        // as an overlay of this window.
        QCOMPARE(m_window->overlays().size(), 5);
        QSignalSpy removed(m_window, &Window::overlayRemoved);

        // The kinds combine as flags and the alert's is left out, so four of the five go, each
        // with its own overlayRemoved signal.
        const int count = m_window->removeOverlays(OverlayKind::Loading | OverlayKind::Blocker |
                                                   OverlayKind::Mask | OverlayKind::Sheet);
        QCOMPARE(count, 4);
        QCOMPARE(removed.count(), 4);
        QCOMPARE(m_window->overlays(), QList<QWidget*>{alert.data()});
        QVERIFY(platform::ActionSheet::visibleSheets().isEmpty());
        flushDeletes();
        QVERIFY(alert);
        QCOMPARE(platform::AlertView::visibleAlerts(), QList<platform::AlertView*>{alert.data()});
    }

    void presentAndDismissCallTheHooksInOrder() {
        auto* root = screen(QStringLiteral("R"));
        m_window->setRootViewController(root);
        m_log.clear();
        int presented = 0;
        auto* p = screen(QStringLiteral("P"));
        // The presentation is animated, yet hooks and completion have run by the time the call
        // returns, because animations are instant here.
        QVERIFY(root->presentViewController(p, true, [&presented]() { ++presented; }));
        QCOMPARE(m_log, QStringList({"P:load", "R:willDisappear", "P:willAppear", "R:didDisappear",
                                     "P:didAppear"}));
        QCOMPARE(presented, 1);
        QCOMPARE(root->presentedViewController(), p);
        QCOMPARE(p->presentingViewController(), root);
        m_log.clear();
        QPointer<ViewController> guard(p);
        int dismissed = 0;
        // P has presented nothing itself, so the call dismisses P. The hooks mirror the
        // presentation, without a load for R, which was there all along.
        p->dismissViewController(true, [&dismissed]() { ++dismissed; });
        QCOMPARE(m_log,
                 QStringList({"P:willDisappear", "R:willAppear", "P:didDisappear", "R:didAppear"}));
        QCOMPARE(dismissed, 1);
        QCOMPARE(root->presentedViewController(), nullptr);
        flushDeletes();
        QVERIFY(guard.isNull());
    }

    void secondPresentationIsRefused() {
        auto* a = screen(QStringLiteral("A"));
        auto* nav = new NavigationController(a);
        m_window->setRootViewController(nav);
        auto* first = screen(QStringLiteral("P"));
        QVERIFY(a->presentViewController(first, false));
        // The request came from a screen inside the stack, but the navigation controller reports
        // the presentation as well.
        QCOMPARE(nav->presentedViewController(), first);  // the stack's top presents
        m_log.clear();
        // Lives on the stack because a refused presentation must leave the screen with its caller:
        // no parent, no hooks and no completion call.
        RecordingViewController second(QStringLiteral("Q"), &m_log);
        bool completed = false;
        QVERIFY(!a->presentViewController(&second, false, [&completed]() { completed = true; }));
        // Asking through the container is refused as well, since screen and stack share the one
        // presentation.
        QVERIFY(!nav->presentViewController(&second, false));
        QVERIFY(!completed);
        QVERIFY(m_log.isEmpty());
        QCOMPARE(second.parentWidget(), nullptr);
        QCOMPARE(m_window->presentedControllers(), QList<ViewController*>{first});
        // The presented screen may present in turn.
        auto* third = screen(QStringLiteral("T"));
        QVERIFY(first->presentViewController(third, false));
        // The list runs from the lowest presented screen to the topmost.
        QCOMPARE(m_window->presentedControllers(), QList<ViewController*>({first, third}));
    }

    void aScreenDeepInAPresentedFlowDismissesTheFlow() {
        auto* root = screen(QStringLiteral("R"));
        m_window->setRootViewController(root);
        auto* login = screen(QStringLiteral("Login"));
        auto* flow = new NavigationController(login);
        QVERIFY(root->presentViewController(flow, true));
        auto* profile = screen(QStringLiteral("Profile"));
        flow->pushViewController(profile, true);
        // Only the flow was presented, but both screens inside it name root as their presenter,
        // even the one pushed afterwards.
        QCOMPARE(profile->presentingViewController(), root);
        QCOMPARE(login->presentingViewController(), root);
        QCOMPARE(root->presentedViewController(), flow);
        m_log.clear();
        QPointer<NavigationController> guard(flow);
        // Called on the presenter, this takes down what it presented: the whole flow and not just
        // the top screen.
        profile->presentingViewController()->dismissViewController(true);
        // Login lies covered under Profile and so gets no calls; only the visible screen of the
        // flow disappears.
        QCOMPARE(m_log, QStringList({"Profile:willDisappear", "R:willAppear",
                                     "Profile:didDisappear", "R:didAppear"}));
        flushDeletes();
        QVERIFY(guard.isNull());
        QVERIFY(m_window->presentedControllers().isEmpty());
    }

    void dismissingFromInsideAlsoWorks() {
        auto* root = screen(QStringLiteral("R"));
        m_window->setRootViewController(root);
        auto* login = screen(QStringLiteral("Login"));
        auto* flow = new NavigationController(login);
        root->presentViewController(flow, false);
        auto* profile = screen(QStringLiteral("Profile"));
        flow->pushViewController(profile, false);
        profile->dismissViewController(false);  // nothing presented above: the flow goes
        QCOMPARE(root->presentedViewController(), nullptr);
    }

    void presentedCoversTheTabBarBelowTheOverlays() {
        auto* tabs = new platform::TabBarController();
        tabs->setViewControllers({screen(QStringLiteral("T0")), screen(QStringLiteral("T1"))});
        m_window->setRootViewController(tabs);
        // The tab bar lies deeper in the widget tree, so its centre has to be mapped to window
        // coordinates for childAt.
        const QPoint onTabBar = tabs->tabBar()->mapTo(m_window, tabs->tabBar()->rect().center());
        // childAt returns the deepest widget at the point, which may be the bar itself or
        // something inside it.
        QVERIFY(tabs->tabBar()->isAncestorOf(m_window->childAt(onTabBar)) ||
                m_window->childAt(onTabBar) == tabs->tabBar());

        QWidget* loading = overlayOfSize();
        m_window->addOverlay(loading, OverlayKind::Loading);
        auto* p = screen(QStringLiteral("P"));
        // The overlay is already up when the screen is presented, so P has to be placed beneath it
        // and still above the tab bar. Though a single tab presents it, P covers the whole window.
        tabs->selectedViewController()->presentViewController(p, false);
        QCOMPARE(m_window->childAt(onTabBar), loading);  // overlay stays on top
        m_window->removeOverlay(loading);
        QCOMPARE(m_window->childAt(onTabBar), p);
        QCOMPARE(p->geometry(), m_window->rect());
    }

    void animatedPresentationRunsOnTheClock() {
        // From here on an animation moves only when the test advances the clock, which lets the
        // state before the end be seen.
        Animation::setInstant(false);
        auto* root = screen(QStringLiteral("R"));
        m_window->setRootViewController(root);
        auto* p = screen(QStringLiteral("P"));
        bool done = false;
        root->presentViewController(p, true, [&done]() { done = true; });
        QVERIFY(!done);
        // The screen starts below its final place and slides up to y 0.
        QVERIFY(p->y() > 0);
        // Goes 20 ms past the full duration, so the animation has certainly reached its end.
        platform::Clock::advance(Animation::kDefaultDurationMs + 20);
        QVERIFY(done);
        QCOMPARE(p->pos(), QPoint(0, 0));
    }

    void animationCompletesOnceAndStopsWithItsContext() {
        Animation::setInstant(false);
        QList<qreal> steps;
        int completions = 0;
        Animation::run(
            100, m_window, [&steps](qreal p) { steps << p; }, [&completions]() { ++completions; });
        platform::Clock::advance(50);
        QCOMPARE(completions, 0);
        // The clock is now at 150 ms of a 100 ms animation. Progress must stop at exactly 1.0
        // instead of running on to 1.5, and completion must come once.
        platform::Clock::advance(100);
        QCOMPARE(completions, 1);
        QCOMPARE(steps.last(), 1.0);
        QVERIFY(std::is_sorted(steps.begin(), steps.end()));

        auto* context = new QObject();
        // The step function may be empty when only the completion matters.
        Animation::run(100, context, {}, [&completions]() { ++completions; });
        // Deleting the context cancels the animation: the 200 ms that follow would otherwise have
        // raised the count to 2.
        delete context;
        platform::Clock::advance(200);
        QCOMPARE(completions, 1);

        Animation::setInstant(true);
        // In instant mode the completion runs within the call, with no clock step needed.
        Animation::run(100, m_window, {}, [&completions]() { ++completions; });
        QCOMPARE(completions, 2);
    }

    void scenesByIdentifier() {
        // The factory captures this test object, which is why the scene is unregistered again at
        // the end.
        platform::SceneRegistry::registerScene(QStringLiteral("testScene"),
                                               [this]() { return screen(QStringLiteral("S")); });
        platform::SceneRegistry::registerPlaceholder(QStringLiteral("aboutScene"),
                                                     QStringLiteral("关于我们"));
        // The caller owns what instantiate returns; here the smart pointers delete it.
        std::unique_ptr<ViewController> made(
            platform::SceneRegistry::instantiate(QStringLiteral("testScene")));
        QVERIFY(made);
        QCOMPARE(made->objectName(), QStringLiteral("S"));
        std::unique_ptr<ViewController> placeholder(
            platform::SceneRegistry::instantiate(QStringLiteral("aboutScene")));
        QVERIFY(placeholder);
        QCOMPARE(placeholder->title(), QStringLiteral("关于我们"));
        QCOMPARE(placeholder->navigationItem()->title(), QStringLiteral("关于我们"));
        // Has to stand before the call that warns. It also makes the warning a requirement: the
        // test fails if no message matching "nowhere" arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("nowhere")));
        QCOMPARE(platform::SceneRegistry::instantiate(QStringLiteral("nowhere")), nullptr);
        platform::SceneRegistry::unregisterScene(QStringLiteral("testScene"));
        QVERIFY(!platform::SceneRegistry::contains(QStringLiteral("testScene")));
    }
};

BROKER_TEST_MAIN(WindowTest)
#include "tst_window.moc"
