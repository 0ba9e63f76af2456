/*
 * Shows one fixed notice in a pill, whatever the message holds. Both height paths go through
 * noticeSize(): contentSize() for a built row and heightForMessage() for measuring without one, so
 * they agree on the content's height at every row width.
 */
#include "kits/im/views/RCUnknownMessageCell.h"

#include <QFontMetrics>

#include "kits/im/views/RCKitStyle.h"

namespace kits::im {

namespace {
constexpr int kUnknownPadding = 4;
const QString kNotice = QStringLiteral("当前版本不支持查看此消息");

QSize noticeSize() {
    const QFontMetrics metrics(style::font(style::kNoticeSize));
    // Padding counts on both sides: a notice 100 wide and 14 high makes a pill of 108 by 22.
    return {metrics.horizontalAdvance(kNotice) + 2 * kUnknownPadding,
            metrics.height() + 2 * kUnknownPadding};
}
}  // namespace

RCUnknownMessageCell::RCUnknownMessageCell(const QString& reuseIdentifier, QWidget* parent)
    : RCMessageCell(reuseIdentifier, parent) {
    auto* pill = new RCRoundedLabel(messageContentView);
    pill->setFill(QColor(0, 0, 0, 50), 4);
    bubbleLabel = pill;
    bubbleLabel->setText(kNotice);
    bubbleLabel->setObjectName(QStringLiteral("unknownLabel"));
    bubbleLabel->setAlignment(Qt::AlignCenter);
    style::setLabelStyle(bubbleLabel, style::kNoticeSize, 0xFFFFFF);
}

void RCUnknownMessageCell::setDataModel(const RCMessage& model) {
    RCMessageCell::setDataModel(model);
}

QSize RCUnknownMessageCell::contentSize(int width) const {
    Q_UNUSED(width);
    return noticeSize();
}

int RCUnknownMessageCell::heightForMessage(const RCMessage& message, int width) {
    Q_UNUSED(width);
    return rowHeightFor(message.messageDirection == MessageDirection_Send, noticeSize().height());
}

void RCUnknownMessageCell::layoutCell() {
    RCMessageCell::layoutCell();
    // Runs after the base layout, so the pill takes the content area's current rect.
    bubbleLabel->setGeometry(messageContentView->rect());
}

}  // namespace kits::im
