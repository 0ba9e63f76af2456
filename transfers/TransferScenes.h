#pragma once

namespace transfers {

// Puts the transfer market's screens on their routes.
void registerScenes();

}  // namespace transfers
