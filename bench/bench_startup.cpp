// Start-up as whole processes: the real application (brokerapp) against a separately built bare
// program that shows one label of Chinese text (bare_window), both on the same platform, with
// the same private home, D-Bus session and keyring (run this under tools/with-keyring.sh).
// Each run is a fresh process that ends right after its first painted frame (the programs do
// so when BROKER_EXIT_AFTER_FIRST_FRAME is set, which only this benchmark sets). The two
// alternate, the order swapping every round; medians of N runs each.
//
// Time: from just before the process is spawned to the first frame, on the monotonic clock
// both sides read (and to the process's end, for reference). Memory: the child's peak resident
// set (ru_maxrss of its rusage, from wait4).
//
//   bench_startup [-n runs] [--platform name] [--verbose]

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>
#include "BenchFigures.h"

using bench::loadAverage;
using bench::median;

extern char** environ;

namespace {

constexpr double kTimeGoal = 1.5;      // application / bare
constexpr double kMemoryGoalMiB = 20;  // application - bare

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Run {
    bool ok = false;
    double firstFrameMs = 0;
    double exitMs = 0;
    double peakMiB = 0;
    QMap<QString, double> stepsMs;  // launch steps, from the spawn
};

// Spawns program with extra environment entries; waits for it and reads what it printed.
Run runOnce(const QByteArray& program, const QList<QByteArray>& extraEnv, bool verbose) {
    Run run;
    int out[2];
    if (pipe(out) != 0) {
        return run;
    }
    std::vector<QByteArray> envStore;
    for (char** e = environ; *e; ++e) {
        envStore.emplace_back(*e);
    }
    for (const QByteArray& entry : extraEnv) {
        const QByteArray name = entry.left(entry.indexOf('=') + 1);
        envStore.erase(std::remove_if(envStore.begin(), envStore.end(),
                                      [&](const QByteArray& e) { return e.startsWith(name); }),
                       envStore.end());
        envStore.push_back(entry);
    }
    std::vector<char*> envp;
    for (QByteArray& entry : envStore) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    if (!verbose) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    QByteArray path = program;
    char* argv[] = {path.data(), nullptr};

    const long long start = nowNs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.constData(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    QByteArray printed;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        printed.append(buffer, n);
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const long long end = nowNs();

    run.exitMs = double(end - start) / 1e6;
    run.peakMiB = double(usage.ru_maxrss) / 1024.0;
    for (const QByteArray& line : printed.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 2 && fields.at(0) == "first-frame") {
            run.firstFrameMs = double(fields.at(1).toLongLong() - start) / 1e6;
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        } else if (fields.size() == 3 && fields.at(0) == "launch-step") {
            run.stepsMs.insert(QString::fromLatin1(fields.at(1)),
                               double(fields.at(2).toLongLong() - start) / 1e6);
        }
    }
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    int runs = 15;
    QByteArray platform = "offscreen";
    bool verbose = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("-n") && i + 1 < args.size()) {
            runs = std::max(1, args.at(++i).toInt());
        } else if (args.at(i) == QLatin1String("--platform") && i + 1 < args.size()) {
            platform = args.at(++i).toUtf8();
        } else if (args.at(i) == QLatin1String("--verbose")) {
            verbose = true;
        } else {
            out << "usage: bench_startup [-n runs] [--platform name] [--verbose]\n";
            return 2;
        }
    }
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        out << "note: no D-Bus session; run under tools/with-keyring.sh to measure the "
               "application with its secret store\n";
    }

    // One private home for both programs. The warm-up runs below are the application's first
    // launch (settings, device identifier, first-launch guide); the measured ones are later
    // launches, as a user's are.
    QTemporaryDir home;
    for (const char* sub : {"config", "data", "cache"}) {
        QDir(home.path()).mkpath(QString::fromLatin1(sub));
    }
    const QByteArray root = home.path().toUtf8();
    QList<QByteArray> env{
        "QT_QPA_PLATFORM=" + platform,
        "XDG_CONFIG_HOME=" + root + "/config",
        "XDG_DATA_HOME=" + root + "/data",
        "XDG_CACHE_HOME=" + root + "/cache",
        // Start-up never waits for the network: requests go to a closed local port.
        "BROKER_API_BASE=http://127.0.0.1:9/",
        "BROKER_EXIT_AFTER_FIRST_FRAME=1",
    };
    // Both print their launch marks (a few lines on a pipe).
    env << "BROKER_LAUNCH_STEPS=1";
    const QByteArray appFile = BROKER_APP_FILE;
    const QByteArray bareFile = BARE_WINDOW_FILE;

    const QString loadBefore = loadAverage();
    for (int i = 0; i < 2; ++i) {  // warm-up: first launch, file caches, font cache
        if (!runOnce(appFile, env, verbose).ok || !runOnce(bareFile, env, verbose).ok) {
            out << "a program did not reach its first frame (try --verbose)\n";
            return 1;
        }
    }
    std::vector<double> appFrame, bareFrame, appExit, bareExit, appPeak, barePeak;
    QMap<QString, std::vector<double>> steps, bareSteps;
    for (int round = 0; round < runs; ++round) {
        const bool appFirst = round % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool isApp = (turn == 0) == appFirst;
            const Run run =
                isApp ? runOnce(appFile, env, verbose) : runOnce(bareFile, env, verbose);
            if (!run.ok) {
                out << (isApp ? "brokerapp" : "bare_window") << " failed in round " << round
                    << "\n";
                return 1;
            }
            (isApp ? appFrame : bareFrame).push_back(run.firstFrameMs);
            (isApp ? appExit : bareExit).push_back(run.exitMs);
            (isApp ? appPeak : barePeak).push_back(run.peakMiB);
            auto& into = isApp ? steps : bareSteps;
            for (auto it = run.stepsMs.cbegin(); it != run.stepsMs.cend(); ++it) {
                into[it.key()].push_back(it.value());
            }
        }
    }

    const double appMs = median(appFrame), bareMs = median(bareFrame);
    const double appMiB = median(appPeak), bareMiB = median(barePeak);
    const double ratio = appMs / bareMs;
    const double extra = appMiB - bareMiB;
    auto f = [](double v, int width, int precision = 1) {
        return QString::number(v, 'f', precision).rightJustified(width);
    };
    out << "start-up as whole processes, " << runs << " runs each, alternating, medians ("
        << "platform " << platform << ", load " << loadBefore << " before, " << loadAverage()
        << " after)\n";
    out << "                          first frame   process end   peak memory\n";
    out << "  bare_window (one label)  " << f(bareMs, 8) << " ms   " << f(median(bareExit), 8)
        << " ms  " << f(bareMiB, 8) << " MiB\n";
    out << "  brokerapp                " << f(appMs, 8) << " ms   " << f(median(appExit), 8)
        << " ms  " << f(appMiB, 8) << " MiB\n";
    out << "  application / bare       " << f(ratio, 8, 2) << " x                 " << f(extra, 8)
        << " MiB more\n";
    const bool timeOk = ratio <= kTimeGoal;
    const bool memoryOk = extra <= kMemoryGoalMiB;
    out << "goal: first frame <= " << kTimeGoal
        << " x the bare program: " << (timeOk ? "holds" : "MISSED") << "\n";
    out << "goal: peak memory <= the bare program + " << kMemoryGoalMiB
        << " MiB: " << (memoryOk ? "holds" : "MISSED") << "\n";

    // Where the time goes: each mark's median moment after the spawn.
    const auto printSteps = [&](const char* title, const QMap<QString, std::vector<double>>& marks,
                                double frameMs) {
        std::vector<std::pair<double, QString>> order;
        for (auto it = marks.cbegin(); it != marks.cend(); ++it) {
            order.emplace_back(median(it.value()), it.key());
        }
        std::sort(order.begin(), order.end());
        out << title << " (median ms after the spawn; the step took the difference):\n";
        double previous = 0;
        for (const auto& [at, name] : order) {
            out << "  " << name.leftJustified(20) << f(at, 8) << "  (+" << f(at - previous, 0)
                << ")\n";
            previous = at;
        }
        out << "  " << QStringLiteral("first frame").leftJustified(20) << f(frameMs, 8) << "  (+"
            << f(frameMs - previous, 0) << ")\n";
    };
    printSteps("brokerapp launch steps", steps, appMs);
    printSteps("bare_window", bareSteps, bareMs);
    return timeOk && memoryOk ? 0 : 3;
}
