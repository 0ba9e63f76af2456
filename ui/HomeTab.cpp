/*
 * Cross-casts at run time, so null or any other page gives null.
 */
#include "ui/HomeTab.h"

#include "platform/ViewController.h"

namespace ui {

HomeTab* HomeTab::of(platform::ViewController* screen) {
    return dynamic_cast<HomeTab*>(screen);
}

}  // namespace ui
