#pragma once

#include "kits/im/views/RCMessageCell.h"

namespace kits::im {

// A received voice message: its length; a desktop plays none back.
class RCVoiceMessageCell : public RCMessageCell {
    Q_OBJECT
public:
    explicit RCVoiceMessageCell(const QString& reuseIdentifier, QWidget* parent = nullptr);
    void setDataModel(const RCMessage& model) override;
    QSize contentSize(int width) const override;

    QLabel* bubbleLabel = nullptr;
};

}  // namespace kits::im
