#pragma once

#include <QList>
#include <QString>

namespace platform {
class TabBarController;
}

// The message tab's badge: the IM kit's unread count over the conversation types the message
// tab lists. The home page sets it at start, the message tab on every change.
namespace ui::messagebadge {

inline constexpr int kTabIndex = 3;

// In the kit's numbering: private, discussion, chat room, group, application service, system.
QList<int> conversationTypes();
// Empty below 1, the count, "99" above 99.
QString text(int unread);
// Sets tab kTabIndex's badge of tabs (none: nothing) from the kit's count.
void update(platform::TabBarController* tabs);

}  // namespace ui::messagebadge
