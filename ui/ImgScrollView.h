#pragma once

#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QWidget>

namespace ui {

class ImgScrollView;

class ImgScrollViewDelegate {
public:
    virtual ~ImgScrollViewDelegate() = default;
    virtual void tapImageViewTappedWithObject(ImgScrollView* view) = 0;
};

// One full-screen, zoomable photo of a photo pager. It opens from its thumbnail's frame to the
// photo's aspect-fit rectangle (setAnimationRect) and can be zoomed from 1 until it fills the
// viewer in the other direction; a tap that neither pans nor zooms goes to the delegate.
// Zooming: Ctrl + wheel or a pinch; panning: a drag while zoomed in.
class ImgScrollView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarsHeight = 64;  // status and navigation bars above the owner's view

    explicit ImgScrollView(const QRect& frame = QRect(), QWidget* parent = nullptr);

    // The thumbnail's frame in the owner's view; kept as initRect, 64 points lower.
    void setContentWithFrame(const QRectF& rect);
    // Null changes nothing. Computes the fitted rectangle and the maximum zoom scale.
    void setImage(const QPixmap& image);
    void setAnimationRect();
    void rechangeInitRdct();

    double zoomScale() const { return m_zoomScale; }
    // Clamped to [minimumZoomScale, maximumZoomScale]; keeps the photo centred.
    void setZoomScale(double scale);
    double minimumZoomScale() const { return 1.0; }
    double maximumZoomScale() const { return m_maximumZoomScale; }

    QRectF initRect() const { return m_initRect; }
    QRectF scaleOriginRect() const { return m_scaleOriginRect; }
    QSize imgSize() const { return m_imgSize; }
    // imgView's frame in the viewer.
    QRectF imgViewFrame() const;
    QSizeF contentSize() const { return m_contentSize; }
    QPointF contentOffset() const { return m_contentOffset; }
    QWidget* imgView() const { return m_imgView; }

    bool isDelete() const { return m_isDelete; }
    void setIsDelete(bool isDelete) { m_isDelete = isDelete; }
    void setI_delegate(ImgScrollViewDelegate* delegate);
    ImgScrollViewDelegate* i_delegate() const;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void setImgViewFrame(const QRectF& frame);
    void scrollViewDidZoom();
    void setContentOffset(const QPointF& offset);
    void placeImgView();

    QWidget* m_imgView = nullptr;
    QPixmap m_image;
    QRectF m_initRect;
    QRectF m_scaleOriginRect;
    QSize m_imgSize;
    bool m_isDelete = false;
    double m_zoomScale = 1.0;
    double m_maximumZoomScale = 1.0;
    QRectF m_baseRect;  // imgView's frame at scale 1
    QRectF m_frame;     // imgView's frame in content coordinates
    QSizeF m_contentSize;
    QPointF m_contentOffset;
    ImgScrollViewDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateIsObject = false;
    bool m_pressed = false;
    bool m_moved = false;
    QPoint m_pressPos;
    QPointF m_pressOffset;
};

}  // namespace ui
