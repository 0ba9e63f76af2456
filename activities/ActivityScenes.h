#pragma once

namespace activities {

// Puts the activity screens on their routes (ui/Routes.h).
void registerScenes();

}  // namespace activities
