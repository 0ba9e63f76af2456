#include "kits/im/views/RCUnknownMessageCell.h"

namespace kits::im {

RCUnknownMessageCell::RCUnknownMessageCell(const QString& reuseIdentifier, QWidget* parent)
    : RCMessageCell(reuseIdentifier, parent) {
    bubbleLabel = new QLabel(QStringLiteral("当前版本不支持查看此消息"), messageContentView);
    bubbleLabel->setObjectName(QStringLiteral("unknownLabel"));
    bubbleLabel->setStyleSheet(
        QStringLiteral("background:rgba(0,0,0,50);color:white;border-radius:4px;padding:4px;"
                       "font-size:12px;"));
    bubbleLabel->adjustSize();
}

void RCUnknownMessageCell::setDataModel(const RCMessage& model) {
    RCMessageCell::setDataModel(model);
}

QSize RCUnknownMessageCell::contentSize(int width) const {
    Q_UNUSED(width);
    return bubbleLabel->sizeHint();
}

}  // namespace kits::im
