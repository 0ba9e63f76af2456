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

Q_SIGNALS:
    void imageTapped(const QImage& image, const QString& imageUri);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

public:
    static constexpr int kMaxSide = 120;
    QLabel* bubbleLabel = nullptr;
    QImage image;
};

}  // namespace kits::im
