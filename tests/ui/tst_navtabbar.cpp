/*
 * Tests a strip of titles tied to a row of swipeable pages, both inside its controller and alone
 * with a plain delegate. A title tap moves the pages and posts the cancel-edit notification,
 * whereas a swipe or a scroll made in code moves the strip without posting. The fixture counts
 * those notifications in m_cancelEdits, which starts at zero for each test. Animations run on a
 * clock that the tests push forward, so positions can be checked halfway through a slide and after
 * it. The expected geometry assumes a window 375 wide and 667 high.
 */
#include <QAccessible>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "platform/Animation.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/PagingScrollView.h"
#include "platform/PlainLabel.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "support/Gestures.h"
#include "support/TestEnvironment.h"
#include "ui/SCNavTabBar.h"
#include "ui/SCNavTabBarController.h"
#include "ui/SCNavTabBarDelegate.h"
#include "ui/SCPopView.h"

using platform::Clock;
using platform::ViewController;
using testsupport::swipe;
using ui::SCNavTabBar;
using ui::SCNavTabBarController;

namespace {

ViewController* page(const QString& title) {
    auto* controller = new ViewController;
    controller->setTitle(title);
    return controller;
}

// List order decides the index: the title at position i belongs to page i.
QList<ViewController*> pages(const QStringList& titles) {
    QList<ViewController*> list;
    for (const QString& title : titles) {
        list.append(page(title));
    }
    return list;
}

// Reads the colour from a dynamic property of the title button. If the property is missing the
// result is an invalid QColor, so a comparison fails instead of crashing; the index itself must be
// in range.
QColor titleColor(SCNavTabBar* strip, int index) {
    return strip->items().at(index)->property("titleColor").value<QColor>();
}

// The titles a screen reader hears as checked.
QList<int> checkedTitles(SCNavTabBar* strip) {
    // A list rather than a single index, so that no checked title, or two at once, also shows up
    // as a failure.
    QList<int> checked;
    for (int i = 0; i < strip->items().size(); ++i) {
        const QAccessible::State state =
            QAccessible::queryAccessibleInterface(strip->items().at(i))->state();
        // Both flags are needed: a button that is not checkable is not presented as a choice,
        // whatever its checked flag says.
        if (state.checkable && state.checked) {
            checked.append(i);
        }
    }
    return checked;
}

QColor lineColor(QWidget* line) {
    return line->palette().color(QPalette::Window);
}

// Expected colours: purple for the current title and the underline, grey for the other titles.
const QColor kPurple(0x7B, 0x1A, 0xD9);
const QColor kGrey(0x21, 0x21, 0x21);

// The partner screen uses the strip alone and only cares about title taps.
class TitleListener : public QObject, public ui::SCNavTabBarDelegate {
public:
    // Kept in order of arrival, so a comparison also catches a tap reported twice.
    QList<int> taps;
    void itemDidSelectedWithIndex(int index) override { taps.append(index); }
};

}  // namespace

class TestNavTabBar : public QObject {
    Q_OBJECT

    std::unique_ptr<platform::Window> m_window;
    // Replaced in init() for each test and handed to the window as its root; not to be used after
    // cleanup().
    ViewController* m_screen = nullptr;
    int m_cancelEdits = 0;

    // Builds the usual controller on the test's screen. The pages and options are set before
    // addParentController(), because pages given after it are ignored, as
    // pagesSetAfterLoadingAreIgnored() shows.
    SCNavTabBarController* container(const QStringList& titles, bool arrow = false) {
        auto* tabs = new SCNavTabBarController;
        tabs->setIsShadow(true);
        tabs->setSubViewControllers(pages(titles));
        tabs->setShowArrowButton(arrow);
        tabs->setNavTabBarColor(Qt::white);
        tabs->addParentController(m_screen);
        return tabs;
    }

private Q_SLOTS:
    void initTestCase() {
        // Registered once for the whole run. Doing this in init() would add another observer per
        // test, and a single post would then be counted several times.
        platform::NotificationCenter::defaultCenter().addObserver(
            this, SCNavTabBarController::kCancelEditNotification,
            [this](const platform::Notification&) { ++m_cancelEdits; });
    }

    void init() {
        // Keeps animations gradual, which the checks made in the middle of a slide rely on.
        platform::Animation::setInstant(false);
        m_window = std::make_unique<platform::Window>();
        m_screen = new ViewController;
        m_window->setRootViewController(m_screen);
        m_window->makeKeyAndVisible();
        m_cancelEdits = 0;
    }
    void cleanup() { m_window.reset(); }

    void layoutOfThreeTitles() {
        SCNavTabBarController* tabs = container({"A", "B", "C"});
        SCNavTabBar* strip = tabs->navTabBar();
        QCOMPARE(tabs->parentViewController(), m_screen);
        QCOMPARE(tabs->titles(), (QStringList{"A", "B", "C"}));
        QCOMPARE(strip->geometry(), QRect(0, 0, 375, 44));
        QCOMPARE(strip->items().size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Three titles share the 375 width equally: 375 / 3 = 125, so they start at 0, 125 and
            // 250.
            QCOMPARE(strip->items().at(i)->geometry(), QRect(125 * i, 0, 125, 44));
        }
        QCOMPARE(strip->itemsWidth(), (QList<int>{125, 125, 125}));
        // The underline is 3 high and sits on the bottom edge of the strip: 44 - 3 = 41.
        QCOMPARE(strip->line()->geometry(), QRect(0, 41, 125, 3));
        QCOMPARE(titleColor(strip, 0), kPurple);
        QCOMPARE(titleColor(strip, 1), kGrey);
        QCOMPARE(tabs->mainView()->geometry(), QRect(0, 44, 375, 667 - 44));
        QCOMPARE(tabs->mainView()->pageCount(), 3);
        // Pages lie side by side, each one window width apart, so page 1 starts at 375 and page 2
        // at 750.
        QCOMPARE(tabs->mainView()->page(1)->geometry().topLeft(), QPoint(375, 0));
        QCOMPARE(tabs->childViewControllers().size(), 3);
        QCOMPARE(tabs->currentController(), 0);
        QVERIFY(!strip->arrowButton());
    }

    void titleTapPostsOnceAndMovesThePages() {
        SCNavTabBarController* tabs = container({"A", "B", "C"});
        SCNavTabBar* strip = tabs->navTabBar();
        QCOMPARE(checkedTitles(strip), QList<int>{0});
        QTest::mouseClick(strip->items().at(2), Qt::LeftButton);
        QCOMPARE(m_cancelEdits, 1);
        QCOMPARE(checkedTitles(strip), QList<int>{2});
        QCOMPARE(tabs->mainView()->contentOffset(), 750);  // no animation by default
        QCOMPARE(tabs->mainView()->currentPage(), 2);
        QCOMPARE(tabs->currentController(), 2);
        QCOMPARE(strip->currentItemIndex(), 2);
        QCOMPARE(titleColor(strip, 2), kPurple);
        QCOMPARE(titleColor(strip, 0), kGrey);
        // The underline slides over 0.2 s.
        Clock::advance(100);
        // Halfway through the slide the line must have left title 0 and not yet reached title 2 at
        // 250; a jump would fail here.
        QVERIFY(strip->line()->x() > 0 && strip->line()->x() < 250);
        // Brings the total to 220 ms, just past the end of the slide.
        Clock::advance(120);
        QCOMPARE(strip->line()->geometry(), QRect(250, 41, 125, 3));
        QCOMPARE(strip->rowOffset(), 0);  // titles sharing the width never scroll

        // A tap on the title already shown still ends editing, once.
        QTest::mouseClick(strip->items().at(2), Qt::LeftButton);
        QCOMPARE(m_cancelEdits, 2);
        QCOMPARE(checkedTitles(strip), QList<int>{2});
        QTest::mouseClick(strip->items().at(1), Qt::LeftButton);
        QCOMPARE(m_cancelEdits, 3);
        QCOMPARE(tabs->currentController(), 1);
        QCOMPARE(checkedTitles(strip), QList<int>{1});
        QCOMPARE(titleColor(strip, 2), kGrey);
        QCOMPARE(titleColor(strip, 1), kPurple);
    }

    void swipingMovesTheStripWithoutPosting() {
        SCNavTabBarController* tabs = container({"A", "B", "C"});
        SCNavTabBar* strip = tabs->navTabBar();
        platform::PagingScrollView* pagesView = tabs->mainView();
        swipe(pagesView, 300, 100);
        // The target page is known as soon as the finger lifts; the controller's index is checked
        // only after the glide.
        QCOMPARE(pagesView->currentPage(), 1);
        Clock::advance(300);  // the pages glide into place
        QCOMPARE(tabs->currentController(), 1);
        QCOMPARE(strip->currentItemIndex(), 1);
        QCOMPARE(checkedTitles(strip), QList<int>{1});  // a swipe turns it as a tap does
        // On to page 2 and back again, so the index is checked after movement in both directions.
        swipe(pagesView, 300, 100);
        Clock::advance(300);
        swipe(pagesView, 100, 300);
        Clock::advance(300);
        QCOMPARE(tabs->currentController(), 1);
        QCOMPARE(tabs->currentIndex(), 1);
        // The underline starts its own slide when the index turns, so it needs more time after the
        // pages have settled.
        Clock::advance(250);
        QCOMPARE(strip->line()->geometry(), QRect(125, 41, 125, 3));
        QCOMPARE(m_cancelEdits, 0);
        // An owner that moves the pages itself does not post either.
        pagesView->scrollToPage(2, false);
        QCOMPARE(tabs->currentController(), 2);
        QCOMPARE(m_cancelEdits, 0);
    }

    // The index is the whole pages scrolled past, worked out on every movement: it turns only
    // when a full page is reached going forward, and at once going back.
    void indexFollowsEveryMovement() {
        SCNavTabBarController* tabs = container({"A", "B", "C"});
        SCNavTabBar* strip = tabs->navTabBar();
        platform::PagingScrollView* pagesView = tabs->mainView();
        const int y = pagesView->height() / 2;

        // Pressing at x = 374 makes the offset 374 minus the finger's x: moving to 200 gives 174,
        // and moving to 0 gives 374.
        QTest::mousePress(pagesView, Qt::LeftButton, {}, QPoint(374, y));
        QTest::mouseMove(pagesView, QPoint(200, y));
        QCOMPARE(pagesView->contentOffset(), 174);
        QCOMPARE(tabs->currentIndex(), 0);
        QTest::mouseMove(pagesView, QPoint(0, y));
        QCOMPARE(pagesView->contentOffset(), 374);
        // One short of a full page: 374 / 375 rounds down to 0, so the index has not turned yet.
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(tabs->currentController(), 0);
        QTest::mouseMove(pagesView, QPoint(174, y));
        // The finger went back to 174, so the offset is 374 - 174 = 200, past the middle of the
        // page, and on release the view glides forward.
        QCOMPARE(pagesView->contentOffset(), 200);
        QTest::mouseRelease(pagesView, Qt::LeftButton, {}, QPoint(174, y));
        Clock::advance(150);  // gliding on towards page 1, not there yet
        QVERIFY(pagesView->contentOffset() < 375);
        QCOMPARE(tabs->currentIndex(), 0);
        // 350 ms after the release the glide is over, and reaching exactly 375 turns the index.
        Clock::advance(200);
        QCOMPARE(pagesView->contentOffset(), 375);
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(tabs->currentController(), 1);
        QCOMPARE(strip->currentItemIndex(), 1);

        // Back from page 1: below 375 it is page 0 while the finger still moves.
        QTest::mousePress(pagesView, Qt::LeftButton, {}, QPoint(100, y));
        QTest::mouseMove(pagesView, QPoint(112, y));
        // Dragging 12 to the right from page 1 gives 375 - 12 = 363, and 363 / 375 rounds down to
        // 0.
        QCOMPARE(pagesView->contentOffset(), 363);
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(tabs->currentController(), 0);
        QCOMPARE(titleColor(strip, 0), kPurple);
        QCOMPARE(titleColor(strip, 1), kGrey);
        // Too short a swipe: it springs back to page 1, and the index with it.
        QTest::mouseRelease(pagesView, Qt::LeftButton, {}, QPoint(112, y));
        Clock::advance(350);
        QCOMPARE(pagesView->contentOffset(), 375);
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(tabs->currentController(), 1);
        QCOMPARE(m_cancelEdits, 0);
    }

    void lineColourAndTitlesOfTheStrip() {
        auto* tabs = new SCNavTabBarController;
        tabs->setSubViewControllers(pages({"A", "B", "C"}));
        tabs->setNavTabBarLineColor(Qt::red);
        tabs->addParentController(m_screen);
        SCNavTabBar* strip = tabs->navTabBar();
        // The underline stays purple even though red was given to the controller before loading.
        QCOMPARE(lineColor(strip->line()), kPurple);
        strip->setBtnTitle(QStringLiteral("二"), 1);
        QCOMPARE(strip->items().at(1)->text(), QStringLiteral("二"));
        QCOMPARE(strip->items().at(0)->text(), QStringLiteral("A"));
        QCOMPARE(strip->items().at(1)->width(), 125);
        QCOMPARE(titleColor(strip, 1), kGrey);
        // Nothing is compared afterwards; the check is that an index beyond the three titles is
        // tolerated.
        strip->setBtnTitle(QStringLiteral("x"), 7);  // no such title: nothing
    }

    void pagesSetAfterLoadingAreIgnored() {
        auto* tabs = new SCNavTabBarController;
        tabs->addParentController(m_screen);
        // The screen already holds the controller here, so neither titles nor pages may appear.
        tabs->setSubViewControllers(pages({"A", "B"}));
        QVERIFY(tabs->navTabBar()->items().isEmpty());
        QCOMPARE(tabs->mainView()->pageCount(), 0);
    }

    void stripAloneCallsOnlyWhatItsOwnerHas() {
        // Declared before the strip, so it is destroyed after it and the strip never outlives this
        // delegate.
        TitleListener owner;
        SCNavTabBar strip(QRect(0, 0, 375, 44), true);
        strip.setItemTitles({"我的伙伴", "伙伴的伙伴", "全部", "邀请"});
        strip.setLineColor(kPurple);
        strip.setDelegate(&owner);
        // Titles, colour and delegate are all in place before this call, and the title buttons are
        // used only after it.
        strip.updateData();
        strip.show();
        // The arrow asks for the list; an owner without that operation is simply not asked.
        QTest::mouseClick(strip.arrowButton(), Qt::LeftButton);
        QVERIFY(strip.popItemMenu());
        QTest::mouseClick(strip.items().at(3), Qt::LeftButton);
        // Exactly one entry: the click on the arrow was not reported as a title tap.
        QCOMPARE(owner.taps, QList<int>{3});
        // With the arrow the visible row is 331 wide: the last title scrolls it by 44.
        strip.setCurrentItemIndex(3);
        Clock::advance(320);
        // Each title is 375 / 4 = 93 wide in whole pixels, so the row ends at 372 and must move
        // 372 - 331 = 41 to show the last title in full.
        QCOMPARE(strip.rowOffset(), 4 * 93 - 331);
        strip.setCurrentItemIndex(2);  // right edge 279 is in view
        Clock::advance(320);
        QCOMPARE(strip.rowOffset(), 0);
        strip.setCurrentItemIndex(9);  // out of range: no colour or line change
        QCOMPARE(titleColor(&strip, 2), kPurple);

        // An owner that is gone is not called.
        auto* gone = new TitleListener;
        // The deleted listener is still the one last set. No comparison follows: the test passes
        // if both clicks get through without using it.
        strip.setDelegate(gone);
        delete gone;
        QTest::mouseClick(strip.items().at(1), Qt::LeftButton);
        QTest::mouseClick(strip.arrowButton(), Qt::LeftButton);
    }

    void arrowOpensTheListOfAllTitles() {
        const QStringList titles{"全部", "信用贷", "抵押贷", "车贷", "房贷", "企业贷", "保险"};
        SCNavTabBarController* tabs = container(titles, true);
        SCNavTabBar* strip = tabs->navTabBar();
        // Whole-number division: 375 / 7 = 53. The width is shared out over the full strip, not
        // over the 331 left beside the arrow.
        QCOMPARE(strip->items().at(0)->width(), 375 / 7);
        QCOMPARE(strip->navgationTabBar()->width(), 375 - 44);
        QCOMPARE(strip->arrowButton()->geometry(), QRect(331, 0, 44, 44));

        QList<int> widths;
        for (const QString& title : titles) {
            // Measured with the list's own function, so the expected layout follows whatever font
            // is in use.
            widths.append(ui::SCPopView::buttonWidth(title));
        }
        // One row is 44 high, so two rows give 88, and the opened strip below is then 88 + 44 =
        // 132 high.
        const int listHeight = 44 * ui::SCPopView::rowCount(widths);
        QVERIFY(listHeight >= 88);  // seven titles do not fit one row

        QTest::mouseClick(strip->arrowButton(), Qt::LeftButton);
        // Lets the opening animation finish; the height, the arrow's angle and visibility are
        // compared only in their final state.
        Clock::advance(720);
        QCOMPARE(strip->height(), listHeight + 44);
        QVERIFY(!strip->navgationTabBar()->isVisible());
        QVERIFY(strip->popView() && strip->popView()->isVisible());
        QCOMPARE(strip->arrowAngle(), 180.0);
        QCOMPARE(strip->popView()->buttons().size(), 7);
        QCOMPARE(strip->popView()->buttons().at(0)->geometry(), QRect(0, 0, widths.at(0), 44));

        // Choosing from the list closes it and acts as a title tap.
        QTest::mouseClick(strip->popView()->buttons().at(4), Qt::LeftButton);
        // Still one in total, so opening the list posted nothing and the choice posted once.
        QCOMPARE(m_cancelEdits, 1);
        QCOMPARE(tabs->currentController(), 4);
        // Closing is animated as well, so the strip's height and the title row are checked only
        // after this.
        Clock::advance(520);
        QCOMPARE(strip->height(), 44);
        QVERIFY(!strip->popView()->isVisible());
        QVERIFY(strip->navgationTabBar()->isVisible());
        QCOMPARE(strip->arrowAngle(), 0.0);
    }
};

// The moc output is included below because a class with Q_OBJECT is defined in a source file
// rather than a header.
BROKER_TEST_MAIN(TestNavTabBar)
#include "tst_navtabbar.moc"
