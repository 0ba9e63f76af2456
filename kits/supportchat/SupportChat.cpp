/*
 * Keeps the kit's settings and current user in one shared object and ties the channel to them:
 * signing in opens the channel for that user, signing out closes it.
 */
#include "kits/supportchat/SupportChat.h"

#include "kits/supportchat/SupportChatChannel.h"

namespace kits::supportchat {

SupportChat& SupportChat::shared() {
    static SupportChat kit;
    return kit;
}

void SupportChat::reset() {
    *this = SupportChat();
    // The channel is a shared object of its own, so replacing this one leaves its user and queue
    // in place.
    SupportChatChannel::shared()->close();
}

void SupportChat::initWithSiteId(const QString& siteId, const QString& sdkKey) {
    siteId_ = siteId;
    sdkKey_ = sdkKey;
    started_ = true;
}

void SupportChat::loginWithUserId(const QString& userId, const QString& userName,
                                  const QString& userLevel) {
    userId_ = userId;
    userName_ = userName;
    userLevel_ = userLevel;
    ++loginCount_;
    SupportChatChannel::shared()->open(userId);
}

void SupportChat::logout() {
    userId_.clear();
    userName_.clear();
    userLevel_.clear();
    ++logoutCount_;
    SupportChatChannel::shared()->close();
}

}  // namespace kits::supportchat
