/*
 * Checks the virtual clock and the timers that run on it: in what order they fire, at what time,
 * and what happens when they are stopped, restarted or destroyed while others are firing. Most
 * tests build timers with loggingTimer(), start them, move time with Clock::advance() and compare
 * m_log, whose entries give tag and firing time relative to m_start. The clock is shared by the
 * whole program and keeps its value between tests, hence the relative times. Each test must leave
 * the clock in virtual mode, because init() insists on it.
 */
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "platform/Clock.h"
#include "support/TestEnvironment.h"

using platform::Clock;
using platform::Timer;

class TestClock : public QObject {
    Q_OBJECT

private:
    QStringList m_log;
    // Taken anew in init(), so the expected times hold however far earlier tests have moved the
    // clock.
    qint64 m_start = 0;

    // A timer that logs "<tag>@<ms since the test's start>" each time it fires.
    Timer* loggingTimer(QObject* parent, const QString& tag, int ms, bool singleShot = true) {
        auto* timer = new Timer(parent);
        timer->setInterval(ms);
        timer->setSingleShot(singleShot);
        // Connected before the caller can add a handler of its own. Qt calls slots in the order of
        // connection, so a firing is already in m_log when a test's handler runs, even if that
        // handler deletes the timer.
        connect(timer, &Timer::timeout, this, [this, tag] { log(tag); });
        return timer;
    }
    void log(const QString& tag) {
        m_log.append(tag + QLatin1Char('@') + QString::number(Clock::nowMs() - m_start));
    }

private Q_SLOTS:
    void init() {
        QVERIFY(Clock::isVirtual());
        m_log.clear();
        m_start = Clock::nowMs();
    }

    void virtualTimeMovesOnlyThroughAdvance() {
        // Sets the clock to an absolute value. Later tests are not disturbed, as init() reads
        // their start afresh.
        Clock::useVirtualTime(1'000'000);
        QCOMPARE(Clock::nowMs(), 1'000'000);
        QCOMPARE(Clock::now(), QDateTime::fromMSecsSinceEpoch(1'000'000));
        Clock::advance(250);
        QCOMPARE(Clock::nowMs(), 1'000'250);
        Clock::advance(-5);  // never backwards
        QCOMPARE(Clock::nowMs(), 1'000'250);
    }

    void timersFireInTimeOrderAtTheirDueTime() {
        QObject owner;
        // Started out of order on purpose: only the due time may decide that "a" comes before "c".
        loggingTimer(&owner, QStringLiteral("c"), 300)->start();
        loggingTimer(&owner, QStringLiteral("a"), 100)->start();
        loggingTimer(&owner, QStringLiteral("b1"), 200)->start();
        loggingTimer(&owner, QStringLiteral("b2"), 200)->start();  // same time: start order
        // Due one millisecond after the first advance ends, so it must stay silent until the
        // advance(1) below.
        loggingTimer(&owner, QStringLiteral("late"), 301)->start();

        Clock::advance(300);
        QCOMPARE(m_log, QStringList({"a@100", "b1@200", "b2@200", "c@300"}));
        QCOMPARE(Clock::nowMs() - m_start, 300);
        Clock::advance(1);
        QCOMPARE(m_log.last(), QStringLiteral("late@301"));
    }

    void repeatingTimerIsRequeued() {
        QObject owner;
        Timer* tick = loggingTimer(&owner, QStringLiteral("t"), 100, false);
        tick->start();
        Clock::advance(350);
        QCOMPARE(m_log, QStringList({"t@100", "t@200", "t@300"}));
        QVERIFY(tick->isActive());
        // After the firing at 300 the next is due at 400, and the clock stands at 350, which
        // leaves 50.
        QCOMPARE(tick->remainingTime(), 50);
        Clock::advance(50);
        QCOMPARE(m_log.size(), 4);
        tick->stop();
        QVERIFY(!tick->isActive());
        // -1 marks an inactive timer, as distinct from 0 for one that is due now.
        QCOMPARE(tick->remainingTime(), -1);
        Clock::advance(1000);
        QCOMPARE(m_log.size(), 4);
    }

    void singleShotTimerIsInactiveInItsCallbackAndCanRestart() {
        QObject owner;
        Timer* timer = loggingTimer(&owner, QStringLiteral("s"), 100);
        int restarts = 0;
        connect(timer, &Timer::timeout, &owner, [&] {
            QVERIFY(!timer->isActive());
            // Firings at 100 and 130 each restart the timer with 30 ms. At 160 the counter is 2,
            // so it is left alone and the rest of the 1000 ms stays quiet.
            if (restarts++ < 2) {
                timer->start(30);
            }
        });
        timer->start();
        Clock::advance(1000);
        QCOMPARE(m_log, QStringList({"s@100", "s@130", "s@160"}));
    }

    void repeatingTimerStoppedInItsOwnCallback() {
        QObject owner;
        Timer* tick = loggingTimer(&owner, QStringLiteral("t"), 10, false);
        connect(tick, &Timer::timeout, &owner, [&] {
            // The log already holds the current firing, so this is true in the second callback, at
            // 20. The stop must win over the requeueing of a repeating timer.
            if (m_log.size() == 2) {
                tick->stop();
            }
        });
        tick->start();
        Clock::advance(100);
        QCOMPARE(m_log, QStringList({"t@10", "t@20"}));
    }

    void timerEndedInsideAnotherCallbackDoesNotFire_data() {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("stopped") << false;
        QTest::newRow("destroyed") << true;
    }
    void timerEndedInsideAnotherCallbackDoesNotFire() {
        QFETCH(bool, destroy);
        QObject owner;
        Timer* first = loggingTimer(&owner, QStringLiteral("first"), 100);
        QPointer<Timer> sameTime = loggingTimer(&owner, QStringLiteral("same"), 100);
        QPointer<Timer> later = loggingTimer(&owner, QStringLiteral("later"), 150);
        connect(first, &Timer::timeout, &owner, [&] {
            // One victim is due at the same moment as the running timer and one later in the same
            // advance. Both must be dropped, so the clock may not rely on a list of due timers
            // collected beforehand.
            for (Timer* victim : {sameTime.data(), later.data()}) {
                if (destroy) {
                    delete victim;
                } else {
                    victim->stop();
                }
            }
        });
        // Started first, so that among the timers due at 100 this one runs first and can still end
        // the other.
        first->start();
        sameTime->start();
        later->start();
        Clock::advance(500);
        QCOMPARE(m_log, QStringList({"first@100"}));
        QCOMPARE(sameTime.isNull(), destroy);
    }

    void timerDestroyedInItsOwnCallback() {
        auto* timer = loggingTimer(nullptr, QStringLiteral("t"), 20, false);
        QPointer<Timer> guard(timer);
        // The timer repeats, so after this callback the clock must neither touch it nor queue it
        // again.
        connect(timer, &Timer::timeout, this, [timer] { delete timer; });
        timer->start();
        Clock::advance(100);
        QCOMPARE(m_log, QStringList({"t@20"}));
        QVERIFY(guard.isNull());
    }

    void timersStartedDuringAdvanceFireWithinTheWindow() {
        QObject owner;
        Timer* first = loggingTimer(&owner, QStringLiteral("first"), 100);
        Timer* inside = loggingTimer(&owner, QStringLiteral("inside"), 50);
        Timer* zero = loggingTimer(&owner, QStringLiteral("zero"), 0);
        Timer* outside = loggingTimer(&owner, QStringLiteral("outside"), 150);
        connect(first, &Timer::timeout, &owner, [&] {
            // All three start at 100. The zero delay is due at once and fires before "inside",
            // although it was started after it; "inside" follows at 150, and "outside" is due at
            // 250, past the end of the advance at 200.
            inside->start();
            zero->start();
            outside->start();
        });
        first->start();
        Clock::advance(200);
        QCOMPARE(m_log, QStringList({"first@100", "zero@100", "inside@150"}));
        QCOMPARE(outside->remainingTime(), 50);
        Clock::advance(50);
        QCOMPARE(m_log.last(), QStringLiteral("outside@250"));
    }

    void zeroDelayFiresOnAdvanceOfZero() {
        QObject context;
        int calls = 0;
        Timer::singleShot(0, &context, [&] { ++calls; });
        QCOMPARE(calls, 0);  // time has not moved
        // Even an advance of nothing fires what is already due.
        Clock::advance(0);
        QCOMPARE(calls, 1);
    }

    void postedEventsRunBetweenFirings() {
        QObject owner;
        Timer* first = loggingTimer(&owner, QStringLiteral("first"), 100);
        connect(first, &Timer::timeout, &owner, [&] {
            // A queued call runs only when posted events are delivered. It must appear before
            // "second", which is due at the same time, so events are delivered between two firings
            // and not just at the end of the advance.
            QMetaObject::invokeMethod(
                &owner, [this] { log(QStringLiteral("queued")); }, Qt::QueuedConnection);
        });
        first->start();
        loggingTimer(&owner, QStringLiteral("second"), 100)->start();
        Clock::advance(100);
        QCOMPARE(m_log, QStringList({"first@100", "queued@100", "second@100"}));
    }

    void setIntervalRestartsAnActiveTimer() {
        QObject owner;
        Timer* timer = loggingTimer(&owner, QStringLiteral("t"), 100);
        timer->start();
        Clock::advance(60);
        // Setting even the same interval starts the wait again: 60 ms have passed, so the timer
        // fires at 60 + 100 = 160 and not at 100.
        timer->setInterval(100);
        QCOMPARE(timer->remainingTime(), 100);
        Clock::advance(99);
        QVERIFY(m_log.isEmpty());
        Clock::advance(1);
        QCOMPARE(m_log, QStringList({"t@160"}));
    }

    void singleShotRunsOnlyWhileContextLives_data() {
        QTest::addColumn<bool>("destroyContext");
        QTest::newRow("context alive") << false;
        QTest::newRow("context destroyed") << true;
    }
    void singleShotRunsOnlyWhileContextLives() {
        QFETCH(bool, destroyContext);
        auto context = std::make_unique<QObject>();
        int calls = 0;
        Timer::singleShot(500, context.get(), [&] { ++calls; });
        Clock::advance(499);
        QCOMPARE(calls, 0);
        if (destroyContext) {
            // The context goes 1 ms before the call is due, the last moment at which that must
            // still cancel it.
            context.reset();
        }
        Clock::advance(1);
        // Goes on well past the due time, to show that the call comes once and is not repeated.
        Clock::advance(1000);
        QCOMPARE(calls, destroyContext ? 0 : 1);
    }

    void singleShotContextDestroyedByAnEarlierTimer() {
        auto* context = new QObject();
        int calls = 0;
        // Both calls hang on the same context and are due together. The first deletes it while
        // running as its own callback, and the second must then be dropped although it is already
        // due.
        Timer::singleShot(100, context, [&] { delete context; });
        Timer::singleShot(100, context, [&] { ++calls; });
        Clock::advance(200);
        QCOMPARE(calls, 0);
    }

    void modeSwitchKeepsRemainingTime() {
        QObject owner;
        Timer* timer = loggingTimer(&owner, QStringLiteral("t"), 60'000);
        timer->start();
        Clock::advance(10'000);
        // The timer has 60000 - 10000 = 50000 ms left, and the switch must carry that over to the
        // real-time timer. The upper bound below is 50000 plus 5%, 52500.
        Clock::useRealTime();
        QVERIFY(!Clock::isVirtual());
        QVERIFY(timer->isActive());
        // A coarse QTimer may report up to 5% more.
        QVERIFY(timer->remainingTime() > 45'000 && timer->remainingTime() <= 52'500);

        // A real-time timer is a QTimer: a zero delay fires from the event loop.
        QObject context;
        bool fired = false;
        Timer::singleShot(0, &context, [&] { fired = true; });
        QTRY_VERIFY_WITH_TIMEOUT(fired, 2000);

        // Going back is part of the test, and also restores the mode that init() requires of the
        // next one.
        Clock::useVirtualTime();
        m_start = Clock::nowMs();
        QVERIFY(timer->isActive());
        // Real time has passed meanwhile, so the exact rest is not known in advance. It is read
        // here and then used to check the firing to the millisecond.
        const qint64 remaining = timer->remainingTime();
        QVERIFY(remaining > 45'000 && remaining <= 52'500);
        Clock::advance(remaining - 1);
        QVERIFY(m_log.isEmpty());
        Clock::advance(1);
        QCOMPARE(m_log.size(), 1);
    }
};

BROKER_TEST_MAIN(TestClock)
#include "tst_clock.moc"
