// The application: one phone-sized window per user that opens on the first-launch guide. A
// later launch hands its request (a quick action, an address, an opened notification) to the
// running instance and ends.
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <thread>

#include "app/AppDelegate.h"
#include "app/LaunchRequest.h"
#include "app/LaunchSteps.h"
#include "app/SingleInstance.h"

int main(int argc, char** argv) {
    app::LaunchSteps::mark("main");
    // Reading the font configuration (some 15 ms of XML) is the first frame's largest single
    // step, and the first text waits for it: it runs on another core while the application
    // object is made. fontconfig is thread-safe; the launch waits for it before any font.
    std::thread fontConfig([] { FcInit(); });
    // The web pages' engine, opened later from its module, shares OpenGL contexts with the
    // windows: a Qt Core attribute that must be set before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app::LaunchSteps::mark("application");
    QCoreApplication::setOrganizationName(QStringLiteral("LoanBroker"));
    QCoreApplication::setApplicationName(QStringLiteral("LoanBroker"));

    const app::LaunchRequest request = app::LaunchRequest::fromArguments(app.arguments());
    // One instance per user and settings file (another settings file is another profile).
    app::SingleInstance instance(app::SingleInstance::applicationServerName());
    if (instance.start() == app::SingleInstance::Role::Secondary) {
        fontConfig.join();
        return app::SingleInstance::sendMessage(instance.serverName(), request.message()) ? 0 : 1;
    }

    fontConfig.join();
    app::LaunchSteps::mark("fonts");
    app::AppDelegate delegate;
    if (qEnvironmentVariableIsSet("BROKER_EXIT_AFTER_FIRST_FRAME")) {
        // Only the start-up benchmark sets it: the process ends as soon as its first frame is
        // on the screen, and says when that was (the monotonic clock, in nanoseconds).
        QObject::connect(&delegate, &app::AppDelegate::firstFrameShown, [] {
            std::printf("first-frame %lld\n", app::LaunchSteps::now());
            std::fflush(stdout);
            ::_exit(0);
        });
    }
    delegate.didFinishLaunchingWithOptions();
    delegate.listenTo(&instance);
    // What launched the application arrives after the launch, as it would on the phone.
    QTimer::singleShot(0, &delegate,
                       [&delegate, request] { delegate.handleLaunchRequest(request); });
    return app.exec();
}
