/*
 * Shows a photo message as a scaled picture and reports a tap on it. The static shownSize decides
 * the picture's size both for heightForMessage, which needs no row, and for setDataModel, so a
 * height measured beforehand fits the built row. setDataModel fills image and m_shown before it
 * calls the base, since the base lays the row out at once and asks contentSize for m_shown.
 */
#include "kits/im/views/RCImageMessageCell.h"

#include <QBuffer>
#include <QImageReader>
#include <QMouseEvent>

#include "kits/im/RCImageMessage.h"
#include "kits/im/views/RCKitStyle.h"

namespace kits::im {

RCImageMessageCell::RCImageMessageCell(const QString& reuseIdentifier, QWidget* parent)
    : RCMessageCell(reuseIdentifier, parent) {
    auto* photo = new RCRoundedLabel(messageContentView);
    photo->setFill(style::color(style::kPhotoPlaceholder), 4);
    bubbleLabel = photo;
    bubbleLabel->setObjectName(QStringLiteral("imageView"));
    bubbleLabel->setAlignment(Qt::AlignCenter);
    bubbleLabel->setAccessibleName(QStringLiteral("图片"));
    style::setLabelStyle(bubbleLabel, style::kNoticeSize, style::kNameText);
}

QSize RCImageMessageCell::shownSize(const RCMessage& message) {
    const auto photo = message.contentAs<RCImageMessage>();
    QSize size;
    if (photo && !photo->originalImage.isNull()) {
        size = photo->originalImage.size();
    } else if (photo && !photo->thumbnailJpeg.isEmpty()) {
        QByteArray bytes = photo->thumbnailJpeg;
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "JPEG");
        size = reader.size();
    }
    // No photo, no bytes and an unreadable header all end here, with a 60 by 60 box for the "[图片]"
    // text.
    if (size.isEmpty()) {
        return {kMaxSide / 2, kMaxSide / 2};
    }
    // A 4000x3000 photo becomes 120x90, and a 40x30 one is enlarged to the same. A 1000x2 strip
    // would round to 120x0, so each side is kept at 1 or more.
    return size.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

int RCImageMessageCell::heightForMessage(const RCMessage& message, int width) {
    Q_UNUSED(width);
    return rowHeightFor(message.messageDirection == MessageDirection_Send,
                        shownSize(message).height());
}

void RCImageMessageCell::setDataModel(const RCMessage& model) {
    const auto photo = model.contentAs<RCImageMessage>();
    image = QImage();
    if (photo) {
        image = photo->originalImage.isNull() ? QImage::fromData(photo->thumbnailJpeg, "JPEG")
                                              : photo->originalImage;
    }
    m_shown = shownSize(model);
    // Scaled to the measured size, so the row and the picture agree.
    const QImage shown =
        image.isNull() ? QImage()
                       : image.scaled(m_shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    bubbleLabel->setPixmap(QPixmap::fromImage(shown));
    if (shown.isNull()) {
        bubbleLabel->setText(QStringLiteral("[图片]"));
    }
    RCMessageCell::setDataModel(model);
}

QSize RCImageMessageCell::contentSize(int width) const {
    Q_UNUSED(width);
    return m_shown;
}

void RCImageMessageCell::layoutCell() {
    // The base places messageContentView, whose size the label then takes.
    RCMessageCell::layoutCell();
    bubbleLabel->setGeometry(messageContentView->rect());
}

void RCImageMessageCell::mouseReleaseEvent(QMouseEvent* event) {
    RCMessageCell::mouseReleaseEvent(event);
    // The content view's geometry is in its parent's coordinates, the event's position in the
    // row's, hence the mapping.
    if (!image.isNull() && messageContentView->geometry().contains(
                               messageContentView->parentWidget()->mapFrom(this, event->pos()))) {
        const auto photo = model().contentAs<RCImageMessage>();
        Q_EMIT imageTapped(image,
                           photo && photo->originalImage.isNull() ? photo->imageUri : QString());
    }
}

}  // namespace kits::im
