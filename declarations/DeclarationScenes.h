#pragma once

namespace declarations {

// Puts the declaration form on its route (ui::routes::declaration); the form opens the
// declaration's later steps itself.
void registerScenes();

}  // namespace declarations
