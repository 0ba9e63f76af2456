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

// QTEST_MAIN with a private environment and virtual time.
#define BROKER_TEST_MAIN(TestObject)             \
    int main(int argc, char** argv) {            \
        testsupport::initEnvironment();          \
        QApplication app(argc, argv);            \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        TestObject tc;                           \
        QTEST_SET_MAIN_SOURCE_PATH               \
        return QTest::qExec(&tc, argc, argv);    \
    }
