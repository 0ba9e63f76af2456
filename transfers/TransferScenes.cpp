#include "transfers/TransferScenes.h"

#include "transfers/FindViewController.h"
#include "ui/Routes.h"

namespace transfers {

void registerScenes() {
    ui::routes::transferMarket.registerScreen([](const QString& pageType) {
        auto* screen = new FindViewController;
        screen->pageType = pageType;
        return screen;
    });
}

}  // namespace transfers
