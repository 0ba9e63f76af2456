/*
 * Opens a private chat in a fixed order: refuse oneself, store the peer, build the screen, then
 * push it. The peer is stored before the chat exists because the chat reads names and pictures
 * from that table.
 */
#include "ui/ChatOpener.h"

#include "core/RCDataBaseManager.h"
#include "core/Session.h"
#include "platform/DisplayText.h"
#include "platform/Hud.h"
#include "platform/NavigationItem.h"
#include "platform/ViewController.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"

namespace ui {

const QString ChatOpener::kWithOneself = QStringLiteral("不能和自己聊天");

platform::ViewController* ChatOpener::open(platform::ViewController* from,
                                           platform::NavigationController* stack,
                                           const QString& userId, const QString& name,
                                           const QString& avatar) {
    // A row of one's own (an activity one organises, oneself among its people) is no peer.
    if (!userId.isEmpty() && userId == core::Session::shared().userId()) {
        platform::Hud::showText(kWithOneself);
        return nullptr;
    }
    core::RCDataBaseManager::shareInstance().insertUserToDB(
        kits::im::RCUserInfo(userId, name, avatar.isEmpty() ? QStringLiteral("add") : avatar));
    const QString title = QStringLiteral("与 %1 ").arg(platform::withoutDirectionControls(name));
    platform::ViewController* chat = ui::routes::conversation(1, userId, title);
    if (!chat) {
        return nullptr;
    }
    chat->setTitle(title);
    // The back title belongs to the screen being left, so it is set on from, which must not be
    // null even when stack is given.
    from->navigationItem()->setBackBarButtonTitle(QString());
    if (stack) {
        ui::ScreenPush::push(stack, chat);
    } else {
        ui::ScreenPush::push(from, chat);
    }
    return chat;
}

}  // namespace ui
