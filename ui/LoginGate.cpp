/*
 * Guards screens that need a signed-in user by searching the presentation chain for the sign-in
 * scene before making one. The search goes down to the chain's first presenter and then up through
 * what each controller presents. No pointer to the scene is kept; the chain itself tells whether
 * it is up.
 */
#include "ui/LoginGate.h"

#include "core/Session.h"
#include "platform/ViewController.h"
#include "ui/Routes.h"

namespace ui {

namespace {

// The first presenter of the chain from belongs to.
platform::ViewController* chainBase(platform::ViewController* from) {
    platform::ViewController* base = from;
    while (platform::ViewController* below = base->presentingViewController()) {
        base = below;
    }
    return base;
}

}  // namespace

bool LoginGate::require(platform::ViewController* from) {
    if (core::Session::shared().isLogin) {
        return true;
    }
    present(from);
    return false;
}

platform::ViewController* LoginGate::presented(platform::ViewController* from) {
    if (!from) {
        return nullptr;
    }
    for (platform::ViewController* shown = chainBase(from)->presentedViewController(); shown;
         shown = shown->presentedViewController()) {
        if (shown->property("sceneIdentifier").toString() == routes::login.id()) {
            return shown;
        }
    }
    return nullptr;
}

platform::ViewController* LoginGate::present(platform::ViewController* from) {
    if (!from) {
        return nullptr;
    }
    if (platform::ViewController* shown = presented(from)) {
        return shown;
    }
    platform::ViewController* top = chainBase(from);
    // The new scene goes on the topmost controller: if A presents B and from is A, B presents it.
    while (top->presentedViewController()) {
        top = top->presentedViewController();
    }
    platform::ViewController* login = routes::login();
    if (!login) {
        return nullptr;
    }
    // A refused presentation leaves the new scene in this function's hands, so it is deleted and
    // the caller gets null.
    if (!top->presentViewController(login, true)) {
        delete login;
        return nullptr;
    }
    return login;
}

}  // namespace ui
