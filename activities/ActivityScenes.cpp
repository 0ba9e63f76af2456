/*
 * Registers a factory for each activity screen on its route, so a screen can be opened through the
 * route without knowledge of its class; every factory call makes a new screen without a parent.
 */
#include "activities/ActivityScenes.h"

#include "activities/ActivityViewController.h"
#include "activities/FindPageViewController.h"
#include "activities/MissionViewController.h"
#include "activities/NewInfoViewController.h"
#include "ui/Routes.h"

namespace activities {

void registerScenes() {
    ui::routes::activityInfo.registerScreen(
        [](const QJsonObject& info, const QString& chuanStr, const QString& joinOrPub) {
            // The three values are set before the screen is returned, so the caller receives it
            // already filled.
            auto* screen = new NewInfoViewController;
            screen->setFindInfo(info);
            screen->setChuanStr(chuanStr);
            screen->setJoinOrPub(joinOrPub);
            return screen;
        });
    ui::routes::activityHall.registerScreen([] { return new ActivityViewController; });
    ui::routes::discover.registerScreen([] { return new FindPageViewController; });
    ui::routes::missions.registerScreen([] { return new MissionViewController; });
}

}  // namespace activities
