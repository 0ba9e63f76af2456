// Routes between features: typed destinations backed by the scene registry, their stand-ins,
// the one way of pushing a screen and the login gate.
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <memory>

#include "core/Session.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/PlainLabel.h"
#include "platform/SceneRegistry.h"
#include "platform/TabBarController.h"
#include "platform/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/HomeTab.h"
#include "ui/LoginGate.h"
#include "ui/PlaceholderScreen.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"

using platform::NavigationController;
using platform::SceneRegistry;
using platform::ViewController;
using ui::PlaceholderScreen;

namespace {

// A destination of a feature under test, the way ui/Routes.h declares them.
const ui::Route<QJsonObject, QString> kDetail{"DetailViewController", "详情", {"info", "mode"}};

// The real screen a feature registers for kDetail: typed setters, no names looked up.
class DetailViewController : public ViewController {
    Q_OBJECT
public:
    DetailViewController(const QJsonObject& info, const QString& mode) : info(info), mode(mode) {
        setObjectName(QStringLiteral("DetailViewController"));
    }
    QJsonObject info;
    QString mode;
};

// A screen that notes whether each appearance was animated.
class AppearanceScreen : public ViewController {
    Q_OBJECT
public:
    QList<bool> animatedAppearances;

protected:
    void viewWillAppear(bool animated) override { animatedAppearances.append(animated); }
};

class FakeHome : public ViewController, public ui::HomeTab {
    Q_OBJECT
public:
    void openJS(int) override {}
    void addZhuan() override {}
    void stop() override {}
    void start() override {}
    void setloctionText() override {}
};

PlaceholderScreen* standIn(ViewController* screen) {
    return qobject_cast<PlaceholderScreen*>(screen);
}

}  // namespace

class RoutesTest : public QObject {
    Q_OBJECT

private:
    platform::Window* m_window = nullptr;
    platform::TabBarController* m_tabs = nullptr;
    NavigationController* m_stack = nullptr;

    int loginScenesUp() const {
        int count = 0;
        for (ViewController* shown : m_window->presentedControllers()) {
            count += shown->property("sceneIdentifier").toString() == ui::routes::login.id();
        }
        return count;
    }

private Q_SLOTS:
    void init() {
        core::Session::shared().reset();
        SceneRegistry::unregisterScene(kDetail.id());
        SceneRegistry::unregisterScene(ui::routes::login.id());
        m_window = testsupport::openTestWindow();
        m_tabs = new platform::TabBarController;
        m_stack = new NavigationController(new ViewController);
        m_tabs->setViewControllers({m_stack, new NavigationController(new ViewController)});
        m_window->setRootViewController(m_tabs);
    }

    void cleanup() { testsupport::closeTestWindow(m_window); }

    // Until its feature registers it, a route makes a stand-in that shows and keeps its typed
    // arguments under their names, carries the real screen's class name and the route's title.
    void standInRecordsItsArguments_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("sceneId");
        QTest::addColumn<QVariantMap>("received");

        const QJsonObject order{{"orderid", "77"}, {"customername", "张三"}};
        const QJsonArray coupons{QJsonObject{{"id", 1}}};
        QTest::newRow("order") << "orderInfo"
                               << "OrderInfoViewController"
                               << "OrderInfoViewController"
                               << QVariantMap{{"orderInfo", QVariant::fromValue(order)}};
        QTest::newRow("transfer, two arguments")
            << "findInfo"
            << "FindInfoViewController"
            << "FindInfoViewController"
            << QVariantMap{{"findInfo", QVariant::fromValue(order)},
                           {"pageinfo", QStringLiteral("jieinfo")}};
        QTest::newRow("chat") << "conversation"
                              << "ConversationViewController"
                              << "ConversationViewController"
                              << QVariantMap{{"conversationType", 1},
                                             {"targetId", QStringLiteral("2001")},
                                             {"title", QStringLiteral("与 张三 ")}};
        QTest::newRow("coupons") << "coupons"
                                 << "CouponViewController"
                                 << "CouponViewController"
                                 << QVariantMap{{"couponInfo", QVariant::fromValue(coupons)}};
        QTest::newRow("consultant: scene id and class differ")
            << "consultantVerify"
            << "ConsultantverifyViewController"
            << "consultantverify" << QVariantMap();
    }
    void standInRecordsItsArguments() {
        QFETCH(QString, route);
        QFETCH(QString, className);
        QFETCH(QString, sceneId);
        QFETCH(QVariantMap, received);
        const QJsonObject order{{"orderid", "77"}, {"customername", "张三"}};
        ViewController* screen = nullptr;
        if (route == "orderInfo") {
            screen = ui::routes::orderInfo(order);
        } else if (route == "findInfo") {
            screen = ui::routes::findInfo(order, QStringLiteral("jieinfo"));
        } else if (route == "conversation") {
            screen =
                ui::routes::conversation(1, QStringLiteral("2001"), QStringLiteral("与 张三 "));
        } else if (route == "coupons") {
            screen = ui::routes::coupons(QJsonArray{QJsonObject{{"id", 1}}});
        } else {
            screen = ui::routes::consultantVerify();
        }
        std::unique_ptr<ViewController> owned(screen);
        PlaceholderScreen* shown = standIn(screen);
        QVERIFY(shown);
        QCOMPARE(shown->objectName(), className);
        QCOMPARE(shown->property("sceneIdentifier").toString(), sceneId);
        QCOMPARE(shown->received(), received);
        QVERIFY(!shown->title().isEmpty());

        // What it was opened with is on the screen, as plain text.
        shown->loadViewIfNeeded();
        auto* label = shown->findChild<platform::PlainLabel*>(QStringLiteral("placeholderLabel"));
        QVERIFY(label);
        QVERIFY(label->text().contains(className));
        for (auto it = received.cbegin(); it != received.cend(); ++it) {
            QVERIFY2(label->text().contains(it.key() + QStringLiteral(": ")),
                     qPrintable(label->text()));
        }
    }

    // The feature's screen replaces the stand-in; the caller's line stays the same.
    void registeredScreenTakesTheArguments() {
        const QJsonObject info{{"id", "9"}};
        std::unique_ptr<ViewController> before(kDetail(info, QStringLiteral("edit")));
        QVERIFY(standIn(before.get()));
        QVERIFY(!kDetail.isRegistered());

        kDetail.registerScreen([](const QJsonObject& i, const QString& mode) {
            return new DetailViewController(i, mode);
        });
        QVERIFY(kDetail.isRegistered());
        QVERIFY(SceneRegistry::contains(QStringLiteral("DetailViewController")));
        std::unique_ptr<ViewController> after(kDetail(info, QStringLiteral("edit")));
        auto* detail = qobject_cast<DetailViewController*>(after.get());
        QVERIFY(detail);
        QCOMPARE(detail->info, info);
        QCOMPARE(detail->mode, QStringLiteral("edit"));
        QCOMPARE(detail->property("sceneIdentifier").toString(), kDetail.id());

        // The shell's own stand-ins never replace a feature's screen.
        kDetail.registerScreenIfMissing(
            [](const QJsonObject&, const QString&) { return new ViewController; });
        std::unique_ptr<ViewController> again(kDetail(info, QString()));
        QVERIFY(qobject_cast<DetailViewController*>(again.get()));
    }

    // The registry keeps the arguments of a registration: asked with others, it makes nothing.
    void registryRefusesOtherArguments() {
        SceneRegistry::registerScene<QString>(kDetail.id(),
                                              [](const QString&) { return new ViewController; });
        QCOMPARE(SceneRegistry::instantiate(kDetail.id(), QJsonObject(), QString()), nullptr);
        QCOMPARE(SceneRegistry::instantiate(kDetail.id()), nullptr);
        QCOMPARE(kDetail(QJsonObject(), QString()), nullptr);
        std::unique_ptr<ViewController> right(
            SceneRegistry::instantiate(kDetail.id(), QStringLiteral("x")));
        QVERIFY(right);
        // A plain scene is the registration without arguments.
        SceneRegistry::registerScene(kDetail.id(), [] { return new ViewController; });
        std::unique_ptr<ViewController> plain(SceneRegistry::instantiate(kDetail.id()));
        QVERIFY(plain);
        QCOMPARE(SceneRegistry::instantiate(kDetail.id(), QStringLiteral("x")), nullptr);
    }

    // Every destination has its own identifier, a stand-in, and the tab roots have titles.
    void routeTableIsConsistent() {
        using namespace ui::routes;
        const QList<QString> ids{
            home.id(),           products.id(),       messages.id(),         my.id(),
            login.id(),          realNameVerify.id(), consultantVerify.id(), about.id(),
            cityChooser.id(),    productInfo.id(),    declaration.id(),      orderInfo.id(),
            transferMarket.id(), findInfo.id(),       conversation.id(),     tradingInfo.id(),
            coupons.id(),        moneyResult.id(),    phoneBinding.id(),     security.id(),
            setPayPassword.id(), myZhuanInfo.id(),    addShuai.id(),         myShuaiList.id()};
        QCOMPARE(QSet<QString>(ids.cbegin(), ids.cend()).size(), ids.size());
        for (const ui::Route<>* root : {&home, &products, &messages, &my}) {
            std::unique_ptr<ViewController> screen((*root)());
            QVERIFY(screen);
            QCOMPARE(screen->title(), root->title());
            QCOMPARE(screen->property("sceneIdentifier").toString(), root->id());
        }
    }

    // The usual push: the opener's back button untitled, no tab bar, animated.
    void pushTheUsualWay() {
        ViewController* opener = m_stack->topViewController();
        auto* screen = new AppearanceScreen;
        QVERIFY(ui::ScreenPush::push(opener, screen));
        QCOMPARE(m_stack->topViewController(), screen);
        QCOMPARE(opener->navigationItem()->backBarButtonTitle(), std::optional<QString>(QString()));
        QVERIFY(screen->hidesBottomBarWhenPushed());
        QVERIFY(m_tabs->isTabBarHidden());
        QCOMPARE(screen->animatedAppearances, QList<bool>{true});
    }

    // The styles screens were described with: another back title, none, no animation.
    void pushStyles() {
        ViewController* opener = m_stack->topViewController();
        opener->navigationItem()->setBackBarButtonTitle(QStringLiteral("旧"));
        QVERIFY(ui::ScreenPush::push(opener, new ViewController,
                                     ui::ScreenPush::backTitled(std::nullopt)));
        QCOMPARE(opener->navigationItem()->backBarButtonTitle(),
                 std::optional<QString>(QStringLiteral("旧")));

        ViewController* second = m_stack->topViewController();
        ui::ScreenPush::Style style = ui::ScreenPush::backTitled(QStringLiteral("返回"));
        style.animated = false;
        auto* third = new AppearanceScreen;
        QVERIFY(ui::ScreenPush::push(m_stack, third, style));  // the stack's top opens
        QCOMPARE(second->navigationItem()->backBarButtonTitle(),
                 std::optional<QString>(QStringLiteral("返回")));
        QCOMPARE(third->animatedAppearances, QList<bool>{false});
    }

    // Coming back from a second pushed screen, the first still shows without the tab bar: the
    // flag stays on every pushed screen (it is not cleared after the push).
    void tabBarStaysHiddenComingBack() {
        ViewController* root = m_stack->topViewController();
        auto* first = new ViewController;
        QVERIFY(ui::ScreenPush::push(root, first));
        QVERIFY(ui::ScreenPush::push(first, new ViewController));
        QVERIFY(m_tabs->isTabBarHidden());
        m_stack->popViewController(false);
        QCOMPARE(m_stack->topViewController(), first);
        QVERIFY(m_tabs->isTabBarHidden());
        m_stack->popViewController(false);
        QVERIFY(!m_tabs->isTabBarHidden());
    }

    // Without a stack the screen is not leaked and nothing is pushed.
    void pushWithoutStack() {
        QPointer<ViewController> screen = new ViewController;
        ViewController loose;
        QVERIFY(!ui::ScreenPush::push(&loose, screen.data()));
        QVERIFY(screen.isNull());
        QPointer<ViewController> other = new ViewController;
        QVERIFY(!ui::ScreenPush::push(static_cast<NavigationController*>(nullptr), other.data()));
        QVERIFY(other.isNull());
        QVERIFY(!ui::ScreenPush::push(m_stack->topViewController(), nullptr));
        QCOMPARE(m_stack->viewControllers().size(), 1);
    }

    // Signed in, the gate lets the screen go on and shows nothing.
    void gateWhenSignedIn() {
        core::Session::shared().isLogin = true;
        QVERIFY(ui::LoginGate::require(m_stack->topViewController()));
        QCOMPARE(loginScenesUp(), 0);
    }

    // Signed out, however many gates ask, from wherever in the window, one sign-in scene shows.
    void gatePresentsOnce() {
        ViewController* root = m_stack->topViewController();
        auto* pushed = new ViewController;
        QVERIFY(ui::ScreenPush::push(root, pushed));

        QVERIFY(!ui::LoginGate::require(pushed));
        QCOMPARE(loginScenesUp(), 1);
        ViewController* login = ui::LoginGate::presented(root);
        QVERIFY(login);
        QCOMPARE(m_tabs->presentedViewController(), login);

        QVERIFY(!ui::LoginGate::require(root));
        QCOMPARE(ui::LoginGate::present(m_tabs), login);
        // Asked from inside the sign-in flow itself, too.
        QCOMPARE(ui::LoginGate::present(login), login);
        QCOMPARE(loginScenesUp(), 1);
        QVERIFY(!login->presentedViewController());
    }

    // Over a screen presented already, the sign-in scene goes on top of it; the registered
    // scene is the one shown.
    void gatePresentsOnTop() {
        ui::routes::login.registerScreen([] {
            auto* scene = new ViewController;
            scene->setObjectName(QStringLiteral("SignInFlow"));
            return scene;
        });
        auto* sheet = new ViewController;
        QVERIFY(m_tabs->presentViewController(sheet, false));
        ViewController* login = ui::LoginGate::present(m_stack->topViewController());
        QVERIFY(login);
        QCOMPARE(login->objectName(), QStringLiteral("SignInFlow"));
        QCOMPARE(sheet->presentedViewController(), login);
        QCOMPARE(ui::LoginGate::present(sheet), login);
        QCOMPARE(loginScenesUp(), 1);
        SceneRegistry::unregisterScene(ui::routes::login.id());
    }

    void homeTabOf() {
        FakeHome home;
        ViewController plain;
        QCOMPARE(ui::HomeTab::of(&home), static_cast<ui::HomeTab*>(&home));
        QCOMPARE(ui::HomeTab::of(&plain), nullptr);
        QCOMPARE(ui::HomeTab::of(nullptr), nullptr);
    }
};

BROKER_TEST_MAIN(RoutesTest)
#include "tst_routes.moc"
