#pragma once

namespace messages {

// Registers the chat on ui::routes::conversation and the message tab on ui::routes::messages.
// The shell calls it at launch.
void registerScenes();

}  // namespace messages
