#pragma once

#include <QColor>
#include <QPixmap>
#include <QUrl>
#include <QWidget>
#include <functional>

namespace platform {

// An image cropped to the largest circle that fits the view, filling it (aspect fill) around
// the centre, with an optional ring along the view's edge. A margin keeps the image that far
// inside the ring's outer edge (a ring drawn one point outside an avatar). The image may come
// from an http(s) address: the placeholder shows while it loads and stays when loading fails;
// setting another image or address drops the earlier one's result.
class RoundImageView : public QWidget {
    Q_OBJECT
public:
    explicit RoundImageView(QWidget* parent = nullptr);

    // A local image; cancels a pending address.
    void setImage(const QPixmap& image);
    QPixmap image() const { return m_image; }
    // done(ok) runs after the image has loaded or failed, unless another image is set first.
    void setImageURL(const QUrl& url, const QPixmap& placeholder,
                     std::function<void(bool ok)> done = {});
    QUrl imageURL() const { return m_url; }
    bool isShowingPlaceholder() const { return m_showingPlaceholder; }

    void setBorder(qreal width, const QColor& color);
    void setImageMargin(qreal margin);

    // The circle the ring is drawn in, in the view's coordinates.
    QRectF circleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_image;
    QUrl m_url;
    quint64 m_request = 0;
    bool m_showingPlaceholder = false;
    qreal m_borderWidth = 0;
    QColor m_borderColor;
    qreal m_imageMargin = 0;
};

}  // namespace platform
