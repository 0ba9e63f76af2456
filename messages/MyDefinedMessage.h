#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "kits/im/RCMessageContent.h"

namespace messages {

// The shape the application's own message types share: three texts, each of which may be
// null, a JSON body under "KEY_TXTMSG_..." keys, stored and counted. The types differ only in
// their object name.
class MyDefinedMessage : public kits::im::RCMessageContent {
public:
    static int persistentFlagOf() {
        return kits::im::MessagePersistent_ISPERSISTED | kits::im::MessagePersistent_ISCOUNTED;
    }
    int persistentFlag() const override { return persistentFlagOf(); }
    QByteArray encode() const override;
    // A body that is not a JSON object, or a member that is not a string, gives null fields.
    void decode(const QByteArray& data) override;
    QString conversationDigest() const override { return content.value_or(QString()); }
    QVariantMap archive() const override;
    void unarchive(const QVariantMap& archive) override;

    std::optional<QString> content;
    std::optional<QString> extra;
    std::optional<QString> extraImage;
};

// definedMessageWithContent::: of every type.
template <typename T>
std::shared_ptr<T> definedMessageWithContent(std::optional<QString> content,
                                             std::optional<QString> extra,
                                             std::optional<QString> extraImage) {
    auto message = std::make_shared<T>();
    message->content = std::move(content);
    message->extra = std::move(extra);
    message->extraImage = std::move(extraImage);
    return message;
}

}  // namespace messages
