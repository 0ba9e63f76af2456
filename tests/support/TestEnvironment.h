#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// Gives a test process its own config, data and documents folders (XDG variables pointed at a
// temporary folder) before the application object exists, and puts the clock in virtual time.
// Call initEnvironment() first thing in main, or use BROKER_TEST_MAIN.
void initEnvironment();
QString tempRoot();

}  // namespace testsupport

#include <QApplication>
#include <QTest>

// QTEST_MAIN with a private environment and virtual time. As in the application, contexts are
// shared before the application exists, for a web page the test may open from the web module.
#define BROKER_TEST_MAIN(TestObject)                                \
    int main(int argc, char** argv) {                               \
        testsupport::initEnvironment();                             \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); \
        QApplication app(argc, argv);                               \
        app.setAttribute(Qt::AA_Use96Dpi, true);                    \
        TestObject tc;                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                  \
        return QTest::qExec(&tc, argc, argv);                       \
    }
