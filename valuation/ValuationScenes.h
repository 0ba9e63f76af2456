#pragma once

namespace valuation {

// Puts the valuation screens on their routes (the valuation home).
void registerScenes();

}  // namespace valuation
