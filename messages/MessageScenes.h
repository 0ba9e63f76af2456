#pragma once

namespace messages {

// Registers the chat on ui::routes::conversation, the message tab on ui::routes::messages and the
// system message lists on ui::routes::systemMessages and ui::routes::myMessages. The shell calls
// it at launch.
void registerScenes();

}  // namespace messages
