#pragma once

namespace messages {

// Registers the chat on ui::routes::conversation, the system message lists on
// ui::routes::systemMessages and ui::routes::myMessages, and, until the message tab is built, the
// kit's conversation list as the message tab's root. The shell calls it at launch.
void registerScenes();

}  // namespace messages
