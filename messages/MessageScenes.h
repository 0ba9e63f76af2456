#pragma once

namespace messages {

// Registers the chat on ui::routes::conversation and, until the message tab is built, the
// kit's conversation list as the message tab's root. The shell calls it at launch.
void registerScenes();

}  // namespace messages
