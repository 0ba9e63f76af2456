#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// Gives a test process its own config, data and documents folders (XDG variables pointed at a
// temporary folder) before the application object exists, and puts the clock in virtual time.
// Call initEnvironment() first thing in main, or use BROKER_TEST_MAIN.
void initEnvironment();
QString tempRoot();
// Runs the test registered under name (BROKER_UNITY_TESTS); 1 if this program has none.
int runRegisteredTest(const char* name, int argc, char** argv);

}  // namespace testsupport

#include <QApplication>
#include <QTest>

// QTEST_MAIN with a private environment and virtual time. As in the application, contexts are
// shared before the application exists, for a web page the test may open from the web module.
#define BROKER_TEST_RUN(TestObject, argc, argv)                 \
    testsupport::initEnvironment();                             \
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); \
    QApplication app(argc, argv);                               \
    app.setAttribute(Qt::AA_Use96Dpi, true);                    \
    TestObject tc;                                              \
    QTEST_SET_MAIN_SOURCE_PATH                                  \
    return QTest::qExec(&tc, argc, argv);

#ifdef BROKER_TEST_UNIT
// The test is compiled with others of its folder in one unit (BROKER_UNITY_TESTS), each in a
// namespace of its own under BROKER_TEST_NAME; its program's main() runs it by name.
namespace testsupport {
int registerTest(const char* name, int (*run)(int, char**));
}
#define BROKER_TEST_REGISTER(run)                            \
    [[maybe_unused]] static const int brokerTestRegistered = \
        testsupport::registerTest(BROKER_TEST_NAME, run);
#define BROKER_TEST_MAIN(TestObject)                  \
    static int brokerRunTest(int argc, char** argv);  \
    BROKER_TEST_REGISTER(brokerRunTest)               \
    static int brokerRunTest(int argc, char** argv) { \
        BROKER_TEST_RUN(TestObject, argc, argv)       \
    }
#else
#define BROKER_TEST_MAIN(TestObject)            \
    int main(int argc, char** argv) {           \
        BROKER_TEST_RUN(TestObject, argc, argv) \
    }
#endif
