#pragma once

#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QWidget>

#include "ui/ImgScrollView.h"

class QLabel;

namespace platform {
class PagingScrollView;
}

namespace ui {

// One photo group at full size over the window (an overlay of kind Sheet, so sign-out clears
// it): black, the group's title with "(n/m)" at the top, one zoomable page per photo. It opens
// on the tapped photo, growing from its thumbnail; a tap on a photo closes it. Closed, it is
// hidden and takes no touches; its owner deletes it with the screen.
class PhotoGroupViewer : public QWidget, public ImgScrollViewDelegate {
    Q_OBJECT
public:
    static constexpr int kTitleTop = 40;
    static constexpr int kTitleHeight = 20;

    // A viewer on window's overlay, hidden until showGroup().
    explicit PhotoGroupViewer(QWidget* window);

    // "%@(%ld/%d)": the title, the page (from 1) and the count.
    static QString titleFor(const QString& title, int index, int count);

    // Shows the photos of a group from index (kept within the group); frames are the
    // thumbnails' frames on the owner's view, where each photo grows from.
    void showGroup(const QString& title, const QList<QPixmap>& images, const QList<QRectF>& frames,
                   int index);
    void close();
    bool isShowing() const { return isVisible(); }

    int currentIndex() const { return m_index; }
    int count() const { return int(m_images.size()); }
    QString currentTitle() const { return m_title; }
    QLabel* titleLabel() const { return m_titleLabel; }
    platform::PagingScrollView* myScrollView() const { return m_pages; }
    ImgScrollView* page(int index) const { return m_views.value(index); }

    void tapImageViewTappedWithObject(ImgScrollView* view) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Escape or Return closes it, as a tap on the photo does; Left and Right turn the photos.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pageChanged(int index);

    QString m_title;
    QList<QPixmap> m_images;
    QList<ImgScrollView*> m_views;
    int m_index = 0;
    bool m_rebuilding = false;  // the pages are being replaced
    platform::PagingScrollView* m_pages = nullptr;
    QLabel* m_titleLabel = nullptr;
};

}  // namespace ui
