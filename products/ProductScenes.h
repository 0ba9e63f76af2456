#pragma once

namespace products {

// Registers the product screens other features open, in the route table (ui/Routes.h):
// ui::routes::products (the product tab's root), ui::routes::productInfo (a product's detail,
// made with the service's product record) and ui::routes::applyProduct (the application with
// its photos). The shell calls it at launch, before its own scenes.
void registerScenes();

}  // namespace products
