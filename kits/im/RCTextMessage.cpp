/*
 * Maps a text message to and from its JSON body, leaving out an empty extra.
 */
#include "kits/im/RCTextMessage.h"

#include "kits/im/RCMessageBodies.h"

namespace kits::im {

QByteArray RCTextMessage::encode() const {
    QJsonObject body{{QStringLiteral("content"), content}};
    if (!extra.isEmpty()) {
        body.insert(QStringLiteral("extra"), extra);
    }
    return bodies::write(body);
}

void RCTextMessage::decode(const QByteArray& data) {
    // A failed parse gives an empty object, so both fields become null and nothing of an earlier
    // decode stays.
    const QJsonObject body = bodies::parse(data);
    content = bodies::text(body, QStringLiteral("content")).value_or(QString());
    extra = bodies::text(body, QStringLiteral("extra")).value_or(QString());
}

}  // namespace kits::im
