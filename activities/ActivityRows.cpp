/*
 * Opens a chat with the organiser of a listed activity, provided the login gate lets the caller
 * through and the record names a user id.
 */
#include "activities/ActivityRows.h"

#include "core/JsonText.h"
#include "platform/ViewController.h"
#include "ui/ChatOpener.h"
#include "ui/LoginGate.h"
#include "ui/Routes.h"

namespace activities::rows {

void chatWithOrganiser(platform::ViewController* from, platform::NavigationController* nav,
                       const QJsonObject& record) {
    if (!ui::LoginGate::require(from)) {
        return;
    }
    // Without a "userinfo" object this is empty, and so is the id, which ends the call below.
    const QJsonObject organiser = record.value(QLatin1String("userinfo")).toObject();
    const QString userId = core::jsonText(organiser, "userid");
    if (userId.isEmpty()) {
        return;
    }
    ui::ChatOpener::open(from, nav, userId, core::jsonText(organiser, "nickname"),
                         core::jsonText(organiser, "avatar"));
}

}  // namespace activities::rows
