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
// - CPU time and wake-ups (context switches) in a minute of real time: shown with the alert up,
//   shown, minimized (medians of a few rounds, interleaved). Floor: bare_window, a separate
//   process, shown and minimized as long after each of the application's minutes. The minimized
//   minutes begin once the launch's idle keep-alive connections have closed (Qt lets one go 120
//   s after its last request); what closing them cost is shown apart.
//
//   bench_idle [-s seconds] [-r rounds] [--platform name]

#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryFile>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

#include "BenchFigures.h"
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

long long micros(const timeval& t) {
    return t.tv_sec * 1000000LL + t.tv_usec;
}

// Spins the event loop (real time) until done() or the deadline.
bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        platform::Clock::advance(50);  // the platform's own timers (the location fix...)
    }
    return true;
}

// CPU time of each thread of this process in microseconds, by name.
QMap<QString, long long> threadTicks() {
    QMap<QString, long long> ticks;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
        QFile sched(tasks.filePath(task + QStringLiteral("/schedstat")));  // run time in ns
        if (!stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray text = stat.readAll();
        const int open = text.indexOf('('), close = text.lastIndexOf(')');
        if (open < 0 || close < open || !sched.open(QIODevice::ReadOnly)) {
            continue;
        }
        ticks[QString::fromUtf8(text.mid(open + 1, close - open - 1)) + QLatin1Char('/') + task] =
            sched.readAll().split(' ').value(0).toLongLong() / 1000;
    }
    return ticks;
}

QMap<QString, long long> g_threadCost;  // the last realIdle's microseconds by thread

Cost realIdle(int seconds, PaintCounter& paints) {
    paints.reset();
    paints.byName = false;
    const QMap<QString, long long> ticksBefore = threadTicks();
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    paints.summarize();
    paints.byName = true;
    g_threadCost.clear();
    const QMap<QString, long long> ticksAfter = threadTicks();
    for (auto it = ticksAfter.cbegin(); it != ticksAfter.cend(); ++it) {
        if (const long long spent = it.value() - ticksBefore.value(it.key()); spent > 0) {
            g_threadCost[it.key()] = spent;
        }
    }
    Cost cost;
    cost.cpuMs = double(micros(after.ru_utime) + micros(after.ru_stime) - micros(before.ru_utime) -
                        micros(before.ru_stime)) /
                 1000.0;
    cost.wakeupsPerSecond =
        double(after.ru_nvcsw + after.ru_nivcsw - before.ru_nvcsw - before.ru_nivcsw) / seconds;
    cost.paints = paints.widgetPaints;
    return cost;
}

// The bare window idling in a process of its own.
struct BareRun {
    QProcess process;
    QTemporaryFile output;
};

std::unique_ptr<BareRun> startBare(int seconds, const QByteArray& platform, bool minimized) {
    auto run = std::make_unique<BareRun>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(platform));
    env.insert(QStringLiteral("BROKER_IDLE_MS"), QString::number(seconds * 1000));
    if (minimized) {
        env.insert(QStringLiteral("BROKER_IDLE_MINIMIZED"), QStringLiteral("1"));
    }
    run->output.open();
    run->process.setProcessEnvironment(env);
    run->process.setStandardOutputFile(run->output.fileName());
    run->process.setStandardErrorFile(QProcess::nullDevice());
    run->process.start(QStringLiteral(BARE_WINDOW_FILE), {});
    run->process.waitForStarted();
    return run;
}

Cost finishBare(BareRun& run, int seconds) {
    Cost cost;
    if (!run.process.waitForFinished((seconds + 30) * 1000)) {
        run.process.kill();
        cost.cpuMs = -1;
        return cost;
    }
    run.output.seek(0);
    for (const QByteArray& line : run.output.readAll().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() != 2) {
            continue;
        }
        if (f[0] == "idle-cpu-us") {
            cost.cpuMs = f[1].toDouble() / 1000.0;
        } else if (f[0] == "idle-wakeups") {
            cost.wakeupsPerSecond = f[1].toDouble() / seconds;
        } else if (f[0] == "idle-paints") {
            cost.paints = f[1].toInt();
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
        std::unique_ptr<BareRun> bare = startBare(seconds, platform, minimized);
        return std::pair<Cost, Cost>(app, finishBare(*bare, seconds));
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
        const QMap<QString, long long> ticksBefore = threadTicks();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (server.openConnections() == 0 || waited.elapsed() > 150000) {
                loop.quit();
            }
        });
        poll.start(500);
        loop.exec();
        const QMap<QString, long long> ticksAfter = threadTicks();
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
