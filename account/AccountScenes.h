#pragma once

namespace account {

// Registers the account screens other features open, in the route table (ui/Routes.h):
// ui::routes::login (the sign-in flow: its navigation controller with the sign-in screen, the
// scene "loginScene") and ui::routes::realNameVerify (the standing real-name verification, the
// scene "realnameverify"), ui::routes::my (the "my" tab's root) and ui::routes::about (the
// scene "aboutScene": the web page, titled by its opener). The shell calls it at launch, before its
// own scenes.
void registerScenes();

}  // namespace account
