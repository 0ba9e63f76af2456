#pragma once

#include "kits/im/views/RCMessageCell.h"

namespace kits::im {

// A text message in a bubble, as plain text.
class RCTextMessageCell : public RCMessageCell {
    Q_OBJECT
public:
    explicit RCTextMessageCell(const QString& reuseIdentifier, QWidget* parent = nullptr);
    void setDataModel(const RCMessage& model) override;
    QSize contentSize(int width) const override;

    QLabel* bubbleLabel = nullptr;
};

}  // namespace kits::im
