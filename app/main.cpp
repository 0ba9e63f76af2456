// The application: one phone-sized window that opens on the first-launch guide.
#include <QApplication>

#include "app/AppDelegate.h"

int main(int argc, char** argv) {
    // The web pages' engine shares OpenGL contexts with the windows; it must be said before the
    // application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("LoanBroker"));
    QCoreApplication::setApplicationName(QStringLiteral("LoanBroker"));
    app::AppDelegate delegate;
    delegate.didFinishLaunchingWithOptions();
    return app.exec();
}
