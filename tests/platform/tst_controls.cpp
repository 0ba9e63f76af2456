/*
 * Exercises the platform controls through real Qt input events and checks what they report, store
 * and draw. A typical test builds a control on the stack, attaches a QSignalSpy, clicks, types,
 * drags or calls a setter, then compares both the resulting state and the number of signals, so a
 * silent change and a spurious report both fail. Timed behaviour is driven by Clock::advance,
 * which lets intervals be checked to the millisecond without waiting. Appearance is checked by
 * grabbing widgets into images and sampling pixels or comparing them with a reference widget. The
 * application, its clipboard, the virtual clock and the Animation instant flag are shared by the
 * tests, so a test that switches the flag puts it back through a scope guard.
 */
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "platform/Animation.h"
#include "platform/Carousel.h"
#include "platform/Clock.h"
#include "platform/DatePicker.h"
#include "platform/GradientView.h"
#include "platform/GuidePages.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/PageControl.h"
#include "platform/PagingScrollView.h"
#include "platform/PickerWheel.h"
#include "platform/PlainLabel.h"
#include "platform/RoundImageView.h"
#include "platform/SegmentedControl.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "support/Drawn.h"
#include "support/Gestures.h"
#include "support/TestEnvironment.h"

using namespace platform;
using testsupport::swipe;

namespace {

// With no time given this is midnight, and the result is in local time, QDateTime's default. Both
// sides of a comparison are built here, so they share one time spec.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

// Pages the carousel tests can tell apart.
QList<QWidget*> pages(int count) {
    // The pages are made without a parent; the tests hand the list straight to a setPages call.
    // Each one shows its index as text and carries it in its object name.
    QList<QWidget*> list;
    for (int i = 0; i < count; ++i) {
        auto* page = new PlainLabel(QString::number(i));
        page->setObjectName(QStringLiteral("page%1").arg(i));
        list.append(page);
    }
    return list;
}

// The widgets painted while it lives, by object name, in paint order.
class PaintLog : public QObject {
public:
    // A filter on the application object sees the events of every widget in the GUI thread, so
    // nothing has to be registered widget by widget. QObject removes the filter when the log is
    // destroyed, which is why tests keep it in a narrow block.
    PaintLog() { qApp->installEventFilter(this); }
    QStringList painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // Filters run before the receiver, so a name is noted as the paint is about to happen.
            // One widget painted three times gives three entries.
            painted << watched->objectName();
        }
        // Returning false lets the event go on to its widget; true would swallow the paint and
        // change what the test is measuring.
        return false;
    }
};

QWidget* solidPage(const QColor& colour) {
    auto* page = new QWidget;
    page->setObjectName(colour.name());
    // A plain child QWidget does not fill its background from the palette by itself. Without this
    // the page would be transparent and the pixel checks would see whatever lies behind it.
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, colour);
    page->setPalette(palette);
    return page;
}

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. QCOMPARE and QVERIFY return from the
// slot on failure, so cleanup must sit in destructors or scope guards.
class TestControls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // --- segmented control ---
    void segmentedSelectsByClicking() {
        SegmentedControl control(
            {QStringLiteral("全部"), QStringLiteral("进行中"), QStringLiteral("已完成")});
        control.show();
        QSignalSpy changed(&control, &SegmentedControl::valueChanged);
        QCOMPARE(control.selectedSegmentIndex(), SegmentedControl::NoSegment);

        QTest::mouseClick(control.segmentButton(1), Qt::LeftButton);
        QCOMPARE(control.selectedSegmentIndex(), 1);
        QCOMPARE(changed.count(), 1);
        // takeFirst also empties the spy, so the counts below start from zero: 0 after the
        // repeated click, then 1 after the click on another segment.
        QCOMPARE(changed.takeFirst().first().toInt(), 1);
        QVERIFY(control.segmentButton(1)->isChecked());
        QVERIFY(!control.segmentButton(0)->isChecked());

        // Tapping the selected segment again neither deselects it nor reports a change.
        QTest::mouseClick(control.segmentButton(1), Qt::LeftButton);
        QCOMPARE(control.selectedSegmentIndex(), 1);
        QVERIFY(control.segmentButton(1)->isChecked());
        QCOMPARE(changed.count(), 0);

        QTest::mouseClick(control.segmentButton(2), Qt::LeftButton);
        QCOMPARE(control.selectedSegmentIndex(), 2);
        QCOMPARE(changed.count(), 1);
        QVERIFY(!control.segmentButton(1)->isChecked());
    }

    // Selection from code is silent: the spy lives through all the calls below and still counts 0
    // at the end. An index with no segment, such as 5 with two titles, clears the selection
    // instead of being clamped to the last one.
    void segmentedSelectionInCode() {
        SegmentedControl control({QStringLiteral("A"), QStringLiteral("B")});
        QSignalSpy changed(&control, &SegmentedControl::valueChanged);
        control.setSelectedSegmentIndex(1);
        QCOMPARE(control.selectedSegmentIndex(), 1);
        control.setSelectedSegmentIndex(5);
        QCOMPARE(control.selectedSegmentIndex(), SegmentedControl::NoSegment);
        control.setSelectedSegmentIndex(0);
        // Index 0 exists among the new titles too, yet the selection is dropped: replacing the
        // titles resets it whatever the new count is.
        control.setTitles({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
        QCOMPARE(control.selectedSegmentIndex(), SegmentedControl::NoSegment);
        QCOMPARE(control.numberOfSegments(), 3);
        QCOMPARE(control.titleForSegmentAtIndex(2), QStringLiteral("Z"));
        QCOMPARE(control.titleForSegmentAtIndex(3), QString());
        QCOMPARE(control.segmentButton(2)->accessibleName(), QStringLiteral("Z"));
        QCOMPARE(changed.count(), 0);
    }

    // --- carousel and paging ---
    void carouselTurnsOnVirtualTime() {
        Carousel carousel;
        carousel.resize(375, 150);
        carousel.setAutoScrollInterval(3000);
        carousel.setPages(pages(3));
        carousel.show();
        QSignalSpy changed(&carousel, &Carousel::currentIndexChanged);

        // 2999 ms and then 1 ms pin the turn to the exact end of the 3000 ms interval; one larger
        // step would also pass with a turn that came early.
        Clock::advance(2999);
        QCOMPARE(carousel.currentIndex(), 0);
        Clock::advance(1);
        QCOMPARE(carousel.currentIndex(), 1);
        QCOMPARE(carousel.pageControl()->currentPage(), 1);
        Clock::advance(3000);
        QCOMPARE(carousel.currentIndex(), 2);
        Clock::advance(3000);  // wraps around
        QCOMPARE(carousel.currentIndex(), 0);
        QCOMPARE(carousel.pageControl()->currentPage(), 0);
        // Three reports: 0 to 1, 1 to 2, and the wrap from 2 to 0, which counts as a change like
        // the others.
        QCOMPARE(changed.count(), 3);

        carousel.pause();
        QVERIFY(!carousel.isTurning());
        // Ten intervals pass while paused. They are not made up for later: after resume one full
        // interval gives one turn, to page 1.
        Clock::advance(30000);
        QCOMPARE(carousel.currentIndex(), 0);
        carousel.resume();
        Clock::advance(3000);
        QCOMPARE(carousel.currentIndex(), 1);
    }

    void carouselWithOnePageStandsStill() {
        Carousel carousel;
        carousel.resize(375, 150);
        // No interval is set here, so the carousel runs on its default. With a single page there
        // is nothing to turn to and it must not start.
        carousel.setPages(pages(1));
        QVERIFY(!carousel.isTurning());
        Clock::advance(60000);
        QCOMPARE(carousel.currentIndex(), 0);
        carousel.setPages(pages(2));  // more pages start it
        QVERIFY(carousel.isTurning());
        // An empty list takes away the current page as well as the turning, and the time that
        // passes afterwards must not touch a page that is gone.
        carousel.setPages({});
        QVERIFY(!carousel.isTurning());
        Clock::advance(60000);
        QCOMPARE(carousel.pageCount(), 0);
    }

    // An interval of 0 means the pages never turn by themselves; a later interval starts them.
    void carouselWithoutIntervalStandsStill() {
        Carousel carousel;
        carousel.resize(375, 150);
        carousel.setAutoScrollInterval(0);
        carousel.setPages(pages(3));
        QVERIFY(!carousel.isTurning());
        Clock::advance(60000);
        QCOMPARE(carousel.currentIndex(), 0);
        // resume cannot start a carousel whose interval is 0; the interval decides first, and only
        // a positive one set below gets it turning.
        carousel.resume();
        QVERIFY(!carousel.isTurning());
        carousel.setAutoScrollInterval(2000);
        QVERIFY(carousel.isTurning());
        Clock::advance(2000);
        QCOMPARE(carousel.currentIndex(), 1);
    }

    void carouselSwipeAndTap() {
        Carousel carousel;
        carousel.resize(375, 150);
        carousel.setAutoScrollInterval(3000);
        carousel.setPages(pages(3));
        carousel.show();
        QSignalSpy tapped(&carousel, &Carousel::tapped);

        // Two thirds of the interval are used up before the swipe. If the old countdown went on,
        // it would fire 1000 ms later, which is the moment checked below.
        Clock::advance(2000);
        swipe(carousel.scrollView(), 300, 100);  // a swipe to the left turns forward
        QCOMPARE(carousel.currentIndex(), 1);
        // The swipe is made of a press and a release too, so this makes sure that a drag is not
        // also reported as a tap.
        QCOMPARE(tapped.count(), 0);
        // The swipe starts the interval again: no turn 1 s later, one after the full interval.
        Clock::advance(1000);
        QCOMPARE(carousel.currentIndex(), 1);
        Clock::advance(2000);
        QCOMPARE(carousel.currentIndex(), 2);

        swipe(carousel.scrollView(), 100, 150);  // too short: springs back
        QCOMPARE(carousel.currentIndex(), 2);
        // This drag covers 200 of 375 pixels and turns a page back, from 2 to 1; the 50 pixels of
        // the one before it were not enough.
        swipe(carousel.scrollView(), 100, 300);
        QCOMPARE(carousel.currentIndex(), 1);

        // The click goes to the page widget itself, in the page's own coordinates, and still has
        // to reach the carousel as a tap carrying the page's index.
        QTest::mouseClick(carousel.scrollView()->page(1), Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(tapped.count(), 1);
        QCOMPARE(tapped.first().first().toInt(), 1);
    }

    // While the pages glide by themselves the carousel draws the frames in one view: a frame
    // is one paint, and looks as the pages, the lit dot and a button laid over the banner do;
    // the button stays live, a press reaches the page beneath and stops the glide, and at rest
    // the pages draw and take taps themselves again.
    void carouselDrawsItsGlide() {
        // The current setting is captured when the guard is made, so the guard must come before
        // the switch below. It runs on an early return from a failed check as well, and later
        // tests keep the mode they expect.
        const auto restore =
            qScopeGuard([instant = Animation::isInstant()] { Animation::setInstant(instant); });
        Animation::setInstant(false);
        QWidget screen;
        screen.resize(375, 300);
        auto* carousel = new Carousel(&screen);
        carousel->setGeometry(0, 0, 375, 150);
        carousel->setPages({solidPage(Qt::red), solidPage(Qt::green), solidPage(Qt::blue)});
        auto* city = new QPushButton(QStringLiteral("城市"), &screen);
        city->setObjectName(QStringLiteral("city"));
        city->setAccessibleName(QStringLiteral("选择城市"));
        city->setStyleSheet(QStringLiteral("QPushButton { background: magenta; border: none; }"));
        city->setGeometry(15, 12, 100, 44);
        // The button is a sibling of the carousel, not its child. Registering it as an overlay is
        // what lets the carousel include it in the frames it draws while gliding.
        carousel->addOverlay(city);
        screen.show();
        // The paints caused by showing the window are handled here, before the log is opened, so
        // they cannot be counted among the frames of the glide.
        QCoreApplication::processEvents();
        QSignalSpy clicked(city, &QPushButton::clicked);
        QSignalSpy tapped(carousel, &Carousel::tapped);
        const auto click = [&](QPoint at) {
            // The click is sent to the window, not to a widget, so Qt's own hit testing picks the
            // receiver. That is the point of these checks: which widget gets the press while the
            // frames are drawn in one view.
            QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {}, at);
        };

        // The start time is kept so that the second glide further down can be reached by absolute
        // time, however much time the checks in between use.
        const qint64 shown = Clock::nowMs();
        // The first turn starts when the interval ends; 64 ms more puts the clock inside its
        // glide.
        Clock::advance(Carousel::DefaultIntervalMs + 64);
        QVERIFY(carousel->isDrawingSlide());
        {
            PaintLog log;
            const quint64 frames = Animation::framesRun();
            Clock::advance(48);
            // One paint per animation frame run in these 48 ms. A second widget repainting along
            // with the slide view would make the list longer than the frame count.
            QCOMPARE(log.painted.size(), int(Animation::framesRun() - frames));
            // The set drops the repeats and leaves the names alone: pages, dots and button must
            // not have painted, only the view that draws for all of them.
            QCOMPARE(QSet<QString>(log.painted.cbegin(), log.painted.cend()),
                     QSet<QString>{QStringLiteral("slideView")});
        }
        const int offset = carousel->scrollView()->contentOffset();
        // The samples below need a strip of both pages in sight. An offset outside this range
        // would mean that the glide has hardly begun or is nearly over.
        QVERIFY2(offset > 40 && offset < 300, qPrintable(QString::number(offset)));
        const QImage frame = screen.grab().toImage();
        // At offset o the first page covers x from 0 to 375 - o and the second the rest, and each
        // sample is the middle of its strip. With o = 100, red is read at 137 and green at 325.
        // The height of 100 is clear of the button, which ends at 56.
        QCOMPARE(frame.pixelColor((375 - offset) / 2, 100), QColor(Qt::red));
        QCOMPARE(frame.pixelColor(375 - offset / 2, 100), QColor(Qt::green));
        // The middle of the button: 15 + 100 / 2 across and 12 + 44 / 2 down. It stays in place
        // while the pages move beneath it.
        QCOMPARE(frame.pixelColor(65, 34), QColor(Qt::magenta));
        // Of three centred dots the second lies at half the width, 375 / 2. It is lit during the
        // glide already, before its page has arrived.
        QCOMPARE(frame.pixelColor(187, 131), QColor(Qt::white));  // the second dot

        click(QPoint(65, 34));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(tapped.count(), 0);
        // After the click the button has its updates on again. In a glide nobody has touched they
        // are off, as the check before the press further down shows.
        QVERIFY(city->updatesEnabled());
        QCOMPARE(city->accessibleName(), QStringLiteral("选择城市"));

        Clock::advance(1000);
        QVERIFY(!carousel->isDrawingSlide());
        // The glide has ended exactly one page width on, and the same click position now belongs
        // to the green page, which reports index 1.
        QCOMPARE(carousel->scrollView()->contentOffset(), 375);
        QCOMPARE(screen.grab().toImage().pixelColor(200, 100), QColor(Qt::green));
        click(QPoint(200, 100));
        QCOMPARE(tapped.count(), 1);
        QCOMPARE(tapped.takeFirst().first().toInt(), 1);

        // A press during the next glide lands on the page and stops it where it is.
        Clock::advance(shown + 2 * Carousel::DefaultIntervalMs + 64 - Clock::nowMs());
        QVERIFY(carousel->isDrawingSlide());
        QVERIFY(!city->updatesEnabled());
        QTest::mousePress(screen.windowHandle(), Qt::LeftButton, {}, QPoint(200, 100));
        QVERIFY(!carousel->isDrawingSlide());
        QVERIFY(city->updatesEnabled());
        QTest::mouseRelease(screen.windowHandle(), Qt::LeftButton, {}, QPoint(200, 100));
        QCOMPARE(tapped.count(), 1);
        // The tap reports 2, the page being turned to, although its glide had only begun: the
        // current index changes at the start of a turn.
        QCOMPARE(tapped.first().first().toInt(), 2);
    }

    void pagingScrollViewPages() {
        PagingScrollView view;
        view.resize(375, 200);
        view.setPages(pages(4));
        view.show();
        QSignalSpy changed(&view, &PagingScrollView::currentPageChanged);
        // Pages lie side by side, each as wide as the view, so page 2 starts at 2 * 375 = 750.
        QCOMPARE(view.page(2)->geometry(), QRect(750, 0, 375, 200));

        view.scrollToPage(2, false);
        QCOMPARE(view.currentPage(), 2);
        QCOMPARE(view.contentOffset(), 750);
        view.scrollToPage(9, false);  // clamped to the last page
        QCOMPARE(view.currentPage(), 3);
        // Animated: the page counts at once, the picture follows.
        view.scrollToPage(0, true);
        QCOMPARE(view.currentPage(), 0);
        // Reports for 0 to 2, 2 to 3 and 3 to 0. The clamped request for page 9 counts because it
        // did move the view, and the animated one is counted without any time passing.
        QCOMPARE(changed.count(), 3);

        view.resize(320, 200);  // a narrower screen keeps the page
        QCOMPARE(view.contentOffset(), 0);
        // After the resize a page is 320 wide, so page 1 starts at 320; an offset still worked out
        // from the old width would give 375.
        view.scrollToPage(1, false);
        QCOMPARE(view.contentOffset(), 320);
        QCOMPARE(view.page(1)->width(), 320);
    }

    // Guide pages laid over a screen leave it in sight where they draw nothing, on every page
    // and while they turn.
    void guidePagesShowTheScreenBeneath() {
        // The turn must take time here, or there would be no moment halfway through it to look at.
        Animation::setInstant(false);
        auto restore = qScopeGuard([] { Animation::setInstant(true); });
        QWidget screen;
        screen.resize(375, 300);
        auto* ground = new GradientView(&screen);  // drawn by the screen, not its palette
        const QColor teal(0x33, 0x99, 0x88);
        // Two equal colours make a flat fill, so the expected colour does not depend on where the
        // sample is taken.
        ground->setColors({teal, teal});
        ground->setGeometry(screen.rect());
        screen.show();
        auto* guide = new GuidePages;
        guide->setGeometry(0, 0, 375, 300);
        guide->setPages(pages(3));  // a number at the left of each, nothing else
        guide->showInView(&screen);
        // The guide has an entrance of its own; the first sample is taken once that is over, so it
        // shows the guide at rest.
        Clock::advance(GuidePages::kEntranceMs);
        // Draws the guide afresh on each call, so the same check serves before, during and after
        // the turn. The point at 200, 100 is clear of the page's number on the left.
        const auto beneath = [&] {
            return testsupport::drawn::picture(guide).pixelColor(200, 100);
        };
        QVERIFY2(testsupport::drawn::near(beneath(), teal, 10), qPrintable(beneath().name()));
        guide->scrollView()->scrollToPage(1, true);
        Clock::advance(100);
        // Makes sure that the next sample is really taken during the turn; with the turn already
        // finished it would only repeat the check at rest.
        QVERIFY(guide->scrollView()->isAnimating());
        QVERIFY2(testsupport::drawn::near(beneath(), teal, 10), qPrintable(beneath().name()));
        Clock::advance(300);
        QCOMPARE(guide->currentPage(), 1);
        QVERIFY2(testsupport::drawn::near(beneath(), teal, 10), qPrintable(beneath().name()));
    }

    // Pulled past an edge, a bouncing view follows at half pace and springs back; every
    // release ends with one settling, on the page it rests on. Without bouncing it stops there.
    void pagingScrollViewBouncesAndSettles_data() {
        QTest::addColumn<bool>("bounces");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("pulledTo");  // offset before the release
        QTest::addColumn<int>("page");
        // Dragging right by 120 would take the offset to -120; at half pace beyond the edge it is
        // -60. Without bouncing it stays at 0.
        QTest::newRow("past the first page") << true << 120 << -60 << 0;
        QTest::newRow("held at the edge") << false << 120 << 0 << 0;
        // Inside the content the view follows the finger one to one, so 200 to the left gives
        // offset 200. That is more than half of 375, and the release goes on to page 1.
        QTest::newRow("to the next page") << true << -200 << 200 << 1;
    }
    void pagingScrollViewBouncesAndSettles() {
        QFETCH(bool, bounces);
        QFETCH(int, dx);
        QFETCH(int, pulledTo);
        QFETCH(int, page);
        PagingScrollView view;
        view.resize(375, 200);
        view.setPages(pages(2));
        view.setBounces(bounces);
        view.show();
        QSignalSpy settled(&view, &PagingScrollView::didEndDecelerating);
        const QPoint from(187, 100);
        testsupport::sendMouse(&view, QEvent::MouseButtonPress, from);
        for (int step = 1; step <= 4; ++step) {
            // The drag goes in quarters, for 120 at 30, 60, 90 and 120. The last move already
            // reaches the full distance, so the offset can be checked before the release, which
            // adds no travel.
            testsupport::sendMouse(&view, QEvent::MouseMove, from + QPoint(dx * step / 4, 0));
        }
        QVERIFY(view.isDragging());
        QCOMPARE(view.contentOffset(), pulledTo);
        testsupport::sendMouse(&view, QEvent::MouseButtonRelease, from + QPoint(dx, 0));
        QVERIFY(!view.isDragging());
        Clock::advance(1000);
        // The clock finishes the spring in virtual time, and QTRY_COMPARE also runs the event loop
        // in case the signal is delivered from there. A view held at the edge has nowhere to move
        // and must still report one settling.
        QTRY_COMPARE(settled.count(), 1);
        QCOMPARE(view.currentPage(), page);
        QCOMPARE(view.contentOffset(), page * 375);
    }

    // A swipe that turns the page takes a focus left in the page turned away to the page
    // turned to: keys never reach a field no one sees.
    void aTurnTakesTheFocusAlong() {
        QWidget window;
        window.resize(375, 200);
        auto* view = new PagingScrollView(&window);
        view->resize(375, 200);
        QList<QWidget*> list = pages(2);
        // The field is a child of page 0, so turning to page 1 takes it out of sight while it
        // still holds the focus.
        auto* field = new TextField(list.first());
        view->setPages(list);
        window.show();
        // A widget has the keyboard focus only in the active window, so without this hasFocus
        // would be false whatever setFocus did.
        QApplication::setActiveWindow(&window);
        field->setFocus();
        QVERIFY(field->hasFocus());
        const QPoint from(300, 100);
        testsupport::sendMouse(view, QEvent::MouseButtonPress, from);
        for (int step = 1; step <= 4; ++step) {
            testsupport::sendMouse(view, QEvent::MouseMove, from - QPoint(50 * step, 0));
        }
        testsupport::sendMouse(view, QEvent::MouseButtonRelease, from - QPoint(200, 0));
        QCOMPARE(view->currentPage(), 1);
        // The focus goes to the page widget itself. It is read from the window, which remembers
        // its focus widget even when it is not active.
        QCOMPARE(window.focusWidget(), view->page(1));
    }

    // The flat look: titles, the selected title's colour and the indicator's opacity.
    void segmentedAppearance() {
        SegmentedControl control({QStringLiteral("全部"), QStringLiteral("热门")});
        // The third colour is the selected title's, as the getter below confirms; the order
        // matters because the values are passed without names.
        control.setAppearance(
            {QColor(0x5F, 0x0C, 0xB1), Qt::white, QColor(0x7B, 0x1A, 0xD9), Qt::white, QFont()});
        control.setSelectedSegmentIndex(0);
        QVERIFY(control.hasAppearance());
        QCOMPARE(control.selectedTitleColor(), QColor(0x7B, 0x1A, 0xD9));
        // The search is case sensitive and the style sheet holds colours in lower case. Segment 0
        // is selected and has the selected colour, segment 1 the ordinary white.
        QVERIFY(control.segmentButton(0)->styleSheet().contains(QStringLiteral("#7b1ad9")));
        QVERIFY(control.segmentButton(1)->styleSheet().contains(QStringLiteral("#ffffff")));
        control.setIndicatorAlpha(0.5);
        control.setSelectedTitleColor(Qt::white);
        QCOMPARE(control.indicatorAlpha(), 0.5);
        // The opacity is found as the last part of a colour, just before the closing bracket. The
        // old title colour must be gone too, so both setters have to rebuild the style sheet.
        QVERIFY(control.segmentButton(0)->styleSheet().contains(QStringLiteral("0.5)")));
        QVERIFY(!control.segmentButton(0)->styleSheet().contains(QStringLiteral("#7b1ad9")));
        // Opacity is kept within 0 to 1; a value of 3 is cut to 1 and not refused.
        control.setIndicatorAlpha(3);
        QCOMPARE(control.indicatorAlpha(), 1.0);
    }

    void pageControlTaps() {
        PageControl dots;
        dots.resize(200, 37);
        dots.setNumberOfPages(3);
        QSignalSpy changed(&dots, &PageControl::valueChanged);
        // A tap moves one page towards the side it falls on and does not jump to a dot: at x = 190
        // of 200 the first tap gives page 1, not 2.
        QTest::mouseClick(&dots, Qt::LeftButton, {}, QPoint(190, 18));
        QCOMPARE(dots.currentPage(), 1);
        QTest::mouseClick(&dots, Qt::LeftButton, {}, QPoint(190, 18));
        QTest::mouseClick(&dots, Qt::LeftButton, {}, QPoint(190, 18));  // already last
        QCOMPARE(dots.currentPage(), 2);
        QTest::mouseClick(&dots, Qt::LeftButton, {}, QPoint(5, 18));
        QCOMPARE(dots.currentPage(), 1);
        // Reports for 0 to 1, 1 to 2 and 2 to 1. The tap on the last page changes nothing and says
        // nothing.
        QCOMPARE(changed.count(), 3);
        // With one page left, the current page 1 no longer exists and is pulled back to 0.
        dots.setNumberOfPages(1);
        QCOMPARE(dots.currentPage(), 0);
    }

    // --- picker wheel ---
    void pickerWheelColumns() {
        PickerWheel wheel;
        // The third column is empty on purpose: it counts as a component, but has no rows and -1
        // as its selected row. Asking about component 7, which does not exist, gives 0 rows in the
        // same quiet way.
        wheel.setComponents({{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                             {QStringLiteral("万"), QStringLiteral("十万")},
                             {}});
        wheel.show();
        QCOMPARE(wheel.numberOfComponents(), 3);
        QCOMPARE(wheel.numberOfRowsInComponent(0), 3);
        QCOMPARE(wheel.numberOfRowsInComponent(1), 2);
        QCOMPARE(wheel.numberOfRowsInComponent(2), 0);
        QCOMPARE(wheel.numberOfRowsInComponent(7), 0);
        QCOMPARE(wheel.titleForRow(1, 1), QStringLiteral("十万"));
        QCOMPARE(wheel.titleForRow(5, 1), QString());
        QCOMPARE(wheel.selectedRowInComponent(0), 0);
        QCOMPARE(wheel.selectedRowInComponent(2), -1);

        QSignalSpy selected(&wheel, &PickerWheel::didSelectRow);
        QListWidget* second = wheel.componentView(1);
        QVERIFY(second);
        QCOMPARE(second->objectName(), QStringLiteral("component1"));
        // Item views take mouse events in their viewport, and visualItemRect is in viewport
        // coordinates, so the two belong together. The wheel must be shown first for the rows to
        // have a place.
        QTest::mouseClick(second->viewport(), Qt::LeftButton, {},
                          second->visualItemRect(second->item(1)).center());
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().at(0).toInt(), 1);  // row
        QCOMPARE(selected.first().at(1).toInt(), 1);  // component
        QCOMPARE(wheel.selectedRowInComponent(1), 1);
        QCOMPARE(wheel.selectedRowInComponent(0), 0);  // the other wheel is untouched

        // Moving with the keyboard counts as the user's choice, like the click, and is reported.
        QTest::keyClick(wheel.componentView(0), Qt::Key_Down);
        QCOMPARE(wheel.selectedRowInComponent(0), 1);
        QCOMPARE(selected.count(), 2);

        // Selecting in code reports nothing; rows that do not exist are ignored.
        wheel.selectRow(2, 0);
        wheel.selectRow(9, 0);
        wheel.selectRow(0, 9);
        QCOMPARE(wheel.selectedRowInComponent(0), 2);
        QCOMPARE(selected.count(), 2);

        // New components replace the old ones and their selection: row 2 of the first column is
        // forgotten, and the view of the second is no longer to be had.
        wheel.setComponents({{QStringLiteral("男"), QStringLiteral("女")}});
        QCOMPARE(wheel.numberOfComponents(), 1);
        QCOMPARE(wheel.componentView(1), nullptr);
        QCOMPARE(wheel.selectedRowInComponent(0), 0);
    }

    // Rows as views: each row has its view at the given height; the row in the middle hears
    // it comes and leaves, also when selected in code; a turn that comes to rest selects the
    // row under the middle and says so.
    void pickerWheelRowViews() {
        PickerWheel wheel;
        wheel.resize(375, PickerWheel::DefaultHeight);
        const QStringList rows{"a", "b", "c", "d", "e", "f", "g", "h"};
        wheel.setComponents({rows});
        // The spies are attached before the row views exist, so that the very first row to reach
        // the middle is counted too.
        QSignalSpy came(&wheel, &PickerWheel::rowDidComeToMiddle);
        QSignalSpy left(&wheel, &PickerWheel::rowDidLeaveMiddle);
        QSignalSpy rested(&wheel, &PickerWheel::didEndDragAtRow);
        QSignalSpy selected(&wheel, &PickerWheel::didSelectRow);
        // The wheel gets a function and not a list of widgets, so it can make views again whenever
        // rows are replaced. The function is given the row number alone and looks the text up
        // itself.
        wheel.setRowViews(0, 50, [&rows](int row) {
            auto* view = new QLabel(rows.value(row));
            view->setObjectName(QStringLiteral("rowView"));
            return view;
        });
        wheel.show();
        for (int r = 0; r < rows.size(); ++r) {
            auto* view = qobject_cast<QLabel*>(wheel.viewForRow(r, 0));
            QVERIFY(view);
            QCOMPARE(view->text(), rows.at(r));
            QCOMPARE(
                wheel.componentView(0)->visualItemRect(wheel.componentView(0)->item(r)).height(),
                50);
        }
        QCOMPARE(wheel.titleForRow(3, 0), QStringLiteral("d"));
        QCOMPARE(wheel.rowsInComponent(0), rows);
        // Under the views the list draws no text of its own.
        QCOMPARE(wheel.componentView(0)->item(3)->text(), QString());
        QCOMPARE(wheel.middleRow(0), 0);
        QCOMPARE(came.count(), 1);
        QCOMPARE(came.last().at(0).toInt(), 0);

        // Choosing in code moves the middle, so row 0 hears that it leaves and row 2 that it
        // comes, but the user has chosen nothing and didSelectRow stays silent.
        wheel.selectRow(2, 0);
        QCOMPARE(wheel.middleRow(0), 2);
        QCOMPARE(left.last().at(0).toInt(), 0);
        QCOMPARE(came.last().at(0).toInt(), 2);
        QCOMPARE(selected.count(), 0);  // in code

        // Scrolling in code waits for nothing.
        QListWidget* list0 = wheel.componentView(0);
        // setValue only changes the scroll bar's value. The wheel does not take this for a turn,
        // so no rest is reported even after the full waiting time.
        list0->verticalScrollBar()->setValue(list0->verticalScrollBar()->value() + 30);
        Clock::advance(PickerWheel::RestMs);
        QCOMPARE(rested.count(), 0);
        // Brings row 2 back to the middle after the 30 pixels above, so that the turn below starts
        // from a whole row.
        wheel.selectRow(2, 0);
        // A turn: the list moves, nothing is chosen until it rests.
        QListWidget* list = wheel.componentView(0);
        // Unlike setValue, setSliderPosition goes through the scroll bar's action signal, as
        // scrolling by hand does, and that makes it a turn. 100 pixels are two rows of 50, from
        // row 2 to row 4.
        list->verticalScrollBar()->setSliderPosition(list->verticalScrollBar()->value() + 100);
        Clock::advance(PickerWheel::RestMs - 1);
        QCOMPARE(rested.count(), 0);
        Clock::advance(1);
        QCOMPARE(rested.count(), 1);
        const int row = rested.last().at(0).toInt();
        QCOMPARE(row, 4);  // two rows of 50 further
        QCOMPARE(wheel.selectedRowInComponent(0), row);
        QCOMPARE(wheel.middleRow(0), row);
        QCOMPARE(came.last().at(0).toInt(), row);
        QCOMPARE(left.last().at(0).toInt(), 2);
        QCOMPARE(selected.count(), 1);
        // Turned past the end: the last row.
        list->verticalScrollBar()->setSliderPosition(list->verticalScrollBar()->maximum());
        Clock::advance(PickerWheel::RestMs);
        QCOMPARE(rested.count(), 2);
        // With 8 rows, 5, 6 and 7 are accepted: the check asks for a rest near the end, not for
        // one exact row.
        QVERIFY(rested.last().at(0).toInt() >= rows.size() - 3);

        // New rows are views too; the old middle row does not hear it leaves.
        const int leftBefore = int(left.count());
        wheel.reloadComponent(0, {"x", "y"});
        QVERIFY(qobject_cast<QLabel*>(wheel.viewForRow(1, 0)));
        QCOMPARE(left.count(), leftBefore);
        // The row chosen before, 5 or higher, is beyond the two new ones and is clamped to the
        // last, 1.
        QCOMPARE(wheel.middleRow(0), 1);
        // A text wheel has no views.
        PickerWheel plain;
        plain.setComponents({rows});
        QCOMPARE(plain.viewForRow(0, 0), nullptr);
    }

    void pickerWheelReload_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("newRows");
        QTest::addColumn<int>("expected");
        const QStringList four{"a", "b", "c", "d"};
        // What is kept is the position, not the text: row 2 was c and is y afterwards.
        QTest::newRow("kept") << four << 2 << QStringList{"w", "x", "y"} << 2;
        QTest::newRow("clamped to the new end") << four << 3 << QStringList{"x", "y"} << 1;
        QTest::newRow("emptied") << four << 1 << QStringList{} << -1;
        // An empty column has -1 selected, and the first rows it gets put the selection on 0, so a
        // column with rows is not left without a choice.
        QTest::newRow("filled from empty") << QStringList{} << -1 << QStringList{"x"} << 0;
    }
    void pickerWheelReload() {
        QFETCH(QStringList, rows);
        QFETCH(int, selected);
        QFETCH(QStringList, newRows);
        QFETCH(int, expected);
        PickerWheel wheel;
        // Column 0 is the bystander. Its rows and its selected row 1 must come through the reload
        // of column 1 untouched.
        wheel.setComponents({{QStringLiteral("A"), QStringLiteral("B")}, rows});
        wheel.selectRow(1, 0);
        // In the row that starts from empty this asks for row -1 of a column without rows, which
        // has to be ignored.
        wheel.selectRow(selected, 1);
        QSignalSpy selectedSpy(&wheel, &PickerWheel::didSelectRow);
        wheel.reloadComponent(1, newRows);
        QCOMPARE(wheel.rowsInComponent(1), newRows);
        QCOMPARE(wheel.selectedRowInComponent(1), expected);
        QCOMPARE(wheel.selectedRowInComponent(0), 1);
        // The extra brackets are needed because the preprocessor would take the comma inside the
        // braces for one between macro arguments.
        QCOMPARE(wheel.rowsInComponent(0), (QStringList{"A", "B"}));
        QCOMPARE(selectedSpy.count(), 0);
    }

    // --- date picker ---
    void datePickerColumnsAre24Hour() {
        DatePicker picker(DatePicker::Mode::DateAndTime);
        picker.setDate(at(2016, 5, 3, 14, 30));
        PickerWheel* wheel = picker.wheel();
        QCOMPARE(wheel->numberOfComponents(), 5);
        // Titles are looked up through the selected row and not by a fixed row number, because the
        // row of a year depends on where the column begins.
        QCOMPARE(wheel->titleForRow(wheel->selectedRowInComponent(0), 0), QStringLiteral("2016年"));
        QCOMPARE(wheel->titleForRow(wheel->selectedRowInComponent(1), 1), QStringLiteral("5月"));
        QCOMPARE(wheel->titleForRow(wheel->selectedRowInComponent(2), 2), QStringLiteral("3日"));
        QCOMPARE(wheel->titleForRow(wheel->selectedRowInComponent(3), 3), QStringLiteral("14"));
        QCOMPARE(wheel->titleForRow(wheel->selectedRowInComponent(4), 4), QStringLiteral("30"));
        QCOMPARE(wheel->numberOfRowsInComponent(3), 24);
        // The day column is as long as the month shown, 31 for May.
        QCOMPARE(wheel->numberOfRowsInComponent(2), 31);

        picker.setDatePickerMode(DatePicker::Mode::Date);
        // The change of mode rebuilds the columns in the same wheel object, so the pointer taken
        // above stays good.
        QCOMPARE(wheel->numberOfComponents(), 3);
        QCOMPARE(picker.date(), at(2016, 5, 3, 14, 30));  // the time is kept, not shown
    }

    void datePickerStartsAtClockNow() {
        DatePicker picker;
        QCOMPARE(picker.date().toMSecsSinceEpoch(), Clock::nowMs());
    }

    void datePickerUserTurns() {
        DatePicker picker(DatePicker::Mode::DateAndTime);
        picker.setDate(at(2016, 1, 31, 9, 5));
        QSignalSpy changed(&picker, &DatePicker::dateChanged);
        // One step in the month column would ask for 31 February. 2016 is a leap year, so the day
        // becomes 29 and the day column shrinks from 31 rows to 29.
        QTest::keyClick(picker.wheel()->componentView(1), Qt::Key_Down);  // January -> February
        QCOMPARE(picker.date(), at(2016, 2, 29, 9, 5));  // no 31 February: its last day
        QCOMPARE(picker.wheel()->numberOfRowsInComponent(2), 29);
        QTest::keyClick(picker.wheel()->componentView(3), Qt::Key_Down);  // 09 -> 10
        QCOMPARE(picker.date(), at(2016, 2, 29, 10, 5));
        // One report per turn, even though the first turn changed both the month and the day.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.last().first().toDateTime(), at(2016, 2, 29, 10, 5));
    }

    void datePickerMinimumClamps_data() {
        QTest::addColumn<QDateTime>("minimum");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime min = at(2016, 5, 3, 14, 30);
        QTest::newRow("earlier day") << min << at(2016, 5, 1, 10, 0) << min;
        QTest::newRow("earlier year") << min << at(1999, 12, 31, 23, 59) << min;
        // A single minute below the minimum, with the date and the hour equal, so the comparison
        // has to go down to the minutes.
        QTest::newRow("same day earlier hour") << min << at(2016, 5, 3, 14, 29) << min;
        QTest::newRow("on the minimum") << min << min << min;
        QTest::newRow("later") << min << at(2017, 1, 1, 8, 0) << at(2017, 1, 1, 8, 0);
        // An invalid QDateTime stands for no lower bound, and the date passes unchanged.
        QTest::newRow("no minimum") << QDateTime() << at(1999, 1, 1) << at(1999, 1, 1);
    }
    void datePickerMinimumClamps() {
        QFETCH(QDateTime, minimum);
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, expected);
        DatePicker picker(DatePicker::Mode::DateAndTime);
        picker.setMinimumDate(minimum);
        picker.setDate(date);
        QCOMPARE(picker.date(), expected);
        // The minimum set after the date moves it just the same.
        DatePicker later(DatePicker::Mode::DateAndTime);
        later.setDate(date);
        later.setMinimumDate(minimum);
        QCOMPARE(later.date(), expected);
    }

    void datePickerTurnedBelowMinimumReturns() {
        DatePicker picker(DatePicker::Mode::DateAndTime);
        picker.setMinimumDate(at(2016, 5, 3, 14, 30));
        picker.setDate(at(2016, 6, 3, 14, 30));
        PickerWheel* wheel = picker.wheel();
        // The year column begins with the minimum's year. The finer columns keep their earlier
        // entries, which is why a turn can still land below the minimum.
        QCOMPARE(wheel->titleForRow(0, 0), QStringLiteral("2016年"));  // no earlier years
        QSignalSpy changed(&picker, &DatePicker::dateChanged);
        // 3 May 14:30 is exactly the minimum, and the bound itself is allowed.
        QTest::keyClick(wheel->componentView(1), Qt::Key_Up);  // June -> May: allowed
        QCOMPARE(picker.date(), at(2016, 5, 3, 14, 30));
        QTest::keyClick(wheel->componentView(1), Qt::Key_Up);  // -> April: below the minimum
        QCOMPARE(picker.date(), at(2016, 5, 3, 14, 30));
        // Not only the date but the wheel goes back: the month column must stand on May again, or
        // it would show something other than the picker's value.
        QCOMPARE(wheel->titleForRow(wheel->selectedRowInComponent(1), 1), QStringLiteral("5月"));
        QTest::keyClick(wheel->componentView(3), Qt::Key_Up);  // 13:30 on the minimum's day
        QCOMPARE(picker.date(), at(2016, 5, 3, 14, 30));
        QCOMPARE(wheel->titleForRow(wheel->selectedRowInComponent(3), 3), QStringLiteral("14"));
        // Only the turn from June to May is reported. The two turns below the minimum end on the
        // date that was already there.
        QCOMPARE(changed.count(), 1);
    }

    // --- text field and accessory bar ---
    void textFieldPasteKeepsDigits() {
        TextField field;
        field.setKeyboardType(TextField::KeyboardType::Phone);
        field.setLengthLimit(11);
        // 13 characters, 11 of them digits. The hyphen and the space have to go before the limit
        // of 11 is applied, or the last two digits would be lost.
        QApplication::clipboard()->setText(QStringLiteral("138-0013 8000"));
        QTest::keySequence(&field, QKeySequence::Paste);
        QCOMPARE(field.text(), QStringLiteral("13800138000"));
        // A sign or a letter is not formatting: the paste is refused whole.
        field.clear();
        QSignalSpy refused(&field, &TextField::typingRefused);
        QApplication::clipboard()->setText(QStringLiteral("+86 138-0013-8000"));
        QTest::keySequence(&field, QKeySequence::Paste);
        QCOMPARE(field.text(), QString());
        // The refusal is signalled once for the whole paste, not once for each character that is
        // not allowed.
        QCOMPARE(refused.size(), 1);

        TextField plain;
        plain.setText(QStringLiteral("a1b2"));
        // The order is the point: the text is set while letters are still allowed, and the change
        // of keyboard cleans what is there, from a1b2 to 12.
        plain.setKeyboardType(TextField::KeyboardType::Number);  // existing text is cleaned
        QCOMPARE(plain.text(), QStringLiteral("12"));
        plain.setPlaceholder(QStringLiteral("请输入手机号"));
        QCOMPARE(plain.accessibleName(), QStringLiteral("请输入手机号"));
    }

    // The bar sits where the phone's keyboard would begin, the bottom of the window; a field
    // down there gets it right above instead, so the field being edited is never covered.
    void accessoryBarShowsAtTheBottomOfTheWindow() {
        QWidget window;
        window.resize(375, 667);
        auto* phoneNum = new TextField(&window);
        phoneNum->setGeometry(20, 300, 335, 40);
        auto* code = new TextField(&window);
        code->setGeometry(20, 20, 335, 40);
        // This field covers y from 630 to 660, and a bar 45 high at the bottom of the window
        // begins at 667 - 45 = 622, so the two would overlap. The other two fields are well above
        // that.
        auto* low = new TextField(&window);
        low->setGeometry(20, 630, 335, 30);
        auto* bar = new KeyboardAccessoryBar(&window);
        // One bar is shared by three fields, so it has to keep track of which of them it is
        // serving; currentField is checked after each change of focus.
        phoneNum->setInputAccessoryView(bar);
        code->setInputAccessoryView(bar);
        low->setInputAccessoryView(bar);
        QVERIFY(!bar->isVisible());
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::focusWidget()->clearFocus();  // activation focused the first field
        QVERIFY(!bar->isVisible());

        phoneNum->setFocus(Qt::MouseFocusReason);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->geometry(), QRect(0, 667 - 45, 375, 45));
        QCOMPARE(bar->currentField(), phoneNum);
        const QImage picture = bar->grab().toImage();  // the one-point line along the bottom
        // Row 44 is the last of the 45. It must differ from the plain area at row 20 in the same
        // column.
        QVERIFY(picture.pixel(5, 44) != picture.pixel(5, 20));

        code->setFocus(Qt::MouseFocusReason);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->geometry(), QRect(0, 667 - 45, 375, 45));
        QCOMPARE(bar->currentField(), code);

        // A field where the bar would be: the bar goes right above it.
        low->setFocus(Qt::MouseFocusReason);
        // The bar's lower edge meets the field's upper edge: 630 - 45 = 585.
        QCOMPARE(bar->geometry(), QRect(0, 630 - 45, 375, 45));
        QCOMPARE(bar->currentField(), low);
        // The window grows: the field is clear of the bottom again.
        window.resize(375, 736);
        // The bar follows the window's new size without any change of focus. It now begins at 691,
        // below the field's end at 660, so the usual place is free again.
        QCOMPARE(bar->geometry(), QRect(0, 736 - 45, 375, 45));

        code->setFocus(Qt::MouseFocusReason);
        QSignalSpy ended(code, &TextField::editingDidEnd);
        QToolButton* done = bar->doneButton();
        QCOMPARE(done->text(), QStringLiteral("完成"));
        QCOMPARE(done->font().pixelSize(), 18);
        QCOMPARE(done->font().weight(), QFont::Light);
        // The button ends editing by taking the focus away from the field, not by passing it to
        // another one. The bar hides and forgets its field, and the field reports one end of
        // editing.
        QTest::mouseClick(done, Qt::LeftButton);
        QVERIFY(!code->hasFocus());
        QVERIFY(!phoneNum->hasFocus());
        QVERIFY(!bar->isVisible());
        QCOMPARE(ended.count(), 1);
        QCOMPARE(bar->currentField(), nullptr);
    }

    void accessoryBarServesTextViewAndDiesWithOwner() {
        QWidget window;
        window.resize(375, 667);
        auto* owner = new QWidget(&window);
        owner->setGeometry(0, 0, 375, 667);
        auto* view = new TextView(owner);
        view->setGeometry(10, 400, 355, 100);
        // QPointer turns null when the object is deleted, which is how the test can tell at the
        // end that the bar is gone.
        QPointer<KeyboardAccessoryBar> bar = new KeyboardAccessoryBar(owner);
        bar->attach(view);
        window.show();
        QApplication::setActiveWindow(&window);
        view->setFocus(Qt::OtherFocusReason);
        QVERIFY(bar->isVisible());
        // The bar was made as a child of owner and has moved to the window by the time it shows.
        // Deleting owner therefore no longer deletes it as a child, and its end has to be arranged
        // separately.
        QCOMPARE(bar->parentWidget(), &window);  // over the whole window, not clipped
        QCOMPARE(bar->width(), 375);

        delete owner;  // the screen goes while its field edits
        // Objects handed to deleteLater are freed by a posted event. The test does not return to
        // the event loop, so these events are sent by hand before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(bar.isNull());
    }

    // --- labels and views ---
    void plainLabelShowsMarkupLiterally() {
        const QString markup = QStringLiteral("<b>x</b><img src=\"file:///etc/x.png\">");
        PlainLabel label(markup);
        // Two ordinary labels serve as references, one that draws the markup as text and one that
        // renders it. Equal font and size make the pictures comparable.
        QLabel literal;
        literal.setTextFormat(Qt::PlainText);
        literal.setText(markup);
        QLabel rich;
        rich.setTextFormat(Qt::RichText);
        rich.setText(markup);
        // The cast gives the list one element type; a PlainLabel pointer beside QLabel pointers
        // could not be deduced.
        for (QLabel* l : {static_cast<QLabel*>(&label), &literal, &rich}) {
            l->setFont(PlainLabel::fontNamed(QStringLiteral("Helvetica-light"), 14));
            l->resize(300, 30);
        }
        QCOMPARE(label.textFormat(), Qt::PlainText);
        QCOMPARE(label.grab().toImage(), literal.grab().toImage());
        // Guards the comparison above: if both references looked alike, matching the plain one
        // would prove nothing.
        QVERIFY(label.grab().toImage() != rich.grab().toImage());

        // Switching the format through the base class does not make it render markup.
        static_cast<QLabel&>(label).setTextFormat(Qt::RichText);
        QCOMPARE(label.grab().toImage(), literal.grab().toImage());
        QCOMPARE(label.textFormat(), Qt::PlainText);
        label.setTextFormat(Qt::AutoText);
        QCOMPARE(label.textFormat(), Qt::PlainText);
    }

    void plainLabelFontAndColour() {
        PlainLabel label;
        label.setFontNamed(QStringLiteral("Helvetica-light"), 18);
        // The number is read as red, green and blue: 0x7B, 0x1A and 0xD9.
        label.setTextColor(0x7B1AD9u);
        QCOMPARE(label.font().pixelSize(), 18);
        QCOMPARE(label.font().weight(), QFont::Light);
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0x7B, 0x1A, 0xD9));
        // The weight comes from the end of the font name: light, bold, or normal when there is no
        // such ending.
        QCOMPARE(PlainLabel::fontNamed(QStringLiteral("Helvetica-Bold"), 12).weight(), QFont::Bold);
        QCOMPARE(PlainLabel::fontNamed(QStringLiteral("Helvetica"), 12).weight(), QFont::Normal);
    }

    // A label cuts its tail, as the phone's labels do (unless told not to): it draws what fits
    // and "…"; a short text, and a label that does not cut, draw as before. The whole text
    // stays the label's text.
    void plainLabelCutsItsTail_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cut");
        QTest::newRow("fits") << QStringLiteral("明天见") << false;
        QTest::newRow("too long")
            << QStringLiteral("明天的活动你去吗？这是一条很长的消息，看看会不会被截断显示。")
            << true;
    }
    void plainLabelCutsItsTail() {
        QFETCH(QString, text);
        QFETCH(bool, cut);
        PlainLabel cutting(text);
        QVERIFY(cutting.elidesTail());
        PlainLabel plain(text);
        plain.setElidesTail(false);
        for (PlainLabel* l : {&cutting, &plain}) {
            l->setFontNamed(QStringLiteral("Helvetica-light"), 13);
            l->resize(200, 20);
        }
        QCOMPARE(cutting.text(), text);
        QCOMPARE(plain.shownText(), text);
        QCOMPARE(plain.showsWholeText(), !cut);
        // A label that cuts answers true even when its tail is gone. False is for a label whose
        // text runs past its edge with no "…" to say so, as the other one does here.
        QVERIFY(cutting.showsWholeText());
        if (!cut) {
            QCOMPARE(cutting.shownText(), text);
            QCOMPARE(cutting.grab().toImage(), plain.grab().toImage());
            return;
        }
        const QString shown = cutting.shownText();
        QVERIFY(shown.endsWith(QChar(0x2026)));
        // Without the "…" the rest must be an unchanged beginning of the text, so nothing is
        // dropped or replaced in the middle.
        QVERIFY(text.startsWith(shown.chopped(1)));
        QVERIFY(cutting.fontMetrics().horizontalAdvance(shown) <= 200);
        QVERIFY(cutting.grab().toImage() != plain.grab().toImage());
        // A label given the shortened text outright must draw the same picture, which ties
        // shownText to what is really on the screen.
        PlainLabel expected(shown);
        expected.setFontNamed(QStringLiteral("Helvetica-light"), 13);
        expected.resize(200, 20);
        QCOMPARE(cutting.grab().toImage(), expected.grab().toImage());
    }

    // Line breaks in a label that does not wrap: with room for each line, each is cut on its
    // own; in a label one line high, the lines read as one, broken by spaces.
    void plainLabelCutsEachOfItsLines() {
        const QString text = QStringLiteral("第一行的文字很长很长很长很长很长\n第二行");
        PlainLabel tall(text);
        PlainLabel flat(text);
        for (PlainLabel* l : {&tall, &flat}) {
            l->setFontNamed(QStringLiteral("Helvetica-light"), 13);
        }
        // Three line heights leave ample room for two lines. The width of 100 is too small for the
        // first line but enough for the second.
        tall.resize(100, 3 * tall.fontMetrics().lineSpacing());
        flat.resize(100, 20);
        const QStringList lines = tall.shownText().split(u'\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.at(0).endsWith(QChar(0x2026)));
        QVERIFY(text.startsWith(lines.at(0).chopped(1)));
        QCOMPARE(lines.at(1), QStringLiteral("第二行"));
        QVERIFY(tall.showsWholeText());
        QVERIFY(!flat.shownText().contains(u'\n'));
        QVERIFY(flat.shownText().endsWith(QChar(0x2026)));
        // As with a single line, a cut text counts as wholly shown, here even though the second
        // line may have fallen away with the tail.
        QVERIFY(flat.showsWholeText());
    }

    void textViewPlaceholderOnlyWhileEmpty() {
        TextView withPlaceholder;
        withPlaceholder.setPlaceholder(QStringLiteral("请描述活动内容"));
        TextView without;
        for (TextView* v : {&withPlaceholder, &without}) {
            v->resize(300, 100);
        }
        // The two views differ in nothing but the placeholder, so a difference while empty shows
        // that it is drawn, and equality with the same text shows that it has gone.
        QVERIFY(withPlaceholder.grab().toImage() != without.grab().toImage());
        withPlaceholder.setText(QStringLiteral("abc"));
        without.setText(QStringLiteral("abc"));
        QCOMPARE(withPlaceholder.grab().toImage(), without.grab().toImage());
        QCOMPARE(withPlaceholder.accessibleName(), QStringLiteral("请描述活动内容"));
    }

    void gradientAndRoundImage() {
        GradientView gradient;
        gradient.resize(10, 100);
        gradient.setColors({Qt::red, Qt::blue});
        QImage image = gradient.grab().toImage();
        // The ends allow a little slack because a pixel is coloured for its centre, half a step
        // into the gradient. At half height red and blue are each about 127, well above 100.
        QVERIFY(qRed(image.pixel(5, 0)) > 250 && qBlue(image.pixel(5, 0)) < 5);
        QVERIFY(qBlue(image.pixel(5, 99)) > 250 && qRed(image.pixel(5, 99)) < 5);
        QVERIFY(qRed(image.pixel(5, 50)) > 100 && qBlue(image.pixel(5, 50)) > 100);
        // One location for two colours cannot be used. The check that follows asks only that the
        // view can still be drawn.
        gradient.setLocations({0.0});  // does not match the colours: ignored
        QVERIFY(!gradient.grab().isNull());

        RoundImageView round;
        round.resize(40, 40);
        // Twice as wide as the view, so the image has to be fitted to a round area of another
        // shape.
        QPixmap green(80, 40);
        green.fill(Qt::green);
        round.setImage(green);
        image = round.grab().toImage();
        QCOMPARE(QColor(image.pixel(20, 20)), QColor(Qt::green));
        // The corner pixel lies about 26 from the centre at 20, 20, beyond the radius of 20, so it
        // stays fully transparent.
        QCOMPARE(qAlpha(image.pixel(1, 1)), 0);  // outside the circle
        QCOMPARE(round.circleRect(), QRectF(0, 0, 40, 40));
    }
};

BROKER_TEST_MAIN(TestControls)
#include "tst_controls.moc"
