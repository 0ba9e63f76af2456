#pragma once

namespace home {

// Registers the home screens other features open (ui/Routes.h): ui::routes::home (tab 0's root,
// a ui::HomeTab) and ui::routes::cityChooser (presented by the home page's city button and by
// the tab bar controller's location prompt). The shell calls it at launch.
void registerScenes();

}  // namespace home
