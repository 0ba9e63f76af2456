#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>

#include "platform/Clock.h"

namespace testsupport {

namespace {
QTemporaryDir* rootDir() {
    static QTemporaryDir* dir = new QTemporaryDir();  // lives for the process
    return dir;
}
}  // namespace

QString tempRoot() {
    // A test that starts itself again (to kill it) hands its folders to the child.
    const QString shared = qEnvironmentVariable("BROKER_TEST_ROOT");
    return shared.isEmpty() ? rootDir()->path() : shared;
}

void initEnvironment() {
    const QString root = tempRoot();
    for (const char* sub : {"config", "data", "cache"}) {
        QDir(root).mkpath(QString::fromLatin1(sub));
    }
    qputenv("XDG_CONFIG_HOME", QDir(root).filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", QDir(root).filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CACHE_HOME", QDir(root).filePath(QStringLiteral("cache")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The web pages' engine shares OpenGL contexts; it must be said before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setOrganizationName(QStringLiteral("LoanBroker"));
    QCoreApplication::setApplicationName(QStringLiteral("LoanBrokerTest"));
    platform::Clock::useVirtualTime();
}

}  // namespace testsupport
