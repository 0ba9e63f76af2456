// The floor of the start-up benchmark: a Qt Widgets program that shows one label of Chinese
// text in a window of the application's size, and nothing of ours. With
// BROKER_EXIT_AFTER_FIRST_FRAME set it ends as soon as its first frame is on the screen and
// says when that was, exactly as the application does. With BROKER_IDLE_MS set it stays that
// long (minimized too with BROKER_IDLE_MINIMIZED) and then says what it cost: the idle
// benchmark's floor.
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <chrono>
#include <cstdio>

namespace {

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The same marks the application prints, for the benchmark's break-down.
void mark(const char* step) {
    if (qEnvironmentVariableIsSet("BROKER_LAUNCH_STEPS")) {
        std::printf("launch-step %s %lld\n", step, nowNs());
    }
}

class FirstFrameExit : public QObject {
public:
    explicit FirstFrameExit(QWidget* window) : window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_) {
            QCoreApplication::instance()->removeEventFilter(this);
            // Painted and flushed within this event; the next turn of the loop is after it.
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::printf("first-frame %lld\n", nowNs());
                    std::fflush(stdout);
                    ::_exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* window_;
};

}  // namespace

int main(int argc, char** argv) {
    mark("main");
    QApplication app(argc, argv);
    mark("application");
    QLabel label(QStringLiteral("贷款经纪，一个标签"));
    label.setAlignment(Qt::AlignCenter);
    label.resize(375, 667);
    FirstFrameExit exit(&label);
    if (qEnvironmentVariableIsSet("BROKER_EXIT_AFTER_FIRST_FRAME")) {
        app.installEventFilter(&exit);
    }
    const int idleMs = qEnvironmentVariableIntValue("BROKER_IDLE_MS");
    int paints = 0;
    if (idleMs > 0) {
        // Counts paint events like the benchmark does in the application.
        class PaintCounter : public QObject {
        public:
            explicit PaintCounter(int* count) : count_(count) {}
            bool eventFilter(QObject*, QEvent* event) override {
                *count_ += event->type() == QEvent::Paint;
                return false;
            }
            int* count_;
        };
        app.installEventFilter(new PaintCounter(&paints));
        // The idle time starts once the window is up.
        QTimer::singleShot(500, &app, [&] {
            rusage before{};
            getrusage(RUSAGE_SELF, &before);
            const int paintsBefore = paints;
            QTimer::singleShot(idleMs, &app, [&, before, paintsBefore] {
                rusage after{};
                getrusage(RUSAGE_SELF, &after);
                const auto us = [](const timeval& t) { return t.tv_sec * 1000000LL + t.tv_usec; };
                std::printf("idle-cpu-us %lld\nidle-wakeups %ld\nidle-paints %d\n",
                            us(after.ru_utime) + us(after.ru_stime) - us(before.ru_utime) -
                                us(before.ru_stime),
                            after.ru_nvcsw + after.ru_nivcsw - before.ru_nvcsw - before.ru_nivcsw,
                            paints - paintsBefore);
                std::fflush(stdout);
                app.quit();
            });
        });
    }
    if (qEnvironmentVariableIsSet("BROKER_IDLE_MINIMIZED")) {
        label.showMinimized();
    } else {
        label.show();
    }
    mark("shown");
    return app.exec();
}
