#pragma once

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QKeyEvent;
class QPainter;

namespace platform {

class PageControl;
class PagingScrollView;
class Timer;

// A banner carousel: pages that turn by themselves every interval (platform time, so tests
// advance the clock), wrapping from the last to the first, with dots below. A swipe holds the
// automatic turning until it ends; pause() holds it until resume().
//
// While the pages glide by themselves the carousel draws each frame itself (pictures of the
// pages taken when the glide starts, the dots, the overlays) in one view laid over them, so a
// frame is one paint rather than one for each page and each widget over the banner. A press
// cuts the glide short as before (the view lets every touch through to the pages). Over a clear
// strip (scrollView()->setFillsBackground(false)) the pages draw every frame themselves.
class Carousel : public QWidget {
    Q_OBJECT
public:
    static constexpr int DefaultIntervalMs = 4000;

    explicit Carousel(QWidget* parent = nullptr);
    ~Carousel() override;

    // Takes ownership of the pages and starts again at the first.
    void setPages(const QList<QWidget*>& pages);
    int pageCount() const;
    int currentIndex() const;
    void scrollToIndex(int index, bool animated);

    // 0: no turning by itself.
    void setAutoScrollInterval(int ms);
    int autoScrollInterval() const { return m_interval; }
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    // True while the pages turn by themselves (more than one page, an interval, not paused, not
    // dragged).
    bool isTurning() const;

    PagingScrollView* scrollView() const { return m_scrollView; }
    PageControl* pageControl() const { return m_pageControl; }

    // A widget of the screen laid over the carousel, not one of its own (a button on the
    // banner). While a glide is drawn, one that lies wholly over the carousel is drawn into the
    // frames and its own repaints are held until the glide ends (or a person touches it); it
    // stays a live widget throughout: focus, clicks, its accessible name.
    void addOverlay(QWidget* overlay);
    // True while the carousel draws a glide of its pages itself.
    bool isDrawingSlide() const { return m_sliding; }

Q_SIGNALS:
    void tapped(int index);
    void currentIndexChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // One Tab stop: Left and Right turn the pages (wrapping), Return and Space tap the one shown.
    // The pages hold still while the keys have brought the focus to it.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    class SlideView;
    struct Overlay {
        QPointer<QWidget> widget;
        QPixmap picture;  // while held
        bool held = false;
    };

    void turn();
    void describePage();
    void restartTimer();
    void beginSlide();
    void endSlide();
    void holdOverlays();
    void releaseOverlay(Overlay& overlay);
    void paintSlide(QPainter& painter);
    QRect rectInWindow(const QWidget* widget) const;

    PagingScrollView* m_scrollView;
    PageControl* m_pageControl;
    Timer* m_timer;
    int m_interval = DefaultIntervalMs;
    bool m_keyHold = false;
    bool m_paused = false;
    bool m_dragging = false;
    SlideView* m_slideView;
    bool m_sliding = false;
    QHash<int, QPixmap> m_pagePictures;  // the pages the glide crosses, by index
    QList<Overlay> m_overlays;
};

}  // namespace platform
