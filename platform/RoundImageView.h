#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace platform {

// An image cropped to the largest circle that fits the view, filling it (aspect fill) around
// the centre, with an optional ring.
class RoundImageView : public QWidget {
    Q_OBJECT
public:
    explicit RoundImageView(QWidget* parent = nullptr);

    void setImage(const QPixmap& image);
    QPixmap image() const { return m_image; }
    void setBorder(qreal width, const QColor& color);

    // The circle the image is drawn in, in the view's coordinates.
    QRectF circleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_image;
    qreal m_borderWidth = 0;
    QColor m_borderColor;
};

}  // namespace platform
