/*
 * Ties three routes to functions that build their screens, so callers can open them without
 * knowing the classes.
 */
#include "quickapply/QuickApplyScenes.h"

#include "quickapply/MyCustomerViewController.h"
#include "quickapply/SpeedOfTheDeclarationForProductViewController.h"
#include "quickapply/SpeedOfTheDeclarationViewController.h"
#include "ui/Routes.h"

namespace quickapply {

void registerScenes() {
    ui::routes::quickApply.registerScreen([] { return new SpeedOfTheDeclarationViewController; });
    ui::routes::quickApplyProduct.registerScreen([](const QJsonObject& product) {
        auto* screen = new SpeedOfTheDeclarationForProductViewController;
        // The record goes in before the view loads, because viewDidLoad() reads the title and
        // ranges from it.
        screen->setProductInfo(product);
        return screen;
    });
    ui::routes::customers.registerScreen([] { return new MyCustomerViewController; });
}

}  // namespace quickapply
