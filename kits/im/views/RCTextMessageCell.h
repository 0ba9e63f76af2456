#pragma once

#include "kits/im/views/RCMessageCell.h"

namespace kits::im {

// A text message in a bubble, as plain text. Lines break at word boundaries, and inside a word
// wider than the bubble; the bubble is measured the way it is drawn.
class RCTextMessageCell : public RCMessageCell {
    Q_OBJECT
public:
    static constexpr int kTextPadding = 10;

    explicit RCTextMessageCell(const QString& reuseIdentifier, QWidget* parent = nullptr);
    void setDataModel(const RCMessage& model) override;
    QSize contentSize(int width) const override;

    // The bubble of a text in a row of that width, without building a row.
    static QSize bubbleSize(const QString& text, int width);
    // A text message's row height at a width (the conversation view measures with it).
    static int heightForMessage(const RCMessage& message, int width);

    QLabel* bubbleLabel = nullptr;

protected:
    void layoutCell() override;

private:
    mutable int m_sizedWidth = -1;  // the width m_size was measured at
    mutable QSize m_size;
};

}  // namespace kits::im
