#include "app/FirstScene.h"

#include "app/IntroductionViewController.h"
#include "app/MainPagePlaceholder.h"
#include "platform/Window.h"

namespace app {

void FirstScene::show(platform::Window& window) {
    MainPagePlaceholder::registerIfMissing();
    window.setRootViewController(new IntroductionViewController);
    window.makeKeyAndVisible();
}

}  // namespace app
