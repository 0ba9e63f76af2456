#pragma once

namespace quickapply {

// Puts the quick application forms and the customer list on their routes.
void registerScenes();

}  // namespace quickapply
