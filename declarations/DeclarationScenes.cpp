/*
 * Gives the declaration route a factory that makes a new form per call.
 */
#include "declarations/DeclarationScenes.h"

#include "declarations/DeclarationViewController.h"
#include "ui/Routes.h"

namespace declarations {

void registerScenes() {
    ui::routes::declaration.registerScreen([] { return new DeclarationViewController; });
}

}  // namespace declarations
