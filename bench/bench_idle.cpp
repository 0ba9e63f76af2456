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
//   shown, minimized. Floor: bare_window, a separate process, shown and minimized as long.
//
//   bench_idle [-s seconds] [--platform name]

#include <sys/resource.h>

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
class PaintCounter : public QObject {
public:
    int widgetPaints = 0;
    int windowRepaints = 0;
    QMap<QString, int> byWidget;
    QMap<QString, int> timers;  // timer events by receiver: what wakes the process
    QMap<int, int> events;      // the other events by type

    void reset() {
        widgetPaints = windowRepaints = 0;
        byWidget.clear();
        timers.clear();
        events.clear();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++widgetPaints;
            const QString name = watched->objectName();
            byWidget[QString::fromLatin1(watched->metaObject()->className()) +
                     (name.isEmpty() ? QString() : QLatin1Char(' ') + name)] += 1;
        }
        if (event->type() != QEvent::Paint && event->type() != QEvent::Timer) {
            events[int(event->type())] += 1;
        }
        if (event->type() == QEvent::Timer) {
            QObject* owner = watched->parent() ? watched->parent() : watched;
            timers[QString::fromLatin1(watched->metaObject()->className()) + QLatin1String(" of ") +
                   QString::fromLatin1(owner->metaObject()->className())] += 1;
        } else if (event->type() == QEvent::UpdateRequest && watched->isWidgetType() &&
                   static_cast<QWidget*>(watched)->isWindow()) {
            ++windowRepaints;
        }
        return false;
    }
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

// CPU ticks of each thread of this process, by name.
QMap<QString, long long> threadTicks() {
    QMap<QString, long long> ticks;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray text = stat.readAll();
        const int open = text.indexOf('('), close = text.lastIndexOf(')');
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        if (open < 0 || fields.size() < 13) {
            continue;
        }
        ticks[QString::fromUtf8(text.mid(open + 1, close - open - 1)) + QLatin1Char('/') + task] =
            fields.at(11).toLongLong() + fields.at(12).toLongLong();
    }
    return ticks;
}

QMap<QString, long long> g_threadCost;  // the last realIdle's ticks by thread

Cost realIdle(int seconds, PaintCounter& paints) {
    paints.reset();
    const QMap<QString, long long> ticksBefore = threadTicks();
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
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

Cost bareIdle(int seconds, const QByteArray& platform, bool minimized) {
    QProcess bare;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(platform));
    env.insert(QStringLiteral("BROKER_IDLE_MS"), QString::number(seconds * 1000));
    if (minimized) {
        env.insert(QStringLiteral("BROKER_IDLE_MINIMIZED"), QStringLiteral("1"));
    }
    bare.setProcessEnvironment(env);
    bare.start(QStringLiteral(BARE_WINDOW_FILE), {});
    Cost cost;
    if (!bare.waitForFinished((seconds + 30) * 1000)) {
        bare.kill();
        cost.cpuMs = -1;
        return cost;
    }
    for (const QByteArray& line : bare.readAllStandardOutput().split('\n')) {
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

}  // namespace

int main(int argc, char** argv) {
    int seconds = 60;
    QByteArray platform = "offscreen";
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "-s" && i + 1 < argc) {
            seconds = std::max(1, atoi(argv[++i]));
        } else if (arg == "--platform" && i + 1 < argc) {
            platform = argv[++i];
        } else {
            std::fprintf(stderr, "usage: bench_idle [-s seconds] [--platform name]\n");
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
    const Cost appShown = realIdle(seconds, paints);
    line("application shown", appShown);
    window->showMinimized();
    realIdle(1, paints);  // what was under way when it went down (a frame or two) ends first
    const Cost appMinimized = realIdle(seconds, paints);
    line("application minimized", appMinimized);
    for (auto it = paints.timers.cbegin(); it != paints.timers.cend(); ++it) {
        out << "      timer events " << it.value() << "  " << it.key() << "\n";
    }
    for (auto it = paints.events.cbegin(); it != paints.events.cend(); ++it) {
        out << "      events of type " << it.key() << ": " << it.value() << "\n";
    }
    for (auto it = g_threadCost.cbegin(); it != g_threadCost.cend(); ++it) {
        out << "      thread " << it.key() << ": " << it.value() * 1000 / sysconf(_SC_CLK_TCK)
            << " ms\n";
    }
    window->showNormal();
    QCoreApplication::processEvents();
    const Cost bareShown = bareIdle(seconds, platform, false);
    line("bare window shown", bareShown);
    const Cost bareMinimized = bareIdle(seconds, platform, true);
    line("bare window minimized", bareMinimized);

    // The bare window's idle CPU is near nothing: the goal is read against at least a
    // millisecond a minute, so that noise does not decide it.
    const double floorMs = std::max(1.0, bareMinimized.cpuMs);
    const bool minimizedOk = appMinimized.cpuMs <= 2 * floorMs;
    const bool paintsOk = shown.first <= int(shown.second);
    const bool alertOk = withAlert.first <= shown.first;
    out << "goal: minimized CPU <= 2 x the bare window's (" << QString::number(floorMs, 'f', 1)
        << " ms): " << (minimizedOk ? "holds" : "MISSED") << " ("
        << QString::number(appMinimized.cpuMs / floorMs, 'f', 2) << " x)\n";
    out << "goal: shown, widget paints <= animation frames: " << (paintsOk ? "holds" : "MISSED")
        << "\n";
    out << "goal: the alert left up paints no more than without it: "
        << (alertOk ? "holds" : "MISSED") << "\n";
    out << "load " << loadAverage() << " at the end\n";
    return minimizedOk && paintsOk && alertOk ? 0 : 3;
}
