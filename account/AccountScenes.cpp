/*
 * Ties the account screens to their entries in the route table by handing each entry a function
 * that makes the screen. A screen whose title is the same for every opener gets it inside that
 * function; the others leave it to the opener. The consultant verification is registered twice,
 * under its route and under its class name, from one shared function.
 */
#include "account/AccountScenes.h"

#include "account/ConsultantverifyViewController.h"
#include "account/HomePhoneViewController.h"
#include "account/LoginTestViewController.h"
#include "account/LoginViewController.h"
#include "account/MyCompanyViewController.h"
#include "account/MyViewController.h"
#include "account/OpinionViewController.h"
#include "account/RealNameverifyViewController.h"
#include "account/SafeViewController.h"
#include "account/SettingViewController.h"
#include "platform/SceneRegistry.h"
#include "ui/Routes.h"
#include "ui/web/WebModuleLoader.h"

namespace account {

void registerScenes() {
    // The sign-in screen goes inside its own navigation controller, so openers receive the whole
    // flow and not a bare screen.
    ui::routes::login.registerScreen(
        [] { return new LoginTestViewController(new LoginViewController); });
    ui::routes::realNameVerify.registerScreen([] {
        auto* screen = new RealNameverifyViewController;
        screen->setTitle(QStringLiteral("实名认证"));
        return screen;
    });
    ui::routes::my.registerScreen([] { return new MyViewController; });
    // The web page; the opener's title picks the service page it shows.
    ui::routes::about.registerScreen(
        [] { return ui::WebModuleLoader::webViewController(QStringLiteral("关于我们")); });
    // Kept in a variable because both registrations below use it: whichever way the screen is
    // opened, it has the same title.
    const auto consultantVerify = [] {
        auto* screen = new ConsultantverifyViewController;
        screen->setTitle(QStringLiteral("金融顾问认证"));
        // The cast makes the function's deduced return type the base class pointer instead of the
        // concrete screen's.
        return static_cast<platform::ViewController*>(screen);
    };
    ui::routes::consultantVerify.registerScreen(consultantVerify);
    // The web pages' bridge names it by its class.
    platform::SceneRegistry::registerScene<>(ui::routes::consultantVerify.className(),
                                             consultantVerify);
    // Openers title these two as they need (the declaration form's binding has none).
    ui::routes::phoneBinding.registerScreen([] { return new HomePhoneViewController; });
    ui::routes::security.registerScreen([] { return new SafeViewController; });
    ui::routes::settings.registerScreen([] { return new SettingViewController; });
    ui::routes::feedback.registerScreen([] { return new OpinionViewController; });
    ui::routes::partner.registerScreen([] {
        auto* screen = new MyCompanyViewController;
        screen->setTitle(QStringLiteral("赚钱合伙人"));
        return screen;
    });
}

}  // namespace account
