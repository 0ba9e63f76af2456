/*
 * Gives the routes home and cityChooser a factory each; every call of it makes a new controller.
 */
#include "home/HomeScenes.h"

#include "home/HomeViewController.h"
#include "home/LocationViewController.h"
#include "ui/Routes.h"

namespace home {

void registerScenes() {
    ui::routes::home.registerScreen([] { return new HomeViewController; });
    ui::routes::cityChooser.registerScreen([] { return new LocationViewController; });
}

}  // namespace home
