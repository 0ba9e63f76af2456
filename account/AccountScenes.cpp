#include "account/AccountScenes.h"

#include "account/LoginTestViewController.h"
#include "account/LoginViewController.h"
#include "account/MyViewController.h"
#include "account/RealNameverifyViewController.h"
#include "ui/Routes.h"
#include "ui/web/webViewController.h"

namespace account {

void registerScenes() {
    ui::routes::login.registerScreen(
        [] { return new LoginTestViewController(new LoginViewController); });
    ui::routes::realNameVerify.registerScreen([] {
        auto* screen = new RealNameverifyViewController;
        screen->setTitle(QStringLiteral("实名认证"));
        return screen;
    });
    ui::routes::my.registerScreen([] { return new MyViewController; });
    // The web page; the opener's title picks the service page it shows.
    ui::routes::about.registerScreen([] { return new ui::webViewController; });
}

}  // namespace account
