// The window at rest: what only moves for the eye (the carousel's turns, a resend countdown's
// seconds) holds its timer while the window is minimized, hidden or under an alert, and goes on
// from where it was once the window is back.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "platform/AlertView.h"
#include "platform/Carousel.h"
#include "platform/Clock.h"
#include "platform/Timer.h"
#include "platform/Window.h"
#include "platform/WindowRest.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/CodeCountdown.h"

using platform::Carousel;
using platform::Clock;

namespace {

constexpr int kTurnMs = Carousel::DefaultIntervalMs;

// Three labelled pages turning every four seconds on the window.
Carousel* carouselOn(QWidget* window) {
    auto* carousel = new Carousel(window);
    carousel->setGeometry(0, 0, window->width(), 150);
    QList<QWidget*> pages;
    for (int i = 0; i < 3; ++i) {
        pages << new QLabel(QString::number(i));
    }
    carousel->setPages(pages);
    carousel->show();
    return carousel;
}

// Puts the window down in one of the ways a person does, and back.
void putDown(platform::Window* window, const QString& how) {
    if (how == QLatin1String("minimized")) {
        window->showMinimized();
    } else if (how == QLatin1String("hidden")) {
        window->hide();
    } else {
        platform::AlertView::showAlert(QStringLiteral("提示"), QStringLiteral("暂时无法获取"),
                                       {QStringLiteral("稍后")});
    }
}

void bringBack(platform::Window* window, const QString& how) {
    if (how == QLatin1String("alert")) {
        platform::AlertView::visibleAlerts().value(0)->dismissWithClickedButtonIndex(0, false);
    } else {
        window->showNormal();
    }
}

}  // namespace

class TestWindowRest : public QObject {
    Q_OBJECT

    platform::Window* window = nullptr;

private Q_SLOTS:
    void init() {
        Clock::useVirtualTime();
        window = testsupport::openTestWindow();
    }
    void cleanup() {
        for (platform::AlertView* alert : platform::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(-1, false);
        }
        testsupport::closeTestWindow(window);
    }

    void carouselRestsWithTheWindow_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("minimized") << "minimized";
        QTest::newRow("hidden") << "hidden";
        QTest::newRow("under an alert") << "alert";
    }
    // The turn timer stops with a second left and goes on with that second when the window is
    // back; no turn is made in between, however long it rests.
    void carouselRestsWithTheWindow() {
        QFETCH(QString, how);
        Carousel* carousel = carouselOn(window);
        Clock::advance(kTurnMs);
        QCOMPARE(carousel->currentIndex(), 1);
        Clock::advance(kTurnMs - 1000);

        putDown(window, how);
        QVERIFY(platform::WindowRest::isResting(carousel));
        Clock::advance(10 * kTurnMs);
        QCOMPARE(carousel->currentIndex(), 1);
        QVERIFY(carousel->isTurning());  // held, not stopped: it remembers its second

        bringBack(window, how);
        QVERIFY(!platform::WindowRest::isResting(carousel));
        Clock::advance(999);
        QCOMPARE(carousel->currentIndex(), 1);
        Clock::advance(1);
        QCOMPARE(carousel->currentIndex(), 2);
        Clock::advance(kTurnMs);
        QCOMPARE(carousel->currentIndex(), 0);
    }

    void carouselPlacedOnARestingWindow_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("minimized") << "minimized";
        QTest::newRow("under an alert") << "alert";
    }
    // A screen lays its content out apart and places it on the window when the data is in: a
    // carousel placed so on a window that already rests waits for the window.
    void carouselPlacedOnARestingWindow() {
        QFETCH(QString, how);
        auto* view = new QWidget(window);
        view->resize(window->size());
        view->show();
        putDown(window, how);
        auto* content = new QWidget;
        Carousel* carousel = carouselOn(content);
        content->setParent(view);
        content->show();
        Clock::advance(3 * kTurnMs);
        QCOMPARE(carousel->currentIndex(), 0);
        bringBack(window, how);
        Clock::advance(kTurnMs);
        QCOMPARE(carousel->currentIndex(), 1);
    }

    // A timer of a window that rests already when it is started waits for the window too.
    void startedWhileMinimized() {
        auto* owner = new QWidget(window);
        owner->show();
        window->showMinimized();
        auto* timer = new platform::Timer(owner);
        platform::WindowRest::holdWhileHidden(timer, owner);
        int fired = 0;
        connect(timer, &platform::Timer::timeout, timer, [&fired] { ++fired; });
        timer->start(100);
        Clock::advance(1000);
        QCOMPARE(fired, 0);
        QVERIFY(timer->isHeld());
        window->showNormal();
        Clock::advance(100);
        QCOMPARE(fired, 1);
    }

    // Only the shown seconds rest: the count follows the clock, so the button shows the time
    // really left when the window is back, and frees itself once the minute is over.
    void countdownCatchesUp() {
        auto* button = new QPushButton(window);
        button->show();
        ui::CodeCountdown countdown(button);
        QList<int> ticks;
        connect(&countdown, &ui::CodeCountdown::tick, this, [&ticks](int n) { ticks << n; });
        countdown.start();
        Clock::advance(2000);
        QCOMPARE(ticks, (QList<int>{59, 58, 57}));

        window->showMinimized();
        Clock::advance(20000);
        QCOMPARE(ticks.size(), 3);  // nothing drawn meanwhile
        window->showNormal();
        Clock::advance(1000);
        QCOMPARE(ticks.last(), 36);
        QCOMPARE(button->text(), ui::CodeCountdown::title(36));

        window->showMinimized();
        Clock::advance(60000);
        window->showNormal();
        Clock::advance(1000);
        QVERIFY(!countdown.isRunning());
        QVERIFY(button->isEnabled());
        QCOMPARE(button->text(), ui::CodeCountdown::finishedTitle());
    }
};

BROKER_TEST_MAIN(TestWindowRest)
#include "tst_windowrest.moc"
