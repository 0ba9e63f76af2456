/*
 * Shows a voice message as a line of text giving its length, in a bubble sized to that text. The
 * label's text is the state the cell measures from: setDataModel() writes it and contentSize()
 * reads it back. heightForMessage() builds the same text straight from the message, so both give
 * the same content height.
 */
#include "kits/im/views/RCVoiceMessageCell.h"

#include <QFontMetrics>

#include "kits/im/RCVoiceMessage.h"
#include "kits/im/views/RCKitStyle.h"

namespace kits::im {

namespace {
constexpr int kVoicePadding = 8;

QString voiceText(const RCMessage& message) {
    const auto voice = message.contentAs<RCVoiceMessage>();
    // Content that is not a voice message reads as length 0 instead of failing.
    return QStringLiteral("语音 %1″").arg(voice ? voice->duration : 0);
}

QSize voiceSize(const QString& text) {
    const QFontMetrics metrics(style::font(style::kVoiceSize));
    // The minimum applies to each side separately: text 100 by 18 pads to 116 by 34 and ends as
    // 116 by 36.
    return QSize(metrics.horizontalAdvance(text) + 2 * kVoicePadding,
                 metrics.height() + 2 * kVoicePadding)
        .expandedTo(QSize(80, 36));
}
}  // namespace

RCVoiceMessageCell::RCVoiceMessageCell(const QString& reuseIdentifier, QWidget* parent)
    : RCMessageCell(reuseIdentifier, parent) {
    auto* bubble = new RCRoundedLabel(messageContentView);
    bubble->setFill(style::color(style::kReceivedBubble), 6);
    bubbleLabel = bubble;
    bubbleLabel->setObjectName(QStringLiteral("voiceLabel"));
    bubbleLabel->setContentsMargins(kVoicePadding, 0, kVoicePadding, 0);
    bubbleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    style::setLabelStyle(bubbleLabel, style::kVoiceSize, style::kReceivedText);
}

void RCVoiceMessageCell::setDataModel(const RCMessage& model) {
    // Set before the base call, since contentSize() measures this label and a reused row still
    // holds its previous text.
    bubbleLabel->setText(voiceText(model));
    RCMessageCell::setDataModel(model);
}

QSize RCVoiceMessageCell::contentSize(int width) const {
    Q_UNUSED(width);
    return voiceSize(bubbleLabel->text());
}

int RCVoiceMessageCell::heightForMessage(const RCMessage& message, int width) {
    Q_UNUSED(width);
    return rowHeightFor(message.messageDirection == MessageDirection_Send,
                        voiceSize(voiceText(message)).height());
}

void RCVoiceMessageCell::layoutCell() {
    RCMessageCell::layoutCell();
    bubbleLabel->setGeometry(messageContentView->rect());
}

}  // namespace kits::im
