#pragma once

#include "kits/im/views/RCMessageCell.h"

namespace kits::im {

// A message of a type this version does not know.
class RCUnknownMessageCell : public RCMessageCell {
    Q_OBJECT
public:
    explicit RCUnknownMessageCell(const QString& reuseIdentifier, QWidget* parent = nullptr);
    void setDataModel(const RCMessage& model) override;
    QSize contentSize(int width) const override;
    static int heightForMessage(const RCMessage& message, int width);

    QLabel* bubbleLabel = nullptr;

protected:
    void layoutCell() override;
};

}  // namespace kits::im
