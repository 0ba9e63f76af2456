#pragma once

#include "kits/im/views/RCMessageCell.h"

namespace kits::im {

// A photo's thumbnail; a tap shows it full screen.
class RCImageMessageCell : public RCMessageCell {
    Q_OBJECT
public:
    explicit RCImageMessageCell(const QString& reuseIdentifier, QWidget* parent = nullptr);
    void setDataModel(const RCMessage& model) override;
    QSize contentSize(int width) const override;
    // The thumbnail's shown size, read from the photo's header (nothing decoded).
    static QSize shownSize(const RCMessage& message);
    static int heightForMessage(const RCMessage& message, int width);

Q_SIGNALS:
    void imageTapped(const QImage& image, const QString& imageUri);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void layoutCell() override;

public:
    static constexpr int kMaxSide = 120;
    QLabel* bubbleLabel = nullptr;
    QImage image;

private:
    QSize m_shown{kMaxSide / 2, kMaxSide / 2};
};

}  // namespace kits::im
