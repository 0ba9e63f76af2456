#include "kits/im/views/RCTextMessageCell.h"

#include <QFontMetrics>

#include "kits/im/RCTextMessage.h"
#include "platform/DisplayText.h"

namespace kits::im {

namespace {
constexpr int kTextPadding = 10;
}

RCTextMessageCell::RCTextMessageCell(const QString& reuseIdentifier, QWidget* parent)
    : RCMessageCell(reuseIdentifier, parent) {
    bubbleLabel = new QLabel(messageContentView);
    bubbleLabel->setObjectName(QStringLiteral("textLabel"));
    // Other users' text: never rich text, never links opened from it.
    bubbleLabel->setTextFormat(Qt::PlainText);
    bubbleLabel->setWordWrap(true);
    bubbleLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bubbleLabel->setContentsMargins(kTextPadding, kTextPadding, kTextPadding, kTextPadding);
}

void RCTextMessageCell::setDataModel(const RCMessage& model) {
    const auto text = model.contentAs<RCTextMessage>();
    bubbleLabel->setText(text ? platform::withoutDirectionControls(text->content) : QString());
    bubbleLabel->setStyleSheet(model.messageDirection == MessageDirection_Send
                                   ? QStringLiteral("background:#B695E8;color:white;"
                                                    "border-radius:6px;font-size:15px;")
                                   : QStringLiteral("background:white;color:black;"
                                                    "border-radius:6px;font-size:15px;"));
    RCMessageCell::setDataModel(model);
}

QSize RCTextMessageCell::contentSize(int width) const {
    const int maxText = qMax(60, width - 2 * (kPortraitSide + 2 * kMargin) - 2 * kTextPadding);
    QFont font = bubbleLabel->font();
    font.setPixelSize(15);
    const QFontMetrics metrics(font);
    const QRect box =
        metrics.boundingRect(QRect(0, 0, maxText, 100000), Qt::TextWordWrap, bubbleLabel->text());
    return {box.width() + 2 * kTextPadding + 2, box.height() + 2 * kTextPadding};
}

}  // namespace kits::im
