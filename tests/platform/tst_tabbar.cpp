/*
 * Drives a five-tab controller through taps, keys and calls, and checks selection, the hiding of
 * the bar, the centre button with its options panel, and screens that redirect while appearing.
 * init() builds a fresh window, controller and set of recording screens for each test. The screens
 * write their lifecycle calls to the shared m_log, emptied last so that a test starts with a clear
 * record. Tab 2 is untitled and has no navigation controller, and the centre button is placed over
 * it. Tests that depend on focus or on what lies on top show the window and send input to its
 * handle.
 */
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "platform/Animation.h"
#include "platform/FloatingOptionsButton.h"
#include "platform/NavigationController.h"
#include "platform/TabBar.h"
#include "platform/TabBarController.h"
#include "platform/TabBarItem.h"
#include "platform/Window.h"
#include "support/RecordingViewController.h"
#include "support/TestEnvironment.h"

using platform::NavigationController;
using platform::TabBarController;
using platform::ViewController;
using platform::Window;
using testsupport::RecordingViewController;

namespace {

// A tab screen that sends the user to another tab as it appears (the my tab does so while no
// profile is loaded).
class RedirectingViewController : public RecordingViewController {
public:
    // Shares the log with the other screens, so its "Redirect:" entries stand among theirs in the
    // order the calls happened.
    RedirectingViewController(int target, QStringList* log)
        : RecordingViewController(QStringLiteral("Redirect"), log), m_target(target) {}

protected:
    // The base call comes first so that willAppear is logged before anything the redirect causes.
    // The new selection then starts while the one that made this screen appear is still running.
    void viewWillAppear(bool animated) override {
        RecordingViewController::viewWillAppear(animated);
        if (platform::TabBarController* tabs = tabBarController()) {
            tabs->setSelectedIndex(m_target);
        }
    }

private:
    // Index into the tab controller's list, passed on without a range check here.
    int m_target;
};

}  // namespace

class TabBarTest : public QObject {
    Q_OBJECT

private:
    // Entries have the form "T0:willDisappear", the screen's name before the colon, in one
    // sequence for all screens.
    QStringList m_log;
    // Deleting the window in cleanup() is what ends the whole tree; m_tabs and m_roots are not
    // deleted on their own and are valid only until then.
    Window* m_window = nullptr;
    TabBarController* m_tabs = nullptr;
    // Indexed like the tabs. For tab 2 the entry is the tab itself, for the others it is the root
    // inside the tab's navigation controller. A test that replaces the tabs, as the redirect test
    // does, breaks that match.
    QList<RecordingViewController*> m_roots;

    // Found by object name, counted from 0; a missing button gives null.
    QToolButton* tabButton(int index) const {
        return m_tabs->findChild<QToolButton*>(QStringLiteral("tabBarButton%1").arg(index));
    }
    // Gives null for tab 2, which is a plain screen, and needs an index within the list.
    NavigationController* nav(int index) const {
        return qobject_cast<NavigationController*>(m_tabs->viewControllers().at(index));
    }

private Q_SLOTS:
    void init() {
        // The tests read the state straight after animated pushes and pops, without waiting, so
        // animations must not take time.
        platform::Animation::setInstant(true);
        m_window = new Window();
        m_tabs = new TabBarController();
        m_roots.clear();
        const QStringList titles{"首页", "产品", "", "消息", "我的"};
        // Runs parallel to titles: the loop goes by the number of titles and reads a tag for each,
        // so both lists need the same length.
        const QList<int> tags{12340, 12341, 12342, 12343, 12344};
        QList<ViewController*> tabs;
        for (int i = 0; i < titles.size(); ++i) {
            auto* root = new RecordingViewController(QStringLiteral("T%1").arg(i), &m_log);
            m_roots.append(root);
            ViewController* tab =
                i == 2 ? static_cast<ViewController*>(root) : new NavigationController(root);
            tab->tabBarItem()->setTitle(titles[i]);
            tab->tabBarItem()->setTag(tags[i]);
            tabs.append(tab);
        }
        m_tabs->setViewControllers(tabs);
        m_window->setRootViewController(m_tabs);
        // Putting the tabs on the window may already have logged calls for the first tab, and the
        // tests compare the log from here on.
        m_log.clear();
    }
    void cleanup() {
        delete m_window;
        m_window = nullptr;
        // No event loop runs between tests, so objects given to deleteLater() are destroyed here
        // and do not linger into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void itemsShowTitlesTagsAndBadges() {
        QCOMPARE(m_tabs->tabBar()->count(), 5);
        QCOMPARE(tabButton(0)->text(), QStringLiteral("首页"));
        QCOMPARE(tabButton(4)->accessibleName(), QStringLiteral("我的"));
        QVERIFY(!tabButton(2)->accessibleName().isEmpty());  // untitled tab still has a name
        QCOMPARE(m_tabs->viewControllers().at(4)->tabBarItem()->tag(), 12344);
        // The label exists from the start and is merely hidden; findChild() finds hidden children
        // as well.
        auto* badge = tabButton(3)->findChild<QLabel*>(QStringLiteral("badge"));
        QVERIFY(badge->isHidden());
        // Set long after the button was made, so this checks that a change to the item reaches a
        // button already in the bar.
        m_tabs->viewControllers().at(3)->tabBarItem()->setBadgeValue(QStringLiteral("3"));
        QVERIFY(!badge->isHidden());
        QCOMPARE(badge->text(), QStringLiteral("3"));
        m_tabs->viewControllers().at(3)->tabBarItem()->setBadgeValue(QString());
        QVERIFY(badge->isHidden());
    }

    void tapSwitchesTabsWithLifecycle() {
        QSignalSpy selected(m_tabs, &TabBarController::didSelectViewController);
        QTest::mouseClick(tabButton(1), Qt::LeftButton);
        QCOMPARE(m_tabs->selectedIndex(), 1);
        QCOMPARE(selected.count(), 1);
        // The old tab is told first, and the new one loads on its first selection, between the two
        // "will" calls. The "did" calls follow in the same order, old and then new.
        QCOMPARE(m_log, QStringList({"T0:willDisappear", "T1:load", "T1:willAppear",
                                     "T0:didDisappear", "T1:didAppear"}));
        QVERIFY(tabButton(1)->isChecked());
        QVERIFY(!tabButton(0)->isChecked());
        // isHidden() reads the tab's own state, whereas isVisible() would also depend on the
        // window being shown, which this test does not ask for.
        QVERIFY(m_tabs->viewControllers().at(0)->isHidden());
    }

    void refusedSelectionKeepsTheTab() {
        QList<int> asked;
        bool allow = false;
        // The hook refers to the two locals, so changing allow further down changes its answer
        // without setting a new hook. It must not be called once the test has returned.
        m_tabs->setShouldSelectHook([&](ViewController* vc) {
            asked << vc->tabBarItem()->tag();
            return allow;
        });
        QSignalSpy selected(m_tabs, &TabBarController::didSelectViewController);
        QTest::mouseClick(tabButton(4), Qt::LeftButton);
        // One tap asks once, and about the tab tapped: 12344 is the tag of tab 4, not of the
        // selected tab.
        QCOMPARE(asked, QList<int>{12344});
        QCOMPARE(m_tabs->selectedIndex(), 0);
        QCOMPARE(selected.count(), 0);
        QVERIFY(tabButton(0)->isChecked());
        QVERIFY(!tabButton(4)->isChecked());
        QVERIFY(m_log.isEmpty());  // the refused tab never loads or appears
        QVERIFY(!m_tabs->viewControllers().at(0)->isHidden());

        allow = true;
        QTest::mouseClick(tabButton(4), Qt::LeftButton);
        QCOMPARE(m_tabs->selectedIndex(), 4);
        QCOMPARE(selected.count(), 1);
    }

    void selectionInCodeSkipsTheHook() {
        int asked = 0;
        // The hook would refuse whatever it was asked, so reaching index 2 already shows that
        // selection in code goes past it.
        m_tabs->setShouldSelectHook([&](ViewController*) {
            ++asked;
            return false;
        });
        m_tabs->setSelectedIndex(2);
        QCOMPARE(asked, 0);
        QCOMPARE(m_tabs->selectedIndex(), 2);
        QCOMPARE(m_tabs->selectedViewController(), m_roots[2]);
        QVERIFY(tabButton(2)->isChecked());
        m_tabs->setSelectedIndex(9);  // out of range: nothing
        QCOMPARE(m_tabs->selectedIndex(), 2);
    }

    void tabBarHidesForPushedScreensThatAskIt_data() {
        QTest::addColumn<bool>("hides");
        QTest::newRow("hides bottom bar") << true;
        QTest::newRow("keeps bottom bar") << false;
    }
    void tabBarHidesForPushedScreensThatAskIt() {
        QFETCH(bool, hides);
        auto* chat = new RecordingViewController(QStringLiteral("Chat"), &m_log);
        // Set before the push, since the bar's state is checked as soon as the push returns.
        chat->setHidesBottomBarWhenPushed(hides);
        nav(0)->pushViewController(chat, true);
        QCOMPARE(m_tabs->isTabBarHidden(), hides);
        // The screen area takes over the bar's height when the bar hides: the full height for
        // true, the height less kHeight for false.
        QCOMPARE(nav(0)->height(), m_tabs->height() - (hides ? 0 : platform::TabBar::kHeight));
        // Deeper screens keep it hidden.
        nav(0)->pushViewController(new RecordingViewController(QStringLiteral("D"), &m_log), true);
        QCOMPARE(m_tabs->isTabBarHidden(), hides);
        // Whether the bar shows depends on the selected tab's stack. Tab 1 has no screen that
        // hides it, so the bar comes back, and returning to tab 0 restores what that stack asked
        // for.
        m_tabs->setSelectedIndex(1);
        QVERIFY(!m_tabs->isTabBarHidden());
        m_tabs->setSelectedIndex(0);
        QCOMPARE(m_tabs->isTabBarHidden(), hides);
        nav(0)->popToRootViewController(true);
        QVERIFY(!m_tabs->isTabBarHidden());
        QCOMPARE(nav(0)->height(), m_tabs->height() - platform::TabBar::kHeight);
    }

    void centreButtonOffersChoices() {
        platform::FloatingOptionsButton* centre = m_tabs->addCenterButton(2);
        centre->setOptions({{QStringLiteral("转单"), QIcon()}, {QStringLiteral("报单"), QIcon()}});
        QCOMPARE(centre->objectName(), QStringLiteral("centerButton"));
        QVERIFY(!centre->accessibleName().isEmpty());
        // The tab's geometry is relative to the bar and the centre button's to the controller, so
        // the bar's position is added before comparing.
        const QRect item = tabButton(2)->geometry().translated(m_tabs->tabBar()->pos());
        // One pixel is allowed for rounding. A slot 75 wide at x 150 has its centre at 187, while
        // a button 60 wide placed at 157 has its centre at 186.
        QVERIFY(qAbs(centre->geometry().center().x() - item.center().x()) <= 1);
        QSignalSpy chosen(centre, &platform::FloatingOptionsButton::optionSelected);

        QTest::mouseClick(centre, Qt::LeftButton);
        QVERIFY(centre->isOpen());
        auto* option =
            centre->optionsPanel()->findChild<QToolButton*>(QStringLiteral("centerOption1"));
        QVERIFY(option);
        QCOMPARE(option->accessibleName(), QStringLiteral("报单"));
        QTest::mouseClick(option, Qt::LeftButton);
        QCOMPARE(chosen.count(), 1);
        // Options count from 0, so the second one in the list, named centerOption1, reports 1.
        QCOMPARE(chosen.first().first().toInt(), 1);
        QVERIFY(!centre->isOpen());

        // A tap beside the options only closes the panel.
        QTest::mouseClick(centre, Qt::LeftButton);
        // A point near the panel's corner, away from the options.
        QTest::mouseClick(centre->optionsPanel(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!centre->isOpen());
        QCOMPARE(chosen.count(), 1);
    }

    // The options' panel answers the keyboard as a menu: the first option has the focus, the
    // arrows and Tab go round the options, Return takes one, Escape closes the panel and gives
    // the focus back to the button.
    void centreButtonAnswersTheKeyboard() {
        platform::FloatingOptionsButton* centre = m_tabs->addCenterButton(2);
        centre->setOptions({{QStringLiteral("转单"), QIcon()}, {QStringLiteral("报单"), QIcon()}});
        m_window->makeKeyAndVisible();
        // QApplication::focusWidget() is null unless a window of the application is active, so the
        // focus checks below depend on this.
        QApplication::setActiveWindow(m_window);
        QSignalSpy chosen(centre, &platform::FloatingOptionsButton::optionSelected);
        // Keys go to the window and not to a chosen widget, so the widget that holds the focus is
        // the one that answers.
        const auto key = [this](Qt::Key k) { QTest::keyClick(m_window->windowHandle(), k); };
        const auto clickCentre = [this, centre] {
            QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {},
                              centre->mapTo(m_window, centre->rect().center()));
        };

        clickCentre();
        QVERIFY(centre->isOpen());
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("centerOption0"));
        key(Qt::Key_Escape);
        QVERIFY(!centre->isOpen());
        QCOMPARE(QApplication::focusWidget(), centre);
        QCOMPARE(chosen.count(), 0);

        clickCentre();
        // The focus goes from option 0 to 1 with Right, round to 0 with Tab and back to 1 with
        // Backtab, so Return must choose 1. Opening the panel again put the focus back on option
        // 0.
        key(Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("centerOption1"));
        key(Qt::Key_Tab);  // round to the first, never behind the panel
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("centerOption0"));
        key(Qt::Key_Backtab);
        key(Qt::Key_Return);
        QVERIFY(!centre->isOpen());
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().toInt(), 1);
    }

    // Tab meets the bar in the order it is drawn, the centre button in its slot, once.
    void tabMeetsTheCentreButtonInItsSlot() {
        platform::FloatingOptionsButton* centre = m_tabs->addCenterButton(2);
        m_window->makeKeyAndVisible();
        QApplication::setActiveWindow(m_window);
        // Starting on the last tab makes the first Tab press wrap round to the first item. Five
        // presses then meet the whole bar once and end where they began.
        tabButton(4)->setFocus(Qt::TabFocusReason);
        QStringList met;
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(m_window->windowHandle(), Qt::Key_Tab);
            met << QApplication::focusWidget()->accessibleName();
        }
        // The third name is the centre button's and not tab 2's: the covered tab is passed over by
        // the keyboard although it can still be clicked.
        QCOMPARE(met, (QStringList{"首页", "产品", "更多操作", "消息", "我的"}));
        // The covered tab still answers a click beside the button.
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {},
                          tabButton(2)->mapTo(m_window, QPoint(3, tabButton(2)->height() / 2)));
        QCOMPARE(m_tabs->selectedIndex(), 2);
        QVERIFY(centre->isVisible());
    }

    // A reader finds the bar's tabs and the centre button, each once: the tab under the button
    // is no stray nameless item of its own.
    void aReaderMeetsTheCentreButtonOnce() {
        platform::FloatingOptionsButton* centre = m_tabs->addCenterButton(2);
        m_window->makeKeyAndVisible();
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(m_tabs->tabBar());
        QVERIFY(bar);
        QStringList read;
        for (int i = 0; i < bar->childCount(); ++i) {
            QAccessibleInterface* item = bar->child(i);
            QVERIFY(item);
            // Both directions have to agree for covered children too, or a reader could lose its
            // place when it walks from a child back to the bar.
            QCOMPARE(bar->indexOfChild(item), i);
            // The covered tab keeps its place among the children but is marked invisible, so five
            // tabs give four names.
            if (!item->state().invisible) {
                read << item->text(QAccessible::Name);
            }
        }
        QCOMPARE(read, (QStringList{"首页", "产品", "消息", "我的"}));
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(centre);
        QCOMPARE(button->text(QAccessible::Name), centre->accessibleName());
        // Both calls use screen coordinates. At the centre button's middle the bar must report no
        // child, otherwise the covered tab would be found under the button.
        QCOMPARE(bar->childAt(button->rect().center().x(), button->rect().center().y()),
                 static_cast<QAccessibleInterface*>(nullptr));
    }

    // The options' panel is a pop-up of the window: a click on a tab behind it reaches nothing
    // and closes the panel; a sign-out's clearing of the sheets takes it away.
    void centreOptionsHoldTheWindow() {
        platform::FloatingOptionsButton* centre = m_tabs->addCenterButton(2);
        centre->setOptions({{QStringLiteral("转单"), QIcon()}, {QStringLiteral("报单"), QIcon()}});
        m_window->makeKeyAndVisible();
        QApplication::setActiveWindow(m_window);
        QSignalSpy selected(m_tabs, &TabBarController::didSelectViewController);
        QSignalSpy chosen(centre, &platform::FloatingOptionsButton::optionSelected);
        // The click is sent to the window at the widget's place, so whatever lies on top there
        // receives it. Clicking the widget directly would go past the panel.
        const auto clickAt = [this](QWidget* w) {
            QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {},
                              w->mapTo(m_window, w->rect().center()));
        };

        clickAt(centre);
        QVERIFY(centre->isOpen());
        QCOMPARE(m_window->popupLayer(), QList<QWidget*>{centre->optionsPanel()});
        QVERIFY(!m_window->acceptsInput(tabButton(1)));
        // Aimed at tab 1 but taken by the open panel: it closes, the selection stays at 0, and
        // neither signal is sent.
        clickAt(tabButton(1));
        QVERIFY(!centre->isOpen());
        QCOMPARE(m_tabs->selectedIndex(), 0);
        QCOMPARE(selected.count(), 0);
        QCOMPARE(chosen.count(), 0);

        clickAt(centre);
        QVERIFY(centre->isOpen());
        // The panel goes with the sheets, and the button must notice that, or it would still
        // report itself open.
        m_window->removeOverlays(platform::OverlayKind::Sheet);
        QVERIFY(!centre->isOpen());
        QVERIFY(m_window->popupLayer().isEmpty());
        clickAt(tabButton(1));  // the tabs are the person's again
        QCOMPARE(m_tabs->selectedIndex(), 1);
        clickAt(centre);
        QVERIFY(centre->isOpen());  // the window closes over the open panel
    }

    void centreButtonHidesWithTheTabBar() {
        platform::FloatingOptionsButton* centre = m_tabs->addCenterButton(2);
        auto* chat = new RecordingViewController(QStringLiteral("Chat"), &m_log);
        chat->setHidesBottomBarWhenPushed(true);
        nav(0)->pushViewController(chat, false);
        QVERIFY(centre->isHidden());
        nav(0)->popViewController(false);
        QVERIFY(!centre->isHidden());
    }

    // A screen that picks another tab while appearing has the last word: only that tab shows,
    // whether it is the one the selection came from or a third one.
    void screenChoosingAnotherTabWhileAppearingWins_data() {
        // In the first row the selection starts from tab 0 and is sent back to it, so the tab
        // being left is also the one that must end up shown.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("target");
        QTest::newRow("back to where it came from") << 0 << 0;
        QTest::newRow("to a third tab") << 3 << 0;
        QTest::newRow("to the tab after") << 1 << 3;
    }
    void screenChoosingAnotherTabWhileAppearingWins() {
        QFETCH(int, from);
        QFETCH(int, target);
        auto* redirect = new RedirectingViewController(target, &m_log);
        auto* redirectTab = new NavigationController(redirect);
        QList<ViewController*> tabs = m_tabs->viewControllers();
        tabs[4] = redirectTab;
        // The whole list is set again with tab 4 swapped, after init() had already set the first
        // one.
        m_tabs->setViewControllers(tabs);
        m_window->show();
        m_tabs->setSelectedIndex(from);
        // Emptied once the starting tab is in place, so the log holds just what the selection of
        // tab 4 causes.
        m_log.clear();

        m_tabs->setSelectedIndex(4);

        QCOMPARE(m_tabs->selectedIndex(), target);
        const QList<ViewController*> shown = m_tabs->viewControllers();
        for (int i = 0; i < shown.size(); ++i) {
            // Compared for all tabs, so a redirecting or starting tab left showing beside the
            // target would fail. isVisibleTo() asks about visibility as seen from the controller.
            QCOMPARE(shown[i]->isVisibleTo(m_tabs), i == target);
            QCOMPARE(tabButton(i)->isChecked(), i == target);
        }
        // The redirecting tab appeared and went; the target ends appeared, the first tab gone.
        const auto lastOf = [this](const QString& name) {
            for (qsizetype i = m_log.size() - 1; i >= 0; --i) {
                // The colon keeps one name from matching a longer one that begins with it. For
                // "T0" the entry "T0:didAppear" matches, and mid(3) leaves "didAppear".
                if (m_log[i].startsWith(name + u':')) {
                    return m_log[i].mid(name.size() + 1);
                }
            }
            return QString();
        };
        QCOMPARE(m_log.count(QStringLiteral("Redirect:didDisappear")), 1);
        QCOMPARE(lastOf(QStringLiteral("Redirect")), QStringLiteral("didDisappear"));
        QCOMPARE(lastOf(QStringLiteral("T%1").arg(target)), QStringLiteral("didAppear"));
        // When both are the same tab, its last entry has to be didAppear, as just checked, so this
        // check would contradict it.
        if (from != target) {
            QCOMPARE(lastOf(QStringLiteral("T%1").arg(from)), QStringLiteral("didDisappear"));
        }
    }

    void tabScreensKnowTheirContainers() {
        // This root lies inside a navigation controller and must still find the tab controller
        // further out.
        QCOMPARE(m_roots[0]->tabBarController(), m_tabs);
        QCOMPARE(m_roots[0]->navigationController(), nav(0));
        // Tab 2 sits directly in the tab controller, so it has that container and no navigation
        // controller.
        QCOMPARE(m_roots[2]->navigationController(), nullptr);
        QCOMPARE(m_roots[2]->tabBarController(), m_tabs);
    }
};

BROKER_TEST_MAIN(TabBarTest)
#include "tst_tabbar.moc"
