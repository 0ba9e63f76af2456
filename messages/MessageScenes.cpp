#include "messages/MessageScenes.h"

#include <QPointer>

#include "core/RCDataBaseManager.h"
#include "kits/im/views/RCConversationListViewController.h"
#include "messages/ConversationViewController.h"
#include "messages/MyMessageViewController.h"
#include "messages/systemMsgViewController.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"

namespace messages {

namespace {
// The message tab's root until the tab itself is built: the kit's list of conversations, whose
// rows open the chat.
platform::ViewController* conversationList() {
    auto* list = new kits::im::RCConversationListViewController;
    list->setObjectName(ui::routes::messages.className());
    list->setProperty("sceneIdentifier", ui::routes::messages.id());
    list->setTitle(ui::routes::messages.title());
    list->setDisplayConversationTypes(
        {kits::im::ConversationType_Private, kits::im::ConversationType_Discussion,
         kits::im::ConversationType_ChatRoom, kits::im::ConversationType_Group,
         kits::im::ConversationType_AppService, kits::im::ConversationType_System});
    QPointer<kits::im::RCConversationListViewController> guard(list);
    list->selected = [guard](const kits::im::RCConversation& conversation) {
        if (!guard) {
            return;
        }
        const QString name = conversation.conversationTitle.isEmpty()
                                 ? conversation.targetId
                                 : conversation.conversationTitle;
        const QString title = QStringLiteral("与 %1 ").arg(name);
        platform::ViewController* chat =
            ui::routes::conversation(conversation.conversationType, conversation.targetId, title);
        chat->setTitle(title);
        ui::ScreenPush::push(guard.data(), chat);
    };
    list->deleted = [](const kits::im::RCConversation& conversation) {
        core::RCDataBaseManager::shareInstance().deletePhoneNum(conversation.targetId);
    };
    return list;
}
}  // namespace

void registerScenes() {
    ui::routes::conversation.registerScreen(
        [](int type, const QString& targetId, const QString& title) {
            auto* screen = new ConversationViewController(type, targetId);
            screen->setTitle(title);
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
    ui::routes::messages.registerScreenIfMissing(conversationList);
}

}  // namespace messages
