// Two quick taps on "下一步" push the next step of the sign-in road once: the navigation stack
// ignores a push while its transition runs. Animations run in virtual time here.
#include <QLabel>
#include <QPushButton>

#include "account/AccountScenes.h"
#include "account/AccountTestSupport.h"
#include "account/LoginViewController.h"
#include "account/TestPhoneViewController.h"
#include "account/WeChatInfoViewController.h"
#include "platform/NavigationController.h"
#include "platform/SceneRegistry.h"
#include "sandbox/lib/DemoAccounts.h"
#include "support/TestEnvironment.h"
#include "ui/ZHPickView.h"

#include <QListWidget>

using account::LoginViewController;
using accounttest::Fixture;
using kits::share::WeChatAuth;
using platform::Animation;
using platform::Clock;
using sandbox::DemoAccounts;

class TestDoubleTap : public QObject {
    Q_OBJECT

private:
    Fixture f;
    QPointer<LoginViewController> screen;

    platform::NavigationController* nav() const { return screen->navigationController(); }

    template <typename T>
    int countOnStack() const {
        int n = 0;
        for (platform::ViewController* c : nav()->viewControllers()) {
            n += qobject_cast<T*>(c) ? 1 : 0;
        }
        return n;
    }

    // Two taps 60 ms apart, as a quick finger makes them.
    static void doubleTap(QPushButton* button) {
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        Clock::advance(60);
        if (button->isVisible() && button->isEnabled()) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }

private Q_SLOTS:
    void initTestCase() { account::registerScenes(); }

    void init() {
        f.setUp();
        platform::ViewController* scene =
            platform::SceneRegistry::instantiate(QStringLiteral("loginScene"));
        QVERIFY(scene);
        QVERIFY(f.root->presentViewController(scene, false));
        screen = f.find<LoginViewController>();
        QVERIFY(screen);
        Animation::setInstant(false);
    }

    void cleanup() {
        Clock::advance(1000);
        Animation::setInstant(true);
        f.tearDown();
    }

    // The code road: a new number's "下一步" opens "完善资料" once.
    void codeRoadPushesTheProfileOnce() {
        Fixture::type(f.find<QLineEdit>("phoneNum"), "13712345678");
        Fixture::tap(f.find<QPushButton>("getCodeBtn"));
        QTRY_VERIFY(screen->isGetCode());
        Fixture::type(f.find<QLineEdit>("codeNum"), DemoAccounts::kDemoCode);

        doubleTap(f.find<QPushButton>("nextBtn"));
        QVERIFY(nav()->isTransitioning());
        Clock::advance(Animation::kDefaultDurationMs);
        QVERIFY(!nav()->isTransitioning());
        QCOMPARE(nav()->viewControllers().size(), 2);
        QCOMPARE(countOnStack<account::WeChatInfoViewController>(), 1);
        QCOMPARE(nav()->topViewController()->title(), QString("完善资料"));

        // Once the move is over, the stack takes pushes and pops again.
        nav()->popViewController(true);
        Clock::advance(Animation::kDefaultDurationMs);
        QCOMPARE(nav()->viewControllers().size(), 1);
    }

    // The WeChat road: the profile's "下一步" opens "验证手机" once.
    void weChatRoadPushesThePhoneBindingOnce() {
        WeChatAuth::setScript([] {
            return WeChatAuth::Result{200,
                                      {DemoAccounts::kDemoWeChatOpenId,
                                       DemoAccounts::kDemoWeChatToken, "微信昵称", QString()}};
        });
        Fixture::tap(f.find<QPushButton>("weChatLogin"));
        QTRY_COMPARE(nav()->viewControllers().size(), 2);
        Clock::advance(Animation::kDefaultDurationMs);
        auto* profile =
            qobject_cast<account::WeChatInfoViewController*>(nav()->topViewController());
        QVERIFY(profile && profile->weChatLogin());
        QCOMPARE(profile->findChild<QLabel*>("sexLabel")->text(), QString("女"));

        doubleTap(profile->findChild<QPushButton*>("nextStep"));
        Clock::advance(Animation::kDefaultDurationMs);
        QCOMPARE(nav()->viewControllers().size(), 3);
        QCOMPARE(countOnStack<account::TestPhoneViewController>(), 1);
        QCOMPARE(nav()->topViewController()->title(), QString("验证手机"));
    }

    // A pop asked for while a push still moves is ignored too, and so is a second pop.
    void popDuringTheMoveIsIgnored() {
        Fixture::type(f.find<QLineEdit>("phoneNum"), "13712345678");
        Fixture::tap(f.find<QPushButton>("getCodeBtn"));
        QTRY_VERIFY(screen->isGetCode());
        Fixture::type(f.find<QLineEdit>("codeNum"), DemoAccounts::kDemoCode);
        Fixture::tap(f.find<QPushButton>("nextBtn"));
        QVERIFY(nav()->popViewController(true) == nullptr);
        Clock::advance(Animation::kDefaultDurationMs + 20);  // whole frames of 16 ms
        QCOMPARE(nav()->viewControllers().size(), 2);

        QVERIFY(nav()->popViewController(true));
        QVERIFY(nav()->popViewController(true) == nullptr);
        Clock::advance(Animation::kDefaultDurationMs);
        QCOMPARE(nav()->viewControllers().size(), 1);
    }
};

BROKER_TEST_MAIN(TestDoubleTap)
#include "tst_doubletap.moc"
