// The window at rest: the home tab of a signed-in application left alone for a minute, against
// the bare program of bench_startup (one label, nothing of ours).
//
// The application runs in this process on the sandbox's demo service and relay (their idle cost
// counts as the application's). Its location fix fails, so the location alert comes up as it
// does for a person without one.
//
// - Paints in a minute, in virtual time (the platform clock steps every timer and animation
//   frame; the paint events are the real ones of each frame): with the location alert left up,
//   then without it. Floor: the frames the animations stepped (the ticker's and the carousel's
//   half-second moves every four seconds), one paint each for the widget that moved.
// - CPU time and wake-ups (times a thread was put on a CPU) in a minute of real time, read from
//   /proc by a thread or process of the benchmark's that sleeps through the minute, so that
//   measuring wakes nothing measured: shown, minimized (medians of a few rounds, interleaved).
//   Floor: bare_window, a separate process, shown and minimized as long after each of the
//   application's minutes and measured in the same way. The minimized minutes begin once the
//   launch's idle keep-alive connections have closed (Qt lets one go 120 s after its last
//   request); what closing them cost is shown apart.
//
//   bench_idle [-s seconds] [-r rounds] [--platform name]

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "BenchFigures.h"
#include "BenchLoop.h"
#include "app/AppDelegate.h"
#include "app/PageController.h"
#include "home/HomeTicker.h"
#include "home/HomeViewController.h"
#include "kits/location/LocationKit.h"
#include "platform/AlertView.h"
#include "platform/Animation.h"
#include "platform/Carousel.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoModules.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/KitRelay.h"
#include "sandbox/lib/Server.h"
#include "support/AppFixture.h"
#include "support/TestEnvironment.h"

using bench::loadAverage;
using bench::waitFor;

namespace {

// Paint events of the whole process, and the windows' repaints (one backing-store flush each).
// In real time it only counts and keeps raw pointers (no string, no allocation): its own work
// while the application rests would be charged to the application.
class PaintCounter : public QObject {
public:
    int widgetPaints = 0;
    int windowRepaints = 0;
    bool byName = true;  // byWidget filled as it goes (virtual time only)
    QMap<QString, int> byWidget;
    QMap<QString, int> timers;  // timer events by receiver: what wakes the process
    QMap<int, int> events;      // the other events by type

    PaintCounter() { hits_.reserve(100000); }

    void reset() {
        widgetPaints = windowRepaints = 0;
        byWidget.clear();
        timers.clear();
        events.clear();
        hits_.clear();
    }

    // Names what the last minute's timer and other events were.
    void summarize() {
        for (const Hit& hit : hits_) {
            if (hit.type == QEvent::Timer) {
                timers[QString::fromLatin1(hit.receiver->className()) + QLatin1String(" of ") +
                       QString::fromLatin1(hit.owner->className())] += 1;
            } else {
                events[hit.type] += 1;
            }
        }
        hits_.clear();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Paint) {
            ++widgetPaints;
            if (byName) {
                const QString name = watched->objectName();
                byWidget[QString::fromLatin1(watched->metaObject()->className()) +
                         (name.isEmpty() ? QString() : QLatin1Char(' ') + name)] += 1;
            }
            return false;
        }
        if (type == QEvent::UpdateRequest && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            ++windowRepaints;
        }
        if (hits_.size() < hits_.capacity()) {
            QObject* owner = watched->parent() ? watched->parent() : watched;
            hits_.push_back({watched->metaObject(), owner->metaObject(), type});
        }
        return false;
    }

private:
    struct Hit {
        const QMetaObject* receiver;
        const QMetaObject* owner;
        int type;
    };
    std::vector<Hit> hits_;
};

struct Cost {
    double cpuMs = 0;
    double wakeupsPerSecond = 0;
    int paints = 0;
};

// Each thread's run time (microseconds, by "name/tid") and how often it was put on a CPU, read
// from /proc by another thread or process: reading wakes nothing of what is measured.
struct ThreadTimes {
    QMap<QString, long long> runUs;
    QMap<QString, long long> runs;
};

ThreadTimes readThreads(qint64 pid, qint64 skipTid = 0) {
    ThreadTimes times;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (task.toLongLong() == skipTid) {
            continue;
        }
        QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
        QFile sched(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (!stat.open(QIODevice::ReadOnly) || !sched.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray text = stat.readAll();
        const int open = text.indexOf('('), close = text.lastIndexOf(')');
        // schedstat: time on a CPU (ns), time waiting for one, times put on one.
        const QList<QByteArray> fields = sched.readAll().trimmed().split(' ');
        if (open < 0 || close < open || fields.size() < 3) {
            continue;
        }
        const QString key =
            QString::fromUtf8(text.mid(open + 1, close - open - 1)) + QLatin1Char('/') + task;
        times.runUs[key] = fields[0].toLongLong() / 1000;
        times.runs[key] = fields[2].toLongLong();
    }
    return times;
}

QMap<QString, long long> g_threadCost;  // the last minute's microseconds by thread

Cost costBetween(const ThreadTimes& before, const ThreadTimes& after, int seconds) {
    Cost cost;
    long long us = 0, runs = 0;
    g_threadCost.clear();
    for (auto it = after.runUs.cbegin(); it != after.runUs.cend(); ++it) {
        if (const long long spent = it.value() - before.runUs.value(it.key()); spent > 0) {
            g_threadCost[it.key()] = spent;
            us += spent;
        }
        runs += after.runs.value(it.key()) - before.runs.value(it.key());
    }
    cost.cpuMs = double(us) / 1000.0;
    cost.wakeupsPerSecond = double(runs) / seconds;
    return cost;
}

// A minute of the application's, measured by a thread of the benchmark's that sleeps through
// it and reads the other threads' time before it ends the minute: the measurement wakes none of
// them. (Ended by a timer of its own, the minute held that wake-up, which this virtual machine
// charges a few milliseconds after a long sleep, more the larger the process.)
Cost realIdle(int seconds, PaintCounter& paints) {
    paints.reset();
    paints.byName = false;
    QEventLoop loop;
    ThreadTimes before, after;
    std::thread observer([&] {
        const qint64 self = qint64(gettid());
        before = readThreads(getpid(), self);
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        after = readThreads(getpid(), self);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    observer.join();
    paints.summarize();
    paints.byName = true;
    Cost cost = costBetween(before, after, seconds);
    cost.paints = paints.widgetPaints;
    return cost;
}

// The bare window idling in a process of its own, measured from here in the same way; its own
// timer ends it after the minute. Its output is read only then: nothing of this process's is
// measured meanwhile.
Cost bareIdle(int seconds, const QByteArray& platform, bool minimized) {
    QProcess bare;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(platform));
    env.insert(QStringLiteral("BROKER_IDLE_MS"), QString::number((seconds + 2) * 1000));
    if (minimized) {
        env.insert(QStringLiteral("BROKER_IDLE_MINIMIZED"), QStringLiteral("1"));
    }
    bare.setProcessEnvironment(env);
    bare.setStandardErrorFile(QProcess::nullDevice());
    bare.start(QStringLiteral(BARE_WINDOW_FILE), {});
    Cost cost;
    cost.cpuMs = -1;
    if (!bare.waitForStarted()) {
        return cost;
    }
    const auto wait = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    wait(1500);  // up, shown and at rest (its own idle time starts after 500 ms)
    const ThreadTimes before = readThreads(bare.processId());
    wait(seconds * 1000);
    const ThreadTimes after = readThreads(bare.processId());
    if (bare.state() == QProcess::Running && !after.runUs.isEmpty()) {
        cost = costBetween(before, after, seconds);
    }
    if (!bare.waitForFinished((seconds + 30) * 1000)) {
        bare.kill();
        return cost;
    }
    // Its paints it counts itself (counting wakes nothing); it says so when it ends.
    for (const QByteArray& line : bare.readAllStandardOutput().split('\n')) {
        if (line.startsWith("idle-paints ")) {
            cost.paints = line.mid(12).toInt();
        }
    }
    return cost;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = 60;
    int rounds = 3;
    QByteArray platform = "offscreen";
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "-s" && i + 1 < argc) {
            seconds = std::max(1, atoi(argv[++i]));
        } else if (arg == "-r" && i + 1 < argc) {
            rounds = std::max(1, atoi(argv[++i]));
        } else if (arg == "--platform" && i + 1 < argc) {
            platform = argv[++i];
        } else {
            std::fprintf(stderr, "usage: bench_idle [-s seconds] [-r rounds] [--platform name]\n");
            return 2;
        }
    }
    testsupport::initEnvironment();  // private folders, virtual time
    qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QString loadBefore = loadAverage();

    sandbox::Server server;
    sandbox::KitRelay relay;
    sandbox::DemoService demo(&server);
    sandbox::addDemoModules(demo);
    if (!server.start() || !relay.start() || !demo.loadData()) {
        out << "the sandbox did not start\n";
        return 1;
    }
    demo.install();
    testsupport::resetApp(server.baseUrl(), relay.baseUrl());
    const QString userId = demo.accounts().userIdForMobile(sandbox::DemoAccounts::kDemoMobile);
    testsupport::storeSignedInSession(userId, QStringLiteral("demo-token-") + userId);
    kits::location::LocationKit::shared().setFix(QStringLiteral("fail"));

    PaintCounter paints;
    app.installEventFilter(&paints);
    app::AppDelegate delegate;
    delegate.didFinishLaunchingWithOptions();
    home::HomeViewController* home = nullptr;
    const bool ready = waitFor(
        [&] {
            app::PageController* page = delegate.pageController();
            if (!delegate.isLaunchComplete() || !page) {
                return false;
            }
            home = qobject_cast<home::HomeViewController*>(page->homePage());
            return home && home->ticker() && home->ticker()->total() > 0 && home->carousel() &&
                   home->carousel()->pageCount() > 1 &&
                   !platform::AlertView::visibleAlerts().isEmpty();
        },
        30000);
    if (!ready) {
        out << "the home tab did not come up with its ticker, banners and the location alert ("
            << "launched " << delegate.isLaunchComplete() << ", home " << (home != nullptr)
            << ", lines " << (home && home->ticker() ? home->ticker()->total() : -1) << ", banners "
            << (home && home->carousel() ? home->carousel()->pageCount() : -1) << ", alerts "
            << platform::AlertView::visibleAlerts().size() << ")\n";
        return 1;
    }
    platform::Window* window = delegate.window();
    const QStringList alerts = [] {
        QStringList messages;
        for (platform::AlertView* alert : platform::AlertView::visibleAlerts()) {
            messages << alert->message();
        }
        return messages;
    }();
    platform::Animation::setInstant(false);

    // Paints, virtual time: the alert up, then without it.
    const auto virtualMinute = [&](const char* title) {
        platform::Clock::advance(10000);  // past anything the launch left moving
        paints.reset();
        const quint64 frames = platform::Animation::framesRun();
        platform::Clock::advance(60000);
        const quint64 stepped = platform::Animation::framesRun() - frames;
        out << "  " << QString::fromLatin1(title).leftJustified(30)
            << QString::number(paints.widgetPaints).rightJustified(10)
            << QString::number(paints.windowRepaints).rightJustified(12)
            << QString::number(stepped).rightJustified(12) << "\n";
        QList<std::pair<int, QString>> top;
        for (auto it = paints.byWidget.cbegin(); it != paints.byWidget.cend(); ++it) {
            top.append({it.value(), it.key()});
        }
        std::sort(top.begin(), top.end(), [](const auto& a, const auto& b) { return a > b; });
        for (int i = 0; i < std::min<qsizetype>(12, top.size()); ++i) {
            out << "      " << QString::number(top[i].first).rightJustified(6) << "  "
                << top[i].second << "\n";
        }
        out.flush();
        return std::pair<int, quint64>(paints.widgetPaints, stepped);
    };
    out << "a minute at rest: the home tab, signed in, platform " << platform << ", load "
        << loadBefore << " at the start\n";
    out << "alert up: " << alerts.join(QStringLiteral(" | ")) << "\n";
    out << "paints in a minute (virtual time)   widget paints  window flushes  animation frames\n";
    const auto withAlert = virtualMinute("shown, the location alert up");
    for (platform::AlertView* alert : platform::AlertView::visibleAlerts()) {
        alert->dismissWithClickedButtonIndex(0, false);
    }
    const auto shown = virtualMinute("shown");

    // CPU, real time.
    platform::Clock::useRealTime();
    realIdle(1, paints);
    out << "CPU in " << seconds << " s (real time)              CPU ms   wake-ups/s   paints\n";
    const auto line = [&](const char* title, const Cost& c) {
        out << "  " << QString::fromLatin1(title).leftJustified(30)
            << QString::number(c.cpuMs, 'f', 1).rightJustified(10)
            << QString::number(c.wakeupsPerSecond, 'f', 1).rightJustified(12)
            << QString::number(c.paints).rightJustified(9) << "\n";
        out.flush();
    };
    // The application's minute, then the bare window's. Not side by side: on this virtual
    // machine a wake-up is charged for the memory it touches that nothing touched for long, the
    // shared libraries' pages too, so the second of two wake-ups close together pays less.
    const auto oneAfterTheOther = [&](bool minimized) {
        const Cost app = realIdle(seconds, paints);
        return std::pair<Cost, Cost>(app, bareIdle(seconds, platform, minimized));
    };
    const auto [appShown, bareShown] = oneAfterTheOther(false);
    line("application shown", appShown);
    line("bare window shown", bareShown);
    window->showMinimized();
    realIdle(1, paints);  // what was under way when it went down (a frame or two) ends first
    // Qt closes a connection left idle for 120 s: once, after the launch's requests, not a cost
    // of rest. The minutes start when they have closed; their closing is shown on its own.
    const int open = server.openConnections();
    if (open == 0) {
        out << "  no idle connection of the launch was open when it went down\n";
    } else {
        QElapsedTimer waited;
        waited.start();
        const QMap<QString, long long> ticksBefore = readThreads(getpid()).runUs;
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (server.openConnections() == 0 || waited.elapsed() > 150000) {
                loop.quit();
            }
        });
        poll.start(500);
        loop.exec();
        const QMap<QString, long long> ticksAfter = readThreads(getpid()).runUs;
        out << "  the launch's " << open << " idle connections closed after "
            << QString::number(waited.elapsed() / 1000.0, 'f', 0) << " s (once); network thread:";
        for (auto it = ticksAfter.cbegin(); it != ticksAfter.cend(); ++it) {
            if (it.key().startsWith(QLatin1String("QNetworkAccess"))) {
                out << " "
                    << QString::number((it.value() - ticksBefore.value(it.key())) / 1000.0, 'f', 1)
                    << " ms";
            }
        }
        out << "\n";
        realIdle(1, paints);
    }
    // Minimized, a few rounds: a minute holds one or two wake-ups, each charged from a tenth of
    // a millisecond to a few on this virtual machine, so one minute against one is a coin toss.
    std::vector<double> appMinimized, bareMinimized;
    for (int round = 1; round <= rounds; ++round) {
        const auto [app, bare] = oneAfterTheOther(true);
        appMinimized.push_back(app.cpuMs);
        bareMinimized.push_back(bare.cpuMs);
        line(qPrintable(QStringLiteral("application minimized (%1)").arg(round)), app);
        for (auto it = paints.timers.cbegin(); it != paints.timers.cend(); ++it) {
            out << "      timer events " << it.value() << "  " << it.key() << "\n";
        }
        for (auto it = paints.events.cbegin(); it != paints.events.cend(); ++it) {
            out << "      events of type " << it.key() << ": " << it.value() << "\n";
        }
        for (auto it = g_threadCost.cbegin(); it != g_threadCost.cend(); ++it) {
            out << "      thread " << it.key() << ": " << it.value() << " us\n";
        }
        line(qPrintable(QStringLiteral("bare window minimized (%1)").arg(round)), bare);
    }
    const double appMinimizedMs = median(appMinimized);
    const double bareMinimizedMs = median(bareMinimized);
    out << "  medians minimized: application " << QString::number(appMinimizedMs, 'f', 1)
        << " ms, bare window " << QString::number(bareMinimizedMs, 'f', 1) << " ms\n";

    // The bare window's idle CPU is near nothing: the goal is read against at least a
    // millisecond a minute, so that noise does not decide it.
    const double floorMs = std::max(1.0, bareMinimizedMs);
    const bool minimizedOk = appMinimizedMs <= 2 * floorMs;
    const bool paintsOk = shown.first <= int(shown.second);
    const bool alertOk = withAlert.first <= shown.first;
    out << "goal: minimized CPU <= 2 x the bare window's (" << QString::number(floorMs, 'f', 1)
        << " ms): " << (minimizedOk ? "holds" : "MISSED") << " ("
        << QString::number(appMinimizedMs / floorMs, 'f', 2) << " x)\n";
    out << "goal: shown, widget paints <= animation frames: " << (paintsOk ? "holds" : "MISSED")
        << "\n";
    out << "goal: the alert left up paints no more than without it: "
        << (alertOk ? "holds" : "MISSED") << "\n";
    out << "load " << loadAverage() << " at the end\n";
    return minimizedOk && paintsOk && alertOk ? 0 : 3;
}
