#pragma once

#include <QImage>

#include "kits/im/RCMessageContent.h"

namespace kits::im {

// A photo: a small JPEG thumbnail travels in the body ("content", base64), the full image is
// uploaded to the kits' cloud first and named by "imageUri".
class RCImageMessage : public RCMessageContent {
public:
    static QString getObjectName() { return QStringLiteral("RC:ImgMsg"); }
    static int persistentFlagOf() {
        return MessagePersistent_ISPERSISTED | MessagePersistent_ISCOUNTED;
    }
    QString objectName() const override { return getObjectName(); }
    QByteArray encode() const override;
    void decode(const QByteArray& data) override;
    QString conversationDigest() const override { return QStringLiteral("[图片]"); }

    // A message for image: the thumbnail made here (longest side kThumbnailSide, JPEG).
    static std::shared_ptr<RCImageMessage> messageWithImage(const QImage& image);

    QByteArray thumbnailJpeg;
    QString imageUri;  // empty until uploaded
    QString extra;
    QImage originalImage;  // sending side only, never encoded

    static constexpr int kThumbnailSide = 160;
};

}  // namespace kits::im
