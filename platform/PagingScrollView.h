#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace platform {

class InputShield;

// Horizontal pages, each as wide and high as the view (the screen's width by default), moved
// one page at a time by a swipe or in code. The current page changes as soon as a move is
// decided; the animation (on the platform clock) only moves the picture, reported by every
// contentOffsetChanged.
class PagingScrollView : public QWidget {
    Q_OBJECT
public:
    explicit PagingScrollView(QWidget* parent = nullptr);

    // Takes ownership of the pages; the previous ones are deleted.
    void setPages(const QList<QWidget*>& pages);
    void addPage(QWidget* page);
    void clearPages();
    int pageCount() const { return int(m_pages.size()); }
    QWidget* page(int index) const;

    int currentPage() const { return m_current; }
    // The paging view that holds widget as one of its pages, else null.
    static PagingScrollView* holderOf(const QWidget* widget);
    // widget is a page of a paging view that is not turned to it (off the screen).
    static bool isPageAside(const QWidget* widget);
    // A turn to another page that is a screen (a ViewController) takes every click and wheel
    // turn on the pages for as long as a navigation slide does (Animation::kDefaultDurationMs).
    void scrollToPage(int index, bool animated);
    // Horizontal offset of the content, in pixels (page * width when at rest).
    int contentOffset() const { return m_offset; }
    bool isAnimating() const;
    // Whether a finger may pull the content past the first and last page (it follows at half
    // the finger's pace and springs back on release). Off by default: the content stops at
    // the edges.
    void setBounces(bool bounces) { m_bounces = bounces; }
    bool bounces() const { return m_bounces; }
    // Off: only scrollToPage() moves the pages; a finger's drag or the wheel does nothing.
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    // A finger is moving the pages.
    bool isDragging() const { return m_dragging; }
    // On (the default): the pages' strip fills with the inherited background, so a frame of a
    // turn repaints only the strip and what lies over it. Off: the strip is clear, for pages
    // laid over a background of the screen's own (a gradient, a picture, the screen under an
    // overlay) that shows through them; a frame then repaints what lies beneath as well.
    void setFillsBackground(bool fills);
    bool fillsBackground() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void currentPageChanged(int index);
    // Every movement of the content, by a finger, an animation or code.
    void contentOffsetChanged(int offset);
    // A press and release without a swipe.
    void pageTapped(int index);
    void draggingStarted();
    void draggingEnded();
    // The pages came to rest after a finger let them go (when the glide back or on has
    // ended), on whatever page they rest; contentOffset() is that page's.
    void didEndDecelerating();
    // An animated move stopped: it ran to its end, or a press, a new move or a resize cut it
    // short.
    void animationEnded();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutPages();
    void setOffset(int offset);
    void animateTo(int target, bool settling = false);
    void turnTo(int index, bool animated);
    void changePage(int index);
    void stopAnimation();
    void pressAt(QPoint pos);
    void moveTo(QPoint pos);
    void releaseAt(QPoint pos);

    QWidget* m_content = nullptr;
    QList<QPointer<QWidget>> m_pages;
    bool m_animating = false;
    quint64 m_animationSerial = 0;  // a newer move or a stop ends the older animation
    int m_current = 0;
    int m_offset = 0;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressPos;
    int m_pressOffset = 0;
    bool m_bounces = false;
    bool m_scrollEnabled = true;
    InputShield* m_shield = nullptr;  // over the pages while a screen is turned in by code
};

}  // namespace platform
