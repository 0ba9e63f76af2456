/*
 * Gives two routes a function that builds their screen; registering builds none, and each run
 * makes a new one.
 */
#include "valuation/ValuationScenes.h"

#include "ui/Routes.h"
#include "valuation/evaluationResultViewController.h"
#include "valuation/evaluationViewController.h"

namespace valuation {

void registerScenes() {
    ui::routes::evaluation.registerScreen([] { return new evaluationViewController; });
    ui::routes::evaluationResult.registerScreen([] { return new evaluationResultViewController; });
}

}  // namespace valuation
