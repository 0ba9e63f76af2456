/*
 * Builds the support chat's options from the stored city group and the session's user, then opens
 * the chat on the caller's stack. The options are read afresh on each call, so a changed city or
 * user shows in the next chat opened.
 */
#include "ui/SupportChatEntry.h"

#include "core/JsonText.h"
#include "core/Session.h"
#include "platform/UserDefaults.h"
#include "platform/ViewController.h"
#include "ui/ScreenPush.h"

namespace ui {

// The support-chat service's group for cities without one of their own.
const QString SupportChatEntry::kDefaultGroup = QStringLiteral("kf_5071_1382047259608");

kits::supportchat::SupportChatOptions SupportChatEntry::optionsForChosenCity() {
    kits::supportchat::SupportChatOptions options;
    const QString group =
        platform::UserDefaults::standard().stringForKey(QStringLiteral("kf_team_code"));
    options.groupId = group.isEmpty() ? kDefaultGroup : group;
    options.agentId = QString();
    options.singleFlag = QStringLiteral("0");
    options.pushMode = true;
    options.userImage =
        core::jsonText(core::Session::shared().userInfo.value(QStringLiteral("avatar")));
    return options;
}

kits::supportchat::SupportChatViewController* SupportChatEntry::open(
    platform::ViewController* from, const kits::supportchat::SupportChatOptions& options) {
    // Checked before the chat is created, so no chat is built just to be deleted by the push.
    if (!from || !from->navigationController()) {
        return nullptr;
    }
    auto* chat = new kits::supportchat::SupportChatViewController(options);
    // The returned pointer is for the caller's use only; the chat was handed over to the push.
    return ui::ScreenPush::push(from, chat) ? chat : nullptr;
}

}  // namespace ui
