#include <QApplication>

#include "app/AppDelegate.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("LoanBroker"));
    QCoreApplication::setApplicationName(QStringLiteral("LoanBroker"));
    app::AppDelegate delegate;
    delegate.didFinishLaunchingWithOptions();
    return app.exec();
}
