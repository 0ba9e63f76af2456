/*
 * Registers a factory for each product screen with its route, so that opening a route builds the
 * screen without its caller including the controller's header.
 */
#include "products/ProductScenes.h"

#include "products/ApplyProductViewController.h"
#include "products/ProductInfoViewController.h"
#include "products/ProductListViewController.h"
#include "products/ProductViewController.h"
#include "products/RecommendProductViewController.h"
#include "ui/Routes.h"

namespace products {

void registerScenes() {
    ui::routes::products.registerScreen([] { return new ProductViewController; });
    ui::routes::productList.registerScreen([] { return new ProductListViewController; });
    ui::routes::recommendProducts.registerScreen([] { return new RecommendProductViewController; });
    ui::routes::productInfo.registerScreen([](const QJsonObject& product) {
        auto* screen = new ProductInfoViewController;
        // The record goes in before the screen is handed back, because setProductInfo has to run
        // before the screen loads.
        screen->setProductInfo(product);
        return screen;
    });
    ui::routes::applyProduct.registerScreen(
        [](const QJsonObject& param, const QJsonObject& product) {
            auto* screen = new ApplyProductViewController;
            // Both objects are set here, in the order the route passes them: param, then product.
            screen->setParam(param);
            screen->setProductInfo(product);
            return screen;
        });
}

}  // namespace products
