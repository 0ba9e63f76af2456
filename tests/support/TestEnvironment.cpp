#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <map>
#include <string>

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
    // Offscreen even when started from a desktop; a test of the X server's own part names it.
    qputenv("QT_QPA_PLATFORM",
            qEnvironmentVariable("BROKER_TEST_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    // The web pages' engine shares OpenGL contexts; it must be said before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setOrganizationName(QStringLiteral("LoanBroker"));
    QCoreApplication::setApplicationName(QStringLiteral("LoanBrokerTest"));
    platform::Clock::useVirtualTime();
}

namespace {
std::map<std::string, int (*)(int, char**)>& registeredTests() {
    static std::map<std::string, int (*)(int, char**)> tests;
    return tests;
}
}  // namespace

int registerTest(const char* name, int (*run)(int, char**)) {
    registeredTests()[name] = run;
    return 0;
}

int runRegisteredTest(const char* name, int argc, char** argv) {
    const auto found = registeredTests().find(name);
    if (found == registeredTests().end()) {
        std::fprintf(stderr, "no test %s in this program\n", name);
        return 1;
    }
    return found->second(argc, argv);
}

}  // namespace testsupport
