#pragma once

namespace account {

// Registers the account scenes with the scene registry: "loginScene" (the sign-in flow: its
// navigation controller with the sign-in screen) and "realnameverify" (the standing real-name
// verification). The shell calls it at launch, before its placeholders.
void registerScenes();

}  // namespace account
