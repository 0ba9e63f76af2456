/*
 * Answers the IM kit's questions about users and groups from the local database, running the
 * completion before the method returns.
 */
#include "app/IMInfoSource.h"

#include <QCoreApplication>

#include "core/RCDataBaseManager.h"
#include "kits/im/RCGroup.h"

namespace app {

IMInfoSource* IMInfoSource::shared() {
    static IMInfoSource* source = [] {
        auto* created = new IMInfoSource();
        // The application object owns the source, so it must exist before the first call.
        created->setParent(QCoreApplication::instance());
        return created;
    }();
    return source;
}

void IMInfoSource::getUserInfoWithUserId(
    const QString& userId, std::function<void(const kits::im::RCUserInfo&)> completion) {
    if (!completion) {
        return;
    }
    const auto user = core::RCDataBaseManager::shareInstance().getUserByUserId(userId);
    // An unknown id still completes, with a default-constructed user.
    completion(user.value_or(kits::im::RCUserInfo{}));
}

void IMInfoSource::getGroupInfoWithGroupId(
    const QString& groupId, std::function<void(const kits::im::RCGroup&)> completion) {
    if (!completion) {
        return;
    }
    const auto group = core::RCDataBaseManager::shareInstance().getGroupByGroupId(groupId);
    // The cast gives both branches the kit's own type; an unknown id yields an empty group.
    completion(group ? static_cast<const kits::im::RCGroup&>(*group) : kits::im::RCGroup());
}

}  // namespace app
