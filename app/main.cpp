// The application: one phone-sized window per user that opens on the first-launch guide. A
// later launch hands its quick action (--action=<n>) to the running instance and ends.
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "app/AppDelegate.h"
#include "app/LaunchSteps.h"
#include "app/QuickActions.h"
#include "app/SingleInstance.h"
#include "platform/Window.h"

namespace {

void bringToFront(app::AppDelegate& delegate) {
    if (platform::Window* window = delegate.window()) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->activateWindow();
    }
}

}  // namespace

int main(int argc, char** argv) {
    app::LaunchSteps::mark("main");
    // The web pages' engine, opened later from its module, shares OpenGL contexts with the
    // windows: a Qt Core attribute that must be set before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app::LaunchSteps::mark("application");
    QCoreApplication::setOrganizationName(QStringLiteral("LoanBroker"));
    QCoreApplication::setApplicationName(QStringLiteral("LoanBroker"));

    const std::optional<int> action = app::QuickActions::actionFromArguments(app.arguments());
    // One instance per user and settings file (another settings file is another profile).
    app::SingleInstance instance(app::SingleInstance::applicationServerName());
    if (instance.start() == app::SingleInstance::Role::Secondary) {
        const QByteArray message = action ? app::SingleInstance::actionMessage(*action)
                                          : app::SingleInstance::activateMessage();
        return app::SingleInstance::sendMessage(instance.serverName(), message) ? 0 : 1;
    }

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
    QObject::connect(&instance, &app::SingleInstance::actionRequested, &delegate,
                     [&delegate](int number) {
                         bringToFront(delegate);
                         delegate.performQuickAction(number);
                     });
    QObject::connect(&instance, &app::SingleInstance::activationRequested, &delegate,
                     [&delegate] { bringToFront(delegate); });
    if (action) {
        // The action that launched the application arrives after the launch, as a quick action.
        QTimer::singleShot(0, &delegate,
                           [&delegate, number = *action] { delegate.performQuickAction(number); });
    }
    return app.exec();
}
