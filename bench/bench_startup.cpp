// Start-up to the first frame: the application's launch (AppDelegate, kits, first scene)
// against a bare Qt window showing one label, in the same run. The first round of each is
// cold (first fonts, resources, styles); then the best of several warm rounds. Peak memory
// (getrusage's ru_maxrss) is reported after each phase.

#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

#include "app/AppDelegate.h"
#include "kits/im/RCIM.h"
#include "kits/push/PushKit.h"
#include "platform/Window.h"

namespace {

constexpr int kWarmRounds = 5;

long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Notices the first paint in a shown window (a window whose contents cover it entirely is not
// painted itself, only its children are).
class FirstFrame : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window()->isVisible()) {
            painted = true;
        }
        return false;
    }
};

// Nanoseconds from start() to the first painted frame of the window it shows.
qint64 timeToFirstFrame(const std::function<void()>& start) {
    FirstFrame frame;
    qApp->installEventFilter(&frame);
    QElapsedTimer timer;
    timer.start();
    start();
    while (!frame.painted) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCoreApplication::processEvents();  // the rest of that frame
    const qint64 elapsed = timer.nsecsElapsed();
    qApp->removeEventFilter(&frame);
    return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    // A private home: the launch writes settings, a device identifier and a keychain fallback.
    QTemporaryDir home;
    for (const char* sub : {"config", "data", "cache"}) {
        QDir(home.path()).mkpath(QString::fromLatin1(sub));
    }
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    // Start-up never waits for the network; the city request after the location fix goes to
    // a closed local port instead of the production host.
    qputenv("BROKER_API_BASE", "http://127.0.0.1:9/");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("LoanBrokerBench"));
    QCoreApplication::setApplicationName(QStringLiteral("LoanBrokerBench"));
    QTextStream out(stdout);

    std::unique_ptr<QLabel> label;
    auto bare = [&] {
        label = std::make_unique<QLabel>(QStringLiteral("贷款经纪"));
        label->resize(375, 667);
        label->show();
    };
    std::unique_ptr<app::AppDelegate> delegate;
    auto launch = [&] {
        delegate = std::make_unique<app::AppDelegate>();
        delegate->didFinishLaunchingWithOptions();
    };
    auto tearDown = [&] {
        label.reset();
        delegate.reset();
        kits::im::RCIM::resetShared();
        kits::push::PushKit::resetShared();
        QCoreApplication::processEvents();
    };

    const long before = peakKiB();
    const qint64 bareCold = timeToFirstFrame(bare);
    tearDown();
    const long afterBare = peakKiB();
    const qint64 appCold = timeToFirstFrame(launch);
    tearDown();
    const long afterApp = peakKiB();

    qint64 bareWarm = std::numeric_limits<qint64>::max();
    qint64 appWarm = std::numeric_limits<qint64>::max();
    for (int i = 0; i < kWarmRounds; ++i) {
        bareWarm = std::min(bareWarm, timeToFirstFrame(bare));
        tearDown();
        appWarm = std::min(appWarm, timeToFirstFrame(launch));
        tearDown();
    }

    auto ms = [](qint64 ns) { return QString::number(ns / 1e6, 'f', 2); };
    out << "start-up to first frame (ms)      cold      warm (best of " << kWarmRounds << ")\n";
    out << "  bare Qt window with a label   " << ms(bareCold).rightJustified(7) << "   "
        << ms(bareWarm).rightJustified(7) << "\n";
    out << "  application launch            " << ms(appCold).rightJustified(7) << "   "
        << ms(appWarm).rightJustified(7) << "\n";
    out << "  ratio (application / bare)    "
        << QString::number(double(appCold) / double(bareCold), 'f', 1).rightJustified(7) << "   "
        << QString::number(double(appWarm) / double(bareWarm), 'f', 1).rightJustified(7) << "\n";
    out << "peak memory (ru_maxrss, KiB): at start " << before << ", after the bare window "
        << afterBare << ", after the application " << afterApp << " (+" << (afterApp - afterBare)
        << ")\n";
    return 0;
}
