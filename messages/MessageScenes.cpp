#include "messages/MessageScenes.h"

#include "messages/ConversationViewController.h"
#include "ui/Routes.h"

namespace messages {

void registerScenes() {
    ui::routes::conversation.registerScreen(
        [](int type, const QString& targetId, const QString& title) {
            auto* screen = new ConversationViewController(type, targetId);
            screen->setTitle(title);
            return screen;
        });
}

}  // namespace messages
