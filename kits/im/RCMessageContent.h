#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace kits::im {

// How the kit keeps a message of a type: stored in the conversation's history, and counted
// towards the unread counts until it is read.
enum PersistentFlag {
    MessagePersistent_NONE = 0,
    MessagePersistent_ISPERSISTED = 1,
    MessagePersistent_ISCOUNTED = 2,
};

// One message's content. A type answers its object name (its identity on the wire and in the
// stored history), how it is kept, its wire body and its one-line digest; the kit builds the
// class of an incoming or stored message from the object name it was registered under.
class RCMessageContent {
public:
    virtual ~RCMessageContent() = default;

    virtual QString objectName() const = 0;
    virtual int persistentFlag() const {
        return MessagePersistent_ISPERSISTED | MessagePersistent_ISCOUNTED;
    }
    virtual QByteArray encode() const = 0;
    // Fills the content from a wire body; malformed bodies leave null fields, never fail.
    virtual void decode(const QByteArray& data) = 0;
    virtual QString conversationDigest() const { return {}; }

    // The keyed archive: named text entries.
    virtual QVariantMap archive() const { return {}; }
    virtual void unarchive(const QVariantMap& archive) { Q_UNUSED(archive); }

    // Bodies larger than this decode as empty: a peer cannot make us parse megabytes.
    static constexpr qsizetype kMaxBodyBytes = 64 * 1024;
};

using RCMessageContentPtr = std::shared_ptr<RCMessageContent>;

// What registering a type gives the kit: its name, how it is kept and an empty instance.
struct RCMessageType {
    QString objectName;
    int persistentFlag = MessagePersistent_NONE;
    std::function<RCMessageContentPtr()> create;

    // T answers static getObjectName() and static persistentFlagOf().
    template <typename T>
    static RCMessageType of() {
        return {T::getObjectName(), T::persistentFlagOf(), [] { return std::make_shared<T>(); }};
    }
};

}  // namespace kits::im
