/*
 * Connects routes to the screens of this module, so that callers can open them through ui::routes
 * without including their headers. Each factory makes a new screen with no parent and hands it to
 * its caller.
 */
#include "transfers/TransferScenes.h"

#include "transfers/AddShuaiViewController.h"
#include "transfers/FindInfoViewController.h"
#include "transfers/FindViewController.h"
#include "transfers/MyShuaiListViewController.h"
#include "transfers/MyZhuanInfoViewController.h"
#include "ui/Routes.h"

namespace transfers {

void registerScenes() {
    // The page type is set before the screen is handed over, so it is in place when the screen is
    // shown. BannerRoutes passes "1" for "zhuandan" and "0" for "jiedan".
    ui::routes::transferMarket.registerScreen([](const QString& pageType) {
        auto* screen = new FindViewController;
        screen->pageType = pageType;
        return screen;
    });
    ui::routes::findInfo.registerScreen([](const QJsonObject& info, const QString& pageinfo) {
        auto* screen = new FindInfoViewController;
        screen->findInfo = info;
        screen->pageinfo = pageinfo;
        return screen;
    });
    ui::routes::myZhuanInfo.registerScreen([](const QJsonObject& info, const QString& pageinfo) {
        auto* screen = new MyZhuanInfoViewController;
        screen->findInfo = info;
        screen->pageinfo = pageinfo;
        return screen;
    });
    ui::routes::addShuai.registerScreen([] { return new AddShuaiViewController; });
    ui::routes::myShuaiList.registerScreen([] { return new MyShuaiListViewController; });
}

}  // namespace transfers
