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
    static int heightForMessage(const RCMessage& message, int width);

    QLabel* bubbleLabel = nullptr;

protected:
    void layoutCell() override;
};

}  // namespace kits::im
