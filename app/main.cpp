// The application: one phone-sized window per user that opens on the first-launch guide. A
// later launch hands its quick action (--action=<n>) to the running instance and ends.
#include <QApplication>
#include <QTimer>

#include "app/AppDelegate.h"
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
    // The web pages' engine shares OpenGL contexts with the windows; it must be said before the
    // application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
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
