#include "messages/MessageScenes.h"

#include "messages/ConversationViewController.h"
#include "messages/MessageViewController.h"
#include "messages/MyMessageViewController.h"
#include "messages/systemMsgViewController.h"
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
    // Both lists are titled "系统消息" whoever opens them.
    ui::routes::systemMessages.registerScreen([] {
        auto* screen = new systemMsgViewController;
        screen->setTitle(ui::routes::systemMessages.title());
        return screen;
    });
    ui::routes::myMessages.registerScreen([] {
        auto* screen = new MyMessageViewController;
        screen->setTitle(ui::routes::myMessages.title());
        return screen;
    });
}

}  // namespace messages
