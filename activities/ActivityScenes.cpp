#include "activities/ActivityScenes.h"

#include "activities/NewInfoViewController.h"
#include "ui/Routes.h"

namespace activities {

void registerScenes() {
    ui::routes::activityInfo.registerScreen(
        [](const QJsonObject& info, const QString& chuanStr, const QString& joinOrPub) {
            auto* screen = new NewInfoViewController;
            screen->setFindInfo(info);
            screen->setChuanStr(chuanStr);
            screen->setJoinOrPub(joinOrPub);
            return screen;
        });
}

}  // namespace activities
