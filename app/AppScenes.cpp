#include "app/AppScenes.h"

#include "account/AccountScenes.h"

#include "app/HomePlaceholderViewController.h"
#include "app/PageController.h"
#include "app/PlaceholderScreen.h"
#include "app/PushPageRouter.h"
#include "platform/SceneRegistry.h"
#include "platform/ViewController.h"
#include "ui/web/WebPageController.h"

namespace app {

namespace {

void placeholder(const QString& id, const QString& title) {
    if (!platform::SceneRegistry::contains(id)) {
        platform::SceneRegistry::registerPlaceholder(id, title);
    }
}

}  // namespace

void AppScenes::registerScenes() {
    account::registerScenes();
    // The screens notifications open, until their features register them.
    PlaceholderScreen::registerMissing(PushPageRouter::routedScreenClasses());
    // The screens the web pages' bridge opens: stand-ins that show what they were given.
    PlaceholderScreen::registerMissing(
        {QString::fromLatin1(ui::WebPageController::kResultScene),
         QString::fromLatin1(ui::WebPageController::kProductScene),
         QString::fromLatin1(ui::WebPageController::kConsultantScene)});
    platform::SceneRegistry::registerScene(kMainPage, [] { return new PageController(); });
    if (!platform::SceneRegistry::contains(QStringLiteral("HomeViewController"))) {
        platform::SceneRegistry::registerScene(QStringLiteral("HomeViewController"),
                                               [] { return new HomePlaceholderViewController(); });
    }
    placeholder(QStringLiteral("ProductViewController"), QStringLiteral("产品"));
    placeholder(QStringLiteral("MessageViewController"), QStringLiteral("消息"));
    placeholder(QStringLiteral("MyViewController"), QStringLiteral("我的"));
    placeholder(QStringLiteral("LocationViewController"), QStringLiteral("当前城市"));
    placeholder(QStringLiteral("DeclarationViewController"), QStringLiteral("申请条件"));
    placeholder(QStringLiteral("FindViewController"), QStringLiteral("转单"));
    placeholder(kLoginScene, QStringLiteral("登录"));
    placeholder(QStringLiteral("realnameverify"), QStringLiteral("实名认证"));
    placeholder(QStringLiteral("consultantverify"), QStringLiteral("金融顾问认证"));
    placeholder(QStringLiteral("aboutScene"), QStringLiteral("关于我们"));
}

platform::ViewController* AppScenes::presentedLogin(platform::ViewController* from) {
    for (platform::ViewController* shown = from ? from->presentedViewController() : nullptr; shown;
         shown = shown->presentedViewController()) {
        if (shown->property("sceneIdentifier").toString() == kLoginScene) {
            return shown;
        }
    }
    return nullptr;
}

platform::ViewController* AppScenes::presentLogin(platform::ViewController* from) {
    if (!from) {
        return nullptr;
    }
    // One sign-in scene at a time, however many gates or session ends ask for it.
    if (platform::ViewController* shown = presentedLogin(from)) {
        return shown;
    }
    platform::ViewController* top = from;
    while (top->presentedViewController()) {
        top = top->presentedViewController();
    }
    platform::ViewController* login = platform::SceneRegistry::instantiate(kLoginScene);
    if (!login) {
        return nullptr;
    }
    if (!top->presentViewController(login, true)) {
        delete login;
        return nullptr;
    }
    return login;
}

}  // namespace app
