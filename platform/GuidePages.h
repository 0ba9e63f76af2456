#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace platform {

class PageControl;
class PagingScrollView;

// Swipeable guide pages: views of the caller's own, one per page, with a page indicator and,
// unless hidden, a "跳过" button that takes the guide away. The pages never scroll past the
// first or the last one. showInView fades the guide in over its parent.
class GuidePages : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEntranceMs = 300;

    explicit GuidePages(QWidget* parent = nullptr);

    // Takes ownership of the pages.
    void setPages(const QList<QWidget*>& pages);
    int pageCount() const;
    int currentPage() const;

    void setSkipButtonHidden(bool hidden);
    bool isSkipButtonHidden() const { return m_skipHidden; }
    // The top of the page indicator in the guide's coordinates; by default 20 above the bottom.
    void setPageControlY(int y);
    int pageControlY() const;

    // Puts the guide in view at its geometry and fades it in over durationMs of the platform
    // clock.
    void showInView(QWidget* view, int durationMs = kEntranceMs);
    // The last entrance's length (0 before any).
    int entranceDuration() const { return m_entranceMs; }

    PagingScrollView* scrollView() const { return m_scroll; }
    PageControl* pageControl() const { return m_pageControl; }

Q_SIGNALS:
    void skipped();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutChrome();

    PagingScrollView* m_scroll = nullptr;
    PageControl* m_pageControl = nullptr;
    QWidget* m_skip = nullptr;
    bool m_skipHidden = false;
    int m_pageControlY = -1;
    int m_entranceMs = 0;
};

}  // namespace platform
