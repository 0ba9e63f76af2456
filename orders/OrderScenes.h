#pragma once

namespace orders {

// Registers the order screens other features open, in the route table (ui/Routes.h):
// ui::routes::orders (the order lists), ui::routes::allOrders (loan and insurance orders side
// by side) and ui::routes::orderInfo (an order's detail, made with the service's order record).
// The shell calls it at launch, before its own scenes.
void registerScenes();

}  // namespace orders
