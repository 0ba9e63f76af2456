#include "valuation/ValuationScenes.h"

#include "ui/Routes.h"
#include "valuation/evaluationViewController.h"

namespace valuation {

void registerScenes() {
    ui::routes::evaluation.registerScreen([] { return new evaluationViewController; });
}

}  // namespace valuation
