// The application: one phone-sized window per user that opens on the first-launch guide. A
// later launch hands its request (a quick action, an address, an opened notification) to the
// running instance and ends.
#include <QApplication>
#include <QTimer>

#include "app/AppDelegate.h"
#include "app/LaunchRequest.h"
#include "app/SingleInstance.h"

int main(int argc, char** argv) {
    // The web pages' engine shares OpenGL contexts with the windows; it must be said before the
    // application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("LoanBroker"));
    QCoreApplication::setApplicationName(QStringLiteral("LoanBroker"));

    const app::LaunchRequest request = app::LaunchRequest::fromArguments(app.arguments());
    // One instance per user and settings file (another settings file is another profile).
    app::SingleInstance instance(app::SingleInstance::applicationServerName());
    if (instance.start() == app::SingleInstance::Role::Secondary) {
        return app::SingleInstance::sendMessage(instance.serverName(), request.message()) ? 0 : 1;
    }

    app::AppDelegate delegate;
    delegate.didFinishLaunchingWithOptions();
    delegate.listenTo(&instance);
    // What launched the application arrives after the launch, as it would on the phone.
    QTimer::singleShot(0, &delegate,
                       [&delegate, request] { delegate.handleLaunchRequest(request); });
    return app.exec();
}
