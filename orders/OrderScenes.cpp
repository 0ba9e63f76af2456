/*
 * Ties four routes to lambdas that build the order screens, so code that opens one needs the route
 * table but not these classes.
 */
#include "orders/OrderScenes.h"

#include "orders/AllOrderViewController.h"
#include "orders/InsuranceOrderViewController.h"
#include "orders/OrderInfoViewController.h"
#include "orders/OrderViewController.h"
#include "ui/Routes.h"

namespace orders {

void registerScenes() {
    ui::routes::orders.registerScreen([] { return new OrderViewController; });
    ui::routes::allOrders.registerScreen([] { return new AllOrderViewController; });
    ui::routes::insuranceOrders.registerScreen([] { return new InsuranceOrderViewController; });
    ui::routes::orderInfo.registerScreen([](const QJsonObject& order) {
        auto* screen = new OrderInfoViewController;
        // The record goes in before the screen is returned, so its receiver gets it already
        // filled.
        screen->setOrderInfo(order);
        return screen;
    });
}

}  // namespace orders
