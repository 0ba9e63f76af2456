#pragma once

#include <QString>

#include "kits/supportchat/SupportChatViewController.h"

namespace platform {
class ViewController;
}

namespace ui {

// The customer-service chat as the home page and the "my" tab open it: the chosen city's group
// (the user default "kf_team_code", written by the city change) or the service's default group,
// no agent, single mode "0", push mode, and the signed-in user's picture.
class SupportChatEntry {
public:
    static const QString kDefaultGroup;

    static kits::supportchat::SupportChatOptions optionsForChosenCity();
    // Pushes the chat on from's navigation stack the usual way (ui::ScreenPush); null without
    // a stack.
    static kits::supportchat::SupportChatViewController* open(
        platform::ViewController* from,
        const kits::supportchat::SupportChatOptions& options = optionsForChosenCity());
};

}  // namespace ui
