#include "account/AccountScenes.h"

#include "account/LoginTestViewController.h"
#include "account/LoginViewController.h"
#include "account/MyCompanyViewController.h"
#include "account/RealNameverifyViewController.h"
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
    ui::routes::partner.registerScreen([] {
        auto* screen = new MyCompanyViewController;
        screen->setTitle(QStringLiteral("赚钱合伙人"));
        return screen;
    });
}

}  // namespace account
