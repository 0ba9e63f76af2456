#pragma once

#include <QList>
#include <QWidget>

namespace platform {

class PageControl;
class PagingScrollView;
class Timer;

// A banner carousel: pages that turn by themselves every interval (platform time, so tests
// advance the clock), wrapping from the last to the first, with dots below. A swipe holds the
// automatic turning until it ends; pause() holds it until resume().
class Carousel : public QWidget {
    Q_OBJECT
public:
    static constexpr int DefaultIntervalMs = 4000;

    explicit Carousel(QWidget* parent = nullptr);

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

Q_SIGNALS:
    void tapped(int index);
    void currentIndexChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void turn();
    void restartTimer();

    PagingScrollView* m_scrollView;
    PageControl* m_pageControl;
    Timer* m_timer;
    int m_interval = DefaultIntervalMs;
    bool m_paused = false;
    bool m_dragging = false;
};

}  // namespace platform
