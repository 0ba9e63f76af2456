#include "products/ProductScenes.h"

#include "products/ApplyProductViewController.h"
#include "products/ProductInfoViewController.h"
#include "products/ProductViewController.h"
#include "ui/Routes.h"

namespace products {

void registerScenes() {
    ui::routes::products.registerScreen([] { return new ProductViewController; });
    ui::routes::productInfo.registerScreen([](const QJsonObject& product) {
        auto* screen = new ProductInfoViewController;
        screen->setProductInfo(product);
        return screen;
    });
    ui::routes::applyProduct.registerScreen(
        [](const QJsonObject& param, const QJsonObject& product) {
            auto* screen = new ApplyProductViewController;
            screen->setParam(param);
            screen->setProductInfo(product);
            return screen;
        });
}

}  // namespace products
