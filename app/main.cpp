#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    // The web pages' engine shares OpenGL contexts with the windows; it must be said before the
    // application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("LoanBroker"));
    QCoreApplication::setApplicationName(QStringLiteral("LoanBroker"));
    QLabel label(QStringLiteral("贷款经纪"));
    label.resize(375, 667);
    label.show();
    return app.exec();
}
