#include "messages/MessageScenes.h"

#include "messages/ConversationViewController.h"
#include "messages/MessageViewController.h"
#include "ui/Routes.h"

namespace messages {

void registerScenes() {
    ui::routes::conversation.registerScreen(
        [](int type, const QString& targetId, const QString& title) {
            auto* screen = new ConversationViewController(type, targetId);
            screen->setTitle(title);
            return screen;
        });
    // The message tab; its openers title it "消息中心".
    ui::routes::messages.registerScreen([] {
        auto* screen = new MessageViewController;
        screen->setTitle(ui::routes::messages.title());
        return screen;
    });
}

}  // namespace messages
