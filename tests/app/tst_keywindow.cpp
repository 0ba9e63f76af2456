// Runs on a real X server with no window manager (xvfb-run), where nothing but the application
// activates its window: offscreen, every shown window is active at once.
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "app/FirstScene.h"
#include "platform/Animation.h"
#include "platform/Clock.h"
#include "platform/SceneRegistry.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "support/StandInMainPage.h"
#include "support/TestEnvironment.h"

class TestKeyWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        platform::Animation::setInstant(true);
        platform::SceneRegistry::registerScene(QStringLiteral("mainPage"),
                                               [] { return new testsupport::StandInMainPage; });
        platform::UserDefaults::standard().removeObjectForKey(
            QStringLiteral("firstLaunchGuideLayerShow"));
    }

    // A fresh run: the guide answers Tab and Return before anything has been clicked.
    void theFirstScreenTakesTheKeysWithoutAClick() {
        platform::Window window;
        app::FirstScene::show(window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        QCOMPARE(focused->objectName(), QStringLiteral("jumpButton"));
        QTest::keyClick(window.windowHandle(), Qt::Key_Return);
        QTRY_COMPARE(window.rootViewController()->objectName(), QStringLiteral("TestMainPage"));
    }
};

BROKER_TEST_MAIN(TestKeyWindow)
#include "tst_keywindow.moc"
