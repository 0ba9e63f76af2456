/*
 * Drives a navigation stack in a test window and checks which screen is on top, in what order
 * screens load, appear and disappear, what the navigation bar shows, and where clicks go while a
 * slide or an alert is up. Recording screens write entries such as "B:willAppear" into one shared
 * log; many tests build a stack with showStack(), which clears that log, then act on it and
 * compare the log or the widgets. Each test gets a window of its own. Animations run on a virtual
 * clock, which tests move on with Clock::advance().
 */
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "platform/AlertView.h"
#include "platform/Animation.h"
#include "platform/BarButtonItem.h"
#include "platform/Clock.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/TabBarController.h"
#include "platform/Window.h"
#include "support/Drawn.h"
#include "support/RecordingViewController.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

using platform::Animation;
using platform::NavigationController;
using platform::ViewController;
using platform::Window;
using testsupport::closeTestWindow;
using testsupport::flushDeletes;
using testsupport::openTestWindow;
using testsupport::RecordingViewController;

// A screen that builds its views when its view loads, as every screen does.
class FormScreen : public ViewController {
public:
    // Both stay null until viewDidLoad() runs, so a test can tell a screen that never loaded from
    // one whose label is hidden.
    QLabel* label = nullptr;
    QLabel* hiddenLabel = nullptr;

protected:
    void viewDidLoad() override {
        label = new QLabel(QStringLiteral("手机号"), this);
        hiddenLabel = new QLabel(QStringLiteral("提示"), this);
        // hide() marks the label as hidden on purpose; showing the parent later leaves such a
        // child alone, while the other label comes up with it.
        hiddenLabel->hide();
    }
};

// QtTest runs the private slots in the order they are declared, with init() and cleanup() around
// each test and each data row. A slot ending in _data fills the rows for the test it is named
// after.
class NavigationTest : public QObject {
    Q_OBJECT

private:
    QStringList m_log;
    Window* m_window = nullptr;

    // Makes a screen without a parent. Once it is in a stack the stack disposes of it: a popped
    // screen is deleted when pending deletes run.
    RecordingViewController* screen(const QString& name) {
        return new RecordingViewController(name, &m_log);
    }
    // A navigation controller with root A as the window's root, log cleared.
    NavigationController* showStack(RecordingViewController** root = nullptr) {
        auto* a = screen(QStringLiteral("A"));
        auto* nav = new NavigationController(a);
        m_window->setRootViewController(nav);
        // Showing the stack has logged A's load and appearance; clearing here leaves a test with
        // just the hooks it causes itself.
        m_log.clear();
        if (root) {
            *root = a;
        }
        return nav;
    }

private Q_SLOTS:
    void init() {
        m_log.clear();
        // The window starts out not shown. The stack and its hooks work without that, but a test
        // that sends clicks or checks isVisible() has to show the window first.
        m_window = openTestWindow(/*makeKeyAndVisible=*/false);
    }
    void cleanup() { closeTestWindow(m_window); }

    void rootAppearsWhenTheStackBecomesRoot() {
        auto* a = screen(QStringLiteral("A"));
        auto* nav = new NavigationController(a);
        QVERIFY(m_log.isEmpty());  // nothing loads before it is shown
        m_window->setRootViewController(nav);
        QCOMPARE(m_log, QStringList({"A:load", "A:willAppear", "A:didAppear"}));
        QCOMPARE(a->navigationController(), nav);
        QCOMPARE(nav->topViewController(), a);
    }

    // Views built in viewDidLoad show with the screen, however it comes on screen; one hidden on
    // purpose stays hidden.
    void viewsBuiltOnLoadAreShown_data() {
        QTest::addColumn<bool>("presented");
        QTest::newRow("pushed onto a shown stack") << false;
        QTest::newRow("stack presented over a shown screen") << true;
    }
    void viewsBuiltOnLoadAreShown() {
        QFETCH(bool, presented);
        m_window->makeKeyAndVisible();
        NavigationController* nav = showStack();
        auto* form = new FormScreen;
        if (presented) {
            // Here the form is the root of a second stack laid over the first; in the other row it
            // joins the stack already shown.
            QVERIFY(nav->presentViewController(new NavigationController(form), true, {}));
        } else {
            nav->pushViewController(form, true);
        }
        platform::Clock::advance(1000);
        // isVisible() is true only if every parent up to the window is shown too, which is why the
        // window was shown first.
        QVERIFY(form->label && form->label->isVisible());
        QVERIFY(!form->hiddenLabel->isVisible());
    }

    void pushAndPopCallTheHooksInOrder() {
        RecordingViewController* a = nullptr;
        NavigationController* nav = showStack(&a);
        auto* b = screen(QStringLiteral("B"));
        nav->pushViewController(b, true);
        // B loads before anything else happens. Then come both "will" hooks and after them both
        // "did" hooks, the leaving screen first in each pair.
        QCOMPARE(m_log, QStringList({"B:load", "A:willDisappear", "B:willAppear", "A:didDisappear",
                                     "B:didAppear"}));
        QVERIFY(a->isHidden());
        m_log.clear();
        // A QPointer turns null when its object is deleted, so the test can see that the popped
        // screen is still alive on return and gone after flushDeletes().
        QPointer<ViewController> popped = nav->popViewController(true);
        QCOMPARE(popped.data(), b);
        QCOMPARE(m_log,
                 QStringList({"B:willDisappear", "A:willAppear", "B:didDisappear", "A:didAppear"}));
        QCOMPARE(nav->viewControllers(), QList<ViewController*>{a});
        flushDeletes();
        QVERIFY(popped.isNull());  // a popped screen goes away
        m_log.clear();
        QCOMPARE(nav->popViewController(true), nullptr);  // nothing under the root
        QVERIFY(m_log.isEmpty());
    }

    void viewDidLoadRunsOnce() {
        RecordingViewController* a = nullptr;
        NavigationController* nav = showStack(&a);
        for (int i = 0; i < 3; ++i) {
            nav->pushViewController(screen(QStringLiteral("B%1").arg(i)), false);
            nav->popViewController(false);
        }
        QCOMPARE(a->loadCount(), 1);
        // showStack() cleared the log after A's first appearance, so the 3 counted here come from
        // the three pops. A was loaded before the loop and must not load again when it comes back.
        QCOMPARE(m_log.count(QStringLiteral("A:willAppear")), 3);
    }

    void popToTargets_data() {
        QTest::addColumn<QString>("target");  // "root", "index1", "vcB"
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<QStringList>("popped");
        // The popped screens are listed from the bottom up: going from A, B, C, D to the root
        // gives B, C, D, with the old top last.
        QTest::newRow("root") << "root" << QStringList{"A"} << QStringList{"B", "C", "D"};
        QTest::newRow("index") << "index1" << QStringList{"A", "B"} << QStringList{"C", "D"};
        QTest::newRow("controller") << "vcC" << QStringList{"A", "B", "C"} << QStringList{"D"};
        QTest::newRow("not in stack")
            << "stranger" << QStringList{"A", "B", "C", "D"} << QStringList{};
        // Index 9 lies beyond the four screens. Like a controller that is not in the stack, it
        // leaves the stack alone and gives an empty list.
        QTest::newRow("bad index") << "index9" << QStringList{"A", "B", "C", "D"} << QStringList{};
    }
    void popToTargets() {
        QFETCH(QString, target);
        QFETCH(QStringList, remaining);
        QFETCH(QStringList, popped);
        NavigationController* nav = showStack();
        for (const char* name : {"B", "C", "D"}) {
            nav->pushViewController(screen(QString::fromLatin1(name)), false);
        }
        m_log.clear();
        QList<ViewController*> result;
        // Lives in this function and has no log, since it never enters the stack; the stack must
        // neither keep nor delete it.
        RecordingViewController stranger(QStringLiteral("X"), nullptr);
        if (target == QLatin1String("root")) {
            result = nav->popToRootViewController(true);
        } else if (target.startsWith(QLatin1String("index"))) {
            // mid(5) cuts off the word index: "index1" gives 1, which is B, as positions count
            // from the root at 0.
            result = nav->popToViewController(target.mid(5).toInt(), true);
        } else if (target == QLatin1String("stranger")) {
            result = nav->popToViewController(&stranger, true);
        } else {
            result = nav->popToViewController(nav->viewControllers().at(2), true);
        }
        QStringList names;
        for (ViewController* vc : nav->viewControllers()) {
            names << vc->objectName();
        }
        QCOMPARE(names, remaining);
        QStringList poppedNames;
        for (ViewController* vc : result) {
            poppedNames << vc->objectName();
        }
        QCOMPARE(poppedNames, popped);
        // For a pop from D to A, B and C are removed as well; they were covered already, so they
        // stay silent.
        if (!popped.isEmpty()) {
            // Only the leaving top and the new top hear about it.
            QCOMPARE(m_log, QStringList({"D:willDisappear", remaining.last() + ":willAppear",
                                         "D:didDisappear", remaining.last() + ":didAppear"}));
        } else {
            QVERIFY(m_log.isEmpty());
        }
    }

    void pushOffScreenWaitsForAppearance() {
        auto* a = screen(QStringLiteral("A"));
        auto* nav = new NavigationController(a);
        nav->pushViewController(screen(QStringLiteral("B")), false);
        // Pushing onto a stack that is not on screen loads B at once but calls no appearance hook.
        // A, covered before it was ever shown, is not even loaded.
        QCOMPARE(m_log, QStringList({"B:load"}));
        m_log.clear();
        m_window->setRootViewController(nav);
        QCOMPARE(m_log, QStringList({"B:willAppear", "B:didAppear"}));
    }

    void pushingTheSameScreenTwiceIsIgnored() {
        NavigationController* nav = showStack();
        auto* b = screen(QStringLiteral("B"));
        nav->pushViewController(b, false);
        nav->pushViewController(b, false);
        // Neither the repeated B nor the stack itself is taken, so the count stays at 2: A and B.
        nav->pushViewController(nav, false);
        QCOMPARE(nav->viewControllers().size(), 2);
    }

    void animatedPushFinishesInVirtualTime() {
        Animation::setInstant(false);
        NavigationController* nav = showStack();
        nav->pushViewController(screen(QStringLiteral("B")), true);
        // With instant mode off the push stops half way: the "will" hooks have run, the "did"
        // hooks wait for the slide to end.
        QCOMPARE(m_log, QStringList({"B:load", "A:willDisappear", "B:willAppear"}));
        platform::Clock::advance(Animation::kDefaultDurationMs / 2);
        QCOMPARE(m_log.size(), 3);
        // Half a duration has passed already, so this brings the total to one and a half, past the
        // end of the slide.
        platform::Clock::advance(Animation::kDefaultDurationMs);
        QCOMPARE(m_log.mid(3), QStringList({"A:didDisappear", "B:didAppear"}));
        QCOMPARE(nav->topViewController()->pos(), QPoint(0, 0));
    }

    // A save that pops its screen on success, pressed three times as a quick triple click: the
    // presses after the first, while the screen slides away, reach neither its button again nor
    // the button of the screen under it that the slide uncovers there; after it, clicks work.
    void clicksDuringASlideReachNoScreen_data() {
        QTest::addColumn<bool>("pop");
        QTest::newRow("pop") << true;
        QTest::newRow("push") << false;
    }
    void clicksDuringASlideReachNoScreen() {
        QFETCH(bool, pop);
        Animation::setInstant(false);
        m_window->makeKeyAndVisible();
        RecordingViewController* a = nullptr;
        NavigationController* nav = showStack(&a);
        auto* b = screen(QStringLiteral("B"));
        nav->pushViewController(b, false);
        const QRect spot(200, 300, 150, 44);
        auto* under = new QPushButton(QStringLiteral("取消活动"), a);
        under->setGeometry(spot);
        auto* save = new QPushButton(QStringLiteral("保存修改"), b);
        save->setGeometry(spot);
        // B is on screen already, and Qt does not show a child added to a visible parent by
        // itself. The other button needs no such call: it appears with A.
        save->show();
        QSignalSpy underClicked(under, &QAbstractButton::clicked);
        int saves = 0;
        connect(save, &QAbstractButton::clicked, nav, [&] {
            ++saves;
            if (pop) {
                nav->popViewController(true);
            } else {
                nav->pushViewController(screen(QStringLiteral("C")), true);
            }
        });
        // Worked out before the first click: the slide moves B and the button with it, while the
        // pointer has to stay where it was.
        const QPoint at = save->mapTo(m_window, save->rect().center());
        for (int i = 0; i < 3; ++i) {
            // Sent to the window, not to the button, so that Qt picks the widget under the point
            // as for a real mouse. A click sent to the button directly would get past anything
            // laid over it.
            QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, at);
            // The presses fall at 0, 80 and 160 ms of virtual time. Time has to pass here so that
            // the slide uncovers part of the lower screen.
            platform::Clock::advance(80);
        }
        QCOMPARE(saves, 1);
        QCOMPARE(underClicked.count(), 0);
        platform::Clock::advance(Animation::kDefaultDurationMs);
        QVERIFY(!nav->isTransitioning());
        // After the pop A is on top, so a fourth click has to reach its button. After a push C
        // covers the spot, and that button cannot be clicked.
        if (pop) {
            QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, at);
            QCOMPARE(underClicked.count(), 1);
        }
        Animation::setInstant(true);
    }

    void backButtonShowsThePreviousTitleAndPops_data() {
        QTest::addColumn<bool>("setBackTitle");
        QTest::addColumn<QString>("backTitle");
        QTest::addColumn<QString>("accessible");
        QTest::newRow("previous title") << false << QString() << "A";
        QTest::newRow("own back title") << true << "上一步"
                                        << "上一步";
        // An empty back title leaves no text on the button, so the accessible name falls back to a
        // fixed word; a screen reader would otherwise have nothing to say.
        QTest::newRow("empty back title") << true << ""
                                          << "返回";
    }
    void backButtonShowsThePreviousTitleAndPops() {
        QFETCH(bool, setBackTitle);
        QFETCH(QString, backTitle);
        QFETCH(QString, accessible);
        m_window->show();  // a bar is built when it is on the screen
        RecordingViewController* a = nullptr;
        NavigationController* nav = showStack(&a);
        auto* back = nav->findChild<QToolButton*>(QStringLiteral("backButton"));
        QVERIFY(back);
        QVERIFY(back->isHidden());  // none at the root
        if (setBackTitle) {
            // The back title belongs to the screen that is returned to, so it is set on A although
            // the button shows with B.
            a->navigationItem()->setBackBarButtonTitle(backTitle);
        }
        nav->pushViewController(screen(QStringLiteral("B")), false);
        QVERIFY(!back->isHidden());
        QCOMPARE(back->accessibleName(), accessible);
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(nav->topViewController(), a);
        QVERIFY(back->isHidden());
    }

    void titleIsPlainText() {
        m_window->show();  // a bar is built when it is on the screen
        RecordingViewController* a = nullptr;
        NavigationController* nav = showStack(&a);
        a->setTitle(QStringLiteral("<b>订单</b>"));
        auto* title = nav->findChild<QLabel*>(QStringLiteral("navigationTitle"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("<b>订单</b>"));
        // QLabel guesses the format by default and would draw this title in bold without its tags;
        // plain text keeps titles from being read as markup.
        QCOMPARE(title->textFormat(), Qt::PlainText);
        QCOMPARE(title->accessibleName(), QStringLiteral("<b>订单</b>"));
    }

    // Tab walks the bar as it reads, left to right: 关闭, then the right items from the left
    // (the first item given stands rightmost).
    void tabWalksTheBarLeftToRight() {
        m_window->makeKeyAndVisible();
        RecordingViewController* a = nullptr;
        NavigationController* nav = showStack(&a);
        auto* close = new platform::BarButtonItem(QStringLiteral("关闭"));
        a->navigationItem()->setLeftBarButtonItems({close});
        a->navigationItem()->setRightBarButtonItems(
            {new platform::BarButtonItem(QStringLiteral("分享")),
             new platform::BarButtonItem(QStringLiteral("极速申请"))});
        // QTRY_VERIFY keeps the event loop running until the button exists, so the bar does not
        // have to be built within the calls above.
        QTRY_VERIFY(nav->findChild<QToolButton*>(QStringLiteral("rightBarButton1")));
        QList<QToolButton*> bar;
        for (const QString& name :
             {QStringLiteral("leftBarButton"), QStringLiteral("rightBarButton1"),
              QStringLiteral("rightBarButton")}) {
            bar.append(nav->findChild<QToolButton*>(name));
            QVERIFY2(bar.last() && bar.last()->isVisible(), qPrintable(name));
        }
        QVERIFY(bar.at(1)->x() < bar.at(2)->x());
        bar.first()->setFocus(Qt::TabFocusReason);
        QStringList walked{bar.first()->accessibleName()};
        // Two Tab presses for three buttons, as the first has the focus already. The key goes to
        // the window, which moves the focus along its tab order.
        for (int i = 1; i < bar.size(); ++i) {
            QTest::keyClick(m_window, Qt::Key_Tab);
            QVERIFY(m_window->focusWidget());
            walked << m_window->focusWidget()->accessibleName();
        }
        QCOMPARE(walked, (QStringList{"关闭", "极速申请", "分享"}));
    }

    void barButtonsAreNamedAndTrigger() {
        m_window->show();  // a bar is built when it is on the screen
        RecordingViewController* a = nullptr;
        NavigationController* nav = showStack(&a);
        auto* share = new platform::BarButtonItem(QIcon(), QStringLiteral("分享"));
        a->navigationItem()->setRightBarButtonItem(share);
        auto* close = new platform::BarButtonItem(QStringLiteral("关闭"));
        // An object name given to the item is passed on to its button, which is then found as
        // closeButton instead of leftBarButton.
        close->setObjectName(QStringLiteral("closeButton"));
        a->navigationItem()->setLeftBarButtonItems({close});
        QSignalSpy shareSpy(share, &platform::BarButtonItem::triggered);
        QSignalSpy closeSpy(close, &platform::BarButtonItem::triggered);
        auto* right = nav->findChild<QToolButton*>(QStringLiteral("rightBarButton"));
        auto* left = nav->findChild<QToolButton*>(QStringLiteral("closeButton"));
        QVERIFY(right && left);
        QCOMPARE(right->accessibleName(), QStringLiteral("分享"));
        QCOMPARE(left->accessibleName(), QStringLiteral("关闭"));
        QTest::mouseClick(right, Qt::LeftButton);
        QTest::mouseClick(left, Qt::LeftButton);
        QCOMPARE(shareSpy.count(), 1);
        QCOMPARE(closeSpy.count(), 1);
        // The pushed screen's own bar replaces them.
        nav->pushViewController(screen(QStringLiteral("B")), false);
        // findChild() finds hidden children too, so hiding the old button would not do: it has to
        // be out of the bar, or without that name, when the push returns.
        QVERIFY(!nav->findChild<QToolButton*>(QStringLiteral("rightBarButton")));
    }

    // Bar items are flat titles in the bar's tint, no desktop button panel under them; the
    // back item's chevron is about as tall as the bar's text.
    void barItemsDrawFlat() {
        m_window->show();
        RecordingViewController* a = nullptr;
        NavigationController* nav = showStack(&a);
        a->navigationItem()->setRightBarButtonItem(
            new platform::BarButtonItem(QStringLiteral("交易密码")));
        auto* right = nav->findChild<QToolButton*>(QStringLiteral("rightBarButton"));
        QVERIFY(right);
        auto* bar = nav->findChild<platform::NavigationBar*>();
        const QImage barPicture = testsupport::drawn::picture(bar);
        // Two pixels left of the button, at half its height: the bare bar. A button panel would
        // make the button's background differ from this colour.
        const QColor around = barPicture.pixelColor(right->x() - 2, right->geometry().center().y());
        QCOMPARE(testsupport::drawn::background(right), around);
        const QColor ink = testsupport::drawn::ink(right);
        QVERIFY2(testsupport::drawn::near(ink, platform::NavigationBar::appearance().buttonColor),
                 qPrintable(ink.name()));

        nav->pushViewController(screen(QStringLiteral("B")), false);
        auto* back = nav->findChild<QToolButton*>(QStringLiteral("backButton"));
        QVERIFY(back && !back->isHidden());
        const QImage picture = testsupport::drawn::picture(back);
        const QColor backAround = testsupport::drawn::background(back);
        // The loop finds the first and last picture row with ink in the leftmost 24 columns. If
        // there is none, both stay at -1, the difference is 0 and the check fails.
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < 24 && x < picture.width(); ++x) {  // the chevron's columns
                // The tolerance of 60 lets colours close to the background count as empty, so
                // faint smoothed edges do not make the chevron look taller.
                if (!testsupport::drawn::near(picture.pixelColor(x, y), backAround, 60)) {
                    top = top < 0 ? y : top;
                    bottom = y;
                    break;
                }
            }
        }
        QVERIFY2(bottom - top >= 16, qPrintable(QStringLiteral("%1..%2").arg(top).arg(bottom)));
    }

    void leftItemsReplaceTheBackButton() {
        m_window->show();  // a bar is built when it is on the screen
        NavigationController* nav = showStack();
        auto* b = screen(QStringLiteral("B"));
        b->navigationItem()->setLeftBarButtonItem(
            new platform::BarButtonItem(QStringLiteral("取消")));
        nav->pushViewController(b, false);
        QVERIFY(nav->findChild<QToolButton*>(QStringLiteral("backButton"))->isHidden());
        QVERIFY(nav->findChild<QToolButton*>(QStringLiteral("leftBarButton")));
    }

    void titleViewReplacesTheTitle() {
        m_window->show();  // a bar is built when it is on the screen
        RecordingViewController* a = nullptr;
        NavigationController* nav = showStack(&a);
        auto* view = new QLabel(QStringLiteral("logo"));
        a->navigationItem()->setTitleView(view);
        QCOMPARE(view->parentWidget(), nav->navigationBar());
        QVERIFY(!view->isHidden());
        QVERIFY(nav->findChild<QLabel*>(QStringLiteral("navigationTitle"))->isHidden());
        nav->pushViewController(screen(QStringLiteral("B")), false);
        // The title view belongs to A's item: it is put away while B is on top, not deleted, and
        // comes back with the pop.
        QVERIFY(view->isHidden());
        nav->popViewController(false);
        QVERIFY(!view->isHidden());
    }

    // Another tab's bar is built when the tab is shown. Meanwhile what its screen gave the bar
    // (a title view, a custom item) stays inside it, never a window of its own, and reading
    // the bar builds it.
    void anotherTabsBarIsBuiltWhenShown() {
        m_window->show();
        auto* second = screen(QStringLiteral("B"));
        auto* firstNav = new NavigationController(screen(QStringLiteral("A")));
        auto* secondNav = new NavigationController(second);
        auto* tabs = new platform::TabBarController;
        tabs->setViewControllers({firstNav, secondNav});
        m_window->setRootViewController(tabs);
        QVERIFY(!secondNav->navigationBar()->isVisible());

        auto* custom = new QLabel(QStringLiteral("2"));
        second->navigationItem()->setRightBarButtonItem(
            platform::BarButtonItem::withCustomView(custom));
        auto* logo = new QLabel(QStringLiteral("logo"));
        second->navigationItem()->setTitleView(logo);
        for (QWidget* view : {static_cast<QWidget*>(custom), static_cast<QWidget*>(logo)}) {
            // A widget without a parent is a window in Qt, and showing it would open one on the
            // desktop. Both views must therefore have a parent before their bar is built.
            QVERIFY(!view->isWindow());
            QVERIFY(!view->isVisible());
        }
        second->navigationItem()->setTitleView(nullptr);
        second->setTitle(QStringLiteral("订单"));

        tabs->setSelectedIndex(1);
        QVERIFY(secondNav->navigationBar()->isVisible());
        auto* title = secondNav->findChild<QLabel*>(QStringLiteral("navigationTitle"));
        QCOMPARE(title->text(), QStringLiteral("订单"));
        QVERIFY(title->isVisible());
        QCOMPARE(custom->parentWidget(), secondNav->navigationBar());
        QVERIFY(custom->isVisible());

        // A bar read before it is shown answers with what it will show.
        second->setTitle(QStringLiteral("订单详情"));
        tabs->setSelectedIndex(0);
        second->setTitle(QStringLiteral("我的订单"));
        QCOMPARE(secondNav->navigationBar()->titleLabel()->text(), QStringLiteral("我的订单"));
    }

    // An alert holds every click while it is up, whatever happens to the bar under it meanwhile:
    // a push or a pop that rebuilds it, new items, another tab's bar coming up.
    void aBarChangedUnderAnAlertTakesNoClick_data() {
        QTest::addColumn<QString>("change");
        for (const char* change : {"push", "pop", "items", "tab"}) {
            QTest::newRow(change) << QString::fromLatin1(change);
        }
    }
    void aBarChangedUnderAnAlertTakesNoClick() {
        QFETCH(QString, change);
        m_window->makeKeyAndVisible();
        auto* first = new NavigationController(screen(QStringLiteral("A")));
        // Three screens in this stack and two in the other keep a back button in every row: even
        // the pop leaves B on top of A.
        first->pushViewController(screen(QStringLiteral("B")), false);
        first->pushViewController(screen(QStringLiteral("C")), false);
        auto* second = new NavigationController(screen(QStringLiteral("D")));
        second->pushViewController(screen(QStringLiteral("E")), false);
        auto* tabs = new platform::TabBarController;
        tabs->setViewControllers({first, second});
        m_window->setRootViewController(tabs);
        QPointer<platform::AlertView> alert = platform::AlertView::showAlert(
            QStringLiteral("提示"), QStringLiteral("您是否真的要退出客户端？"),
            {QStringLiteral("取消"), QStringLiteral("确定")});
        QVERIFY(alert && alert->isVisible());

        NavigationController* nav = first;
        if (change == QLatin1String("push")) {
            first->pushViewController(screen(QStringLiteral("F")), false);
        } else if (change == QLatin1String("pop")) {
            first->popViewController(false);
        } else if (change == QLatin1String("items")) {
            first->topViewController()->navigationItem()->setRightBarButtonItem(
                new platform::BarButtonItem(QStringLiteral("交易密码")));
        } else {
            tabs->setSelectedIndex(1);
            nav = second;
        }
        flushDeletes();
        ViewController* top = nav->topViewController();
        QList<QWidget*> targets{nav->navigationBar()->backButton()};
        if (auto* right = nav->findChild<QToolButton*>(QStringLiteral("rightBarButton"))) {
            targets.append(right);
        }
        for (QWidget* target : std::as_const(targets)) {
            QVERIFY(target && target->isVisible());
            auto* button = qobject_cast<QAbstractButton*>(target);
            QSignalSpy clicked(button, &QAbstractButton::clicked);
            // Again through the window: the click must meet the alert first, as one from the user
            // would.
            QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {},
                              target->mapTo(m_window, target->rect().center()));
            flushDeletes();
            QCOMPARE(clicked.count(), 0);
            // A back button that worked would pop, so an unchanged top shows the click went
            // nowhere; the alert must not close on it either.
            QCOMPARE(nav->topViewController(), top);
            QVERIFY(alert && alert->isVisible());
        }
    }

    void hiddenBarGivesTheScreenTheTop_data() {
        QTest::addColumn<bool>("animated");
        QTest::newRow("instant") << false;
        QTest::newRow("animated") << true;
    }
    void hiddenBarGivesTheScreenTheTop() {
        QFETCH(bool, animated);
        RecordingViewController* a = nullptr;
        NavigationController* nav = showStack(&a);
        // mapTo() gives the screen's top edge within the controller: kHeight while the bar is
        // there, 0 once it is hidden.
        QCOMPARE(a->mapTo(nav, QPoint(0, 0)).y(), platform::NavigationBar::kHeight);
        // The animated row expects the end state at once too, since no virtual time passes in this
        // test.
        nav->setNavigationBarHidden(true, animated);
        QVERIFY(nav->isNavigationBarHidden());
        QVERIFY(nav->navigationBar()->isHidden());
        QCOMPARE(a->mapTo(nav, QPoint(0, 0)).y(), 0);
        QCOMPARE(a->height(), nav->height());
        nav->setNavigationBarHidden(false, animated);
        QVERIFY(!nav->navigationBar()->isHidden());
        QCOMPARE(a->mapTo(nav, QPoint(0, 0)).y(), platform::NavigationBar::kHeight);
    }

    void appearanceAppliesToEveryBar() {
        QPixmap image(10, 10);
        image.fill(Qt::red);
        auto& look = platform::NavigationBar::appearance();
        // auto without & makes a copy, while look refers to the one object all bars read. With a
        // second reference, changing look would also change what is to be put back.
        const auto saved = look;
        look.backgroundImage = image;
        look.titleFont = QFont(QStringLiteral("Helvetica"), 18, QFont::Light);
        m_window->show();
        NavigationController* nav = showStack();
        const QImage grabbed = nav->navigationBar()->grab().toImage();
        QCOMPARE(QColor(grabbed.pixel(2, 2)), QColor(Qt::red));
        QCOMPARE(nav->findChild<QLabel*>(QStringLiteral("navigationTitle"))->font().pointSize(),
                 18);
        look = saved;
    }
};

BROKER_TEST_MAIN(NavigationTest)
#include "tst_navigation.moc"
