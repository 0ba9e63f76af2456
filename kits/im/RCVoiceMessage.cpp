/*
 * Maps a voice message to and from JSON, with the audio carried as base64 text.
 */
#include "kits/im/RCVoiceMessage.h"

#include "kits/im/RCMessageBodies.h"

namespace kits::im {

QByteArray RCVoiceMessage::encode() const {
    QJsonObject body{{QStringLiteral("content"), QString::fromLatin1(wavAudio.toBase64())},
                     {QStringLiteral("duration"), duration}};
    if (!extra.isEmpty()) {
        body.insert(QStringLiteral("extra"), extra);
    }
    return bodies::write(body);
}

void RCVoiceMessage::decode(const QByteArray& data) {
    const QJsonObject body = bodies::parse(data);
    // A missing or non-string content decodes to empty audio.
    wavAudio = QByteArray::fromBase64(
        bodies::text(body, QStringLiteral("content")).value_or(QString()).toLatin1());
    const QJsonValue seconds = body.value(QStringLiteral("duration"));
    // The peer's value is clamped to an hour: 7200 becomes 3600, while -5 and the string "12"
    // become 0.
    duration = seconds.isDouble() ? qBound(0, seconds.toInt(), 3600) : 0;
    extra = bodies::text(body, QStringLiteral("extra")).value_or(QString());
}

}  // namespace kits::im
