#include "account/AccountScenes.h"

#include "account/LoginTestViewController.h"
#include "account/LoginViewController.h"
#include "account/OpinionViewController.h"
#include "account/RealNameverifyViewController.h"
#include "account/SettingViewController.h"
#include "ui/Routes.h"

namespace account {

void registerScenes() {
    ui::routes::login.registerScreen(
        [] { return new LoginTestViewController(new LoginViewController); });
    ui::routes::realNameVerify.registerScreen([] {
        auto* screen = new RealNameverifyViewController;
        screen->setTitle(QStringLiteral("实名认证"));
        return screen;
    });
    ui::routes::settings.registerScreen([] { return new SettingViewController; });
    ui::routes::feedback.registerScreen([] { return new OpinionViewController; });
}

}  // namespace account
