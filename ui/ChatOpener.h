#pragma once

#include <QString>

namespace platform {
class NavigationController;
class ViewController;
}  // namespace platform

namespace ui {

// Opens the private chat with another consultant: their record goes to the
// local user table first (an empty avatar as the portrait "add"), from which the chat reads
// names and pictures; the chat is titled "与 <name> ". The signed-in consultant's own id opens
// nothing: a short notice says so.
class ChatOpener {
public:
    static const QString kWithOneself;

    // Pushed on stack, or on from's own stack when stack is null; null when nothing opened.
    static platform::ViewController* open(platform::ViewController* from,
                                          platform::NavigationController* stack,
                                          const QString& userId, const QString& name,
                                          const QString& avatar);
};

}  // namespace ui
