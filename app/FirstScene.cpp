/*
 * Puts a new introduction screen at the root of a window, then shows it.
 */
#include "app/FirstScene.h"

#include "app/IntroductionViewController.h"
#include "platform/Window.h"

namespace app {

void FirstScene::show(platform::Window& window) {
    window.setRootViewController(new IntroductionViewController);
    window.makeKeyAndVisible();
}

}  // namespace app
