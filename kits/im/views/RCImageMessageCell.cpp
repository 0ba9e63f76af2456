#include "kits/im/views/RCImageMessageCell.h"

#include <QMouseEvent>

#include "kits/im/RCImageMessage.h"

namespace kits::im {

RCImageMessageCell::RCImageMessageCell(const QString& reuseIdentifier, QWidget* parent)
    : RCMessageCell(reuseIdentifier, parent) {
    bubbleLabel = new QLabel(messageContentView);
    bubbleLabel->setObjectName(QStringLiteral("imageView"));
    bubbleLabel->setAlignment(Qt::AlignCenter);
    bubbleLabel->setAccessibleName(QStringLiteral("图片"));
    bubbleLabel->setStyleSheet(QStringLiteral("background:#E5E5E5;border-radius:4px;"));
}

void RCImageMessageCell::setDataModel(const RCMessage& model) {
    const auto photo = model.contentAs<RCImageMessage>();
    image = QImage();
    if (photo) {
        image = photo->originalImage.isNull() ? QImage::fromData(photo->thumbnailJpeg, "JPEG")
                                              : photo->originalImage;
    }
    const QImage shown = image.isNull() ? QImage()
                                        : image.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio,
                                                       Qt::SmoothTransformation);
    bubbleLabel->setPixmap(QPixmap::fromImage(shown));
    if (shown.isNull()) {
        bubbleLabel->setText(QStringLiteral("[图片]"));
    }
    bubbleLabel->resize(shown.isNull() ? QSize(kMaxSide / 2, kMaxSide / 2) : shown.size());
    RCMessageCell::setDataModel(model);
}

QSize RCImageMessageCell::contentSize(int width) const {
    Q_UNUSED(width);
    return bubbleLabel->size();
}

void RCImageMessageCell::mouseReleaseEvent(QMouseEvent* event) {
    RCMessageCell::mouseReleaseEvent(event);
    if (!image.isNull() && messageContentView->geometry().contains(
                               messageContentView->parentWidget()->mapFrom(this, event->pos()))) {
        const auto photo = model().contentAs<RCImageMessage>();
        Q_EMIT imageTapped(image,
                           photo && photo->originalImage.isNull() ? photo->imageUri : QString());
    }
}

}  // namespace kits::im
