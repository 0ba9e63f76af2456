#include "platform/Carousel.h"

#include "platform/PageControl.h"
#include "platform/PagingScrollView.h"
#include "platform/Timer.h"
#include "platform/WindowRest.h"

namespace platform {

Carousel::Carousel(QWidget* parent)
    : QWidget(parent),
      m_scrollView(new PagingScrollView(this)),
      m_pageControl(new PageControl(this)),
      m_timer(new Timer(this)) {
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_pageControl->setObjectName(QStringLiteral("pageControl"));
    m_pageControl->setHidesForSinglePage(true);
    m_timer->setInterval(m_interval);
    connect(m_timer, &Timer::timeout, this, &Carousel::turn);
    WindowRest::holdWhileHidden(m_timer, this);
    connect(m_scrollView, &PagingScrollView::currentPageChanged, this, [this](int index) {
        m_pageControl->setCurrentPage(index);
        Q_EMIT currentIndexChanged(index);
    });
    connect(m_scrollView, &PagingScrollView::pageTapped, this, &Carousel::tapped);
    connect(m_scrollView, &PagingScrollView::draggingStarted, this, [this] {
        m_dragging = true;
        m_timer->stop();
    });
    connect(m_scrollView, &PagingScrollView::draggingEnded, this, [this] {
        m_dragging = false;
        restartTimer();
    });
    connect(m_pageControl, &PageControl::valueChanged, this, [this](int page) {
        m_scrollView->scrollToPage(page, true);
        restartTimer();
    });
}

void Carousel::setPages(const QList<QWidget*>& pages) {
    m_scrollView->setPages(pages);
    m_scrollView->scrollToPage(0, false);
    m_pageControl->setNumberOfPages(int(pages.size()));
    m_pageControl->setCurrentPage(0);
    restartTimer();
}

int Carousel::pageCount() const {
    return m_scrollView->pageCount();
}

int Carousel::currentIndex() const {
    return m_scrollView->currentPage();
}

void Carousel::scrollToIndex(int index, bool animated) {
    m_scrollView->scrollToPage(index, animated);
    restartTimer();
}

void Carousel::setAutoScrollInterval(int ms) {
    // 0 (or less) means the pages stay where the person leaves them.
    m_interval = qMax(0, ms);
    if (m_interval > 0) {
        m_timer->setInterval(m_interval);
    }
    restartTimer();
}

void Carousel::pause() {
    m_paused = true;
    m_timer->stop();
}

void Carousel::resume() {
    m_paused = false;
    restartTimer();
}

bool Carousel::isTurning() const {
    return m_timer->isActive();
}

void Carousel::restartTimer() {
    if (!m_paused && !m_dragging && m_interval > 0 && pageCount() > 1) {
        m_timer->start(m_interval);
    } else {
        m_timer->stop();
    }
}

void Carousel::turn() {
    const int count = pageCount();
    if (count < 2) {
        m_timer->stop();
        return;
    }
    const int next = (currentIndex() + 1) % count;
    m_scrollView->scrollToPage(next, true);
}

void Carousel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_scrollView->setGeometry(rect());
    const QSize dots = m_pageControl->sizeHint();
    m_pageControl->setGeometry(0, height() - dots.height(), width(), dots.height());
    m_pageControl->raise();
}

}  // namespace platform
