#pragma once

namespace valuation {

// Puts the valuation screens on their routes (the valuation home and its records page).
void registerScenes();

}  // namespace valuation
