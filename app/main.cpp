#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("LoanBroker"));
    QCoreApplication::setApplicationName(QStringLiteral("LoanBroker"));
    QLabel label(QStringLiteral("贷款经纪"));
    label.resize(375, 667);
    label.show();
    return app.exec();
}
