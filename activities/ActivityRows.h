#pragma once

#include <QJsonObject>

namespace platform {
class NavigationController;
class ViewController;
}  // namespace platform

// What the activity lists do with a row, in one place.
namespace activities::rows {

// The chat with the row's organiser ("userinfo"): signed in only; the organiser is stored for
// the chat's name and picture first ("add" without a picture).
void chatWithOrganiser(platform::ViewController* from, platform::NavigationController* nav,
                       const QJsonObject& record);

}  // namespace activities::rows
