#include "activities/ActivityRows.h"

#include "core/JsonText.h"
#include "core/RCDataBaseManager.h"
#include "kits/im/RCUserInfo.h"
#include "platform/NavigationController.h"
#include "platform/ViewController.h"
#include "ui/LoginGate.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"

namespace activities::rows {

void push(platform::ViewController* from, platform::NavigationController* nav,
          platform::ViewController* screen) {
    if (nav) {
        ui::ScreenPush::push(nav, screen);
    } else {
        ui::ScreenPush::push(from, screen);
    }
}

void chatWithOrganiser(platform::ViewController* from, platform::NavigationController* nav,
                       const QJsonObject& record) {
    if (!ui::LoginGate::require(from)) {
        return;
    }
    const QJsonObject organiser = record.value(QLatin1String("userinfo")).toObject();
    const QString userId = core::jsonText(organiser, "userid");
    if (userId.isEmpty()) {
        return;
    }
    const QString nickname = core::jsonText(organiser, "nickname");
    QString portrait = core::jsonText(organiser, "avatar");
    if (portrait.isEmpty()) {
        portrait = QStringLiteral("add");
    }
    core::RCDataBaseManager::shareInstance().insertUserToDB(
        kits::im::RCUserInfo(userId, nickname, portrait));
    platform::ViewController* chat =
        ui::routes::conversation(1, userId, QStringLiteral("与 %1 ").arg(nickname));
    if (!chat) {
        return;
    }
    chat->setTitle(QStringLiteral("与 %1 ").arg(nickname));
    push(from, nav, chat);
}

}  // namespace activities::rows
