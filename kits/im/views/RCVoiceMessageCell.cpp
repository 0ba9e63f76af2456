#include "kits/im/views/RCVoiceMessageCell.h"

#include "kits/im/RCVoiceMessage.h"

namespace kits::im {

RCVoiceMessageCell::RCVoiceMessageCell(const QString& reuseIdentifier, QWidget* parent)
    : RCMessageCell(reuseIdentifier, parent) {
    bubbleLabel = new QLabel(messageContentView);
    bubbleLabel->setObjectName(QStringLiteral("voiceLabel"));
    bubbleLabel->setTextFormat(Qt::PlainText);
    bubbleLabel->setStyleSheet(
        QStringLiteral("background:white;border-radius:6px;padding:8px;font-size:14px;"));
}

void RCVoiceMessageCell::setDataModel(const RCMessage& model) {
    const auto voice = model.contentAs<RCVoiceMessage>();
    bubbleLabel->setText(QStringLiteral("语音 %1″").arg(voice ? voice->duration : 0));
    bubbleLabel->adjustSize();
    RCMessageCell::setDataModel(model);
}

QSize RCVoiceMessageCell::contentSize(int width) const {
    Q_UNUSED(width);
    return bubbleLabel->sizeHint().expandedTo(QSize(80, 36));
}

}  // namespace kits::im
