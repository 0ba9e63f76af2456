#include "kits/im/RCImageMessage.h"

#include <QBuffer>

#include "kits/im/RCMessageBodies.h"

namespace kits::im {

std::shared_ptr<RCImageMessage> RCImageMessage::messageWithImage(const QImage& image) {
    auto message = std::make_shared<RCImageMessage>();
    message->originalImage = image;
    if (!image.isNull()) {
        const QImage small = image.width() > kThumbnailSide || image.height() > kThumbnailSide
                                 ? image.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio,
                                                Qt::SmoothTransformation)
                                 : image;
        QBuffer buffer(&message->thumbnailJpeg);
        buffer.open(QIODevice::WriteOnly);
        small.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 70);
    }
    return message;
}

QByteArray RCImageMessage::encode() const {
    QJsonObject body{
        {QStringLiteral("content"), QString::fromLatin1(thumbnailJpeg.toBase64())},
        {QStringLiteral("imageUri"), imageUri},
    };
    if (!extra.isEmpty()) {
        body.insert(QStringLiteral("extra"), extra);
    }
    return bodies::write(body);
}

void RCImageMessage::decode(const QByteArray& data) {
    const QJsonObject body = bodies::parse(data);
    thumbnailJpeg = QByteArray::fromBase64(
        bodies::text(body, QStringLiteral("content")).value_or(QString()).toLatin1());
    imageUri = bodies::text(body, QStringLiteral("imageUri")).value_or(QString());
    extra = bodies::text(body, QStringLiteral("extra")).value_or(QString());
}

}  // namespace kits::im
