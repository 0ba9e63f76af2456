/*
 * Stacks a full-size pager, a page indicator and a skip button, and keeps pager and indicator in
 * step: the pager's page change sets the indicator, the indicator's value change scrolls the
 * pager. layoutChrome places all three from the current size and the stored settings, so a resize
 * and a moved indicator both go through it. showInView moves the guide into its host and fades it
 * in through a temporary opacity effect.
 */
#include "platform/GuidePages.h"

#include <QGraphicsOpacityEffect>
#include <QPushButton>

#include "platform/Animation.h"
#include "platform/PageControl.h"
#include "platform/PagingScrollView.h"

namespace platform {

namespace {

constexpr int kPageControlHeight = 20;
constexpr int kSkipWidth = 60;
constexpr int kSkipHeight = 30;

}  // namespace

GuidePages::GuidePages(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GuidePages"));
    m_scroll = new PagingScrollView(this);
    m_scroll->setObjectName(QStringLiteral("guideScrollView"));
    // Laid over a screen: what the pages leave clear shows the screen beneath.
    m_scroll->setFillsBackground(false);
    m_pageControl = new PageControl(this);
    m_pageControl->setObjectName(QStringLiteral("guidePageControl"));
    auto* skip = new QPushButton(QStringLiteral("跳过"), this);
    skip->setObjectName(QStringLiteral("guideSkip"));
    skip->setAccessibleName(QStringLiteral("跳过"));
    connect(skip, &QPushButton::clicked, this, [this] {
        // The guide is hidden, not deleted, and is already hidden when skipped() goes out.
        hide();
        Q_EMIT skipped();
    });
    m_skip = skip;
    connect(m_scroll, &PagingScrollView::currentPageChanged, m_pageControl,
            &PageControl::setCurrentPage);
    connect(m_pageControl, &PageControl::valueChanged, this,
            [this](int page) { m_scroll->scrollToPage(page, true); });
    layoutChrome();
}

void GuidePages::setPages(const QList<QWidget*>& pages) {
    m_scroll->setPages(pages);
    m_pageControl->setNumberOfPages(int(pages.size()));
    m_pageControl->setCurrentPage(0);
}

int GuidePages::pageCount() const {
    return m_scroll->pageCount();
}

int GuidePages::currentPage() const {
    return m_scroll->currentPage();
}

void GuidePages::setSkipButtonHidden(bool hidden) {
    // Stored as well as applied, because layoutChrome sets the visibility again from it.
    m_skipHidden = hidden;
    m_skip->setVisible(!hidden);
}

void GuidePages::setPageControlY(int y) {
    m_pageControlY = y;
    layoutChrome();
}

int GuidePages::pageControlY() const {
    return m_pageControl->y();
}

void GuidePages::showInView(QWidget* view, int durationMs) {
    if (!view) {
        return;
    }
    m_entranceMs = durationMs;
    setParent(view);
    auto* fade = new QGraphicsOpacityEffect(this);
    // Transparent before show(), so the guide does not flash at full opacity first.
    fade->setOpacity(0.0);
    setGraphicsEffect(fade);
    show();
    raise();
    // setGraphicsEffect deletes the effect it replaces, so the animation step checks a guarded
    // pointer before writing.
    QPointer<QGraphicsOpacityEffect> effect(fade);
    Animation::run(
        durationMs, this,
        [effect](qreal t) {
            if (effect) {
                effect->setOpacity(t);
            }
        },
        [this] { setGraphicsEffect(nullptr); });
}

void GuidePages::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChrome();
}

void GuidePages::layoutChrome() {
    m_scroll->setGeometry(0, 0, width(), height());
    // A negative value means the default place: at height 600 the top is 600 - 20 - 20 = 560.
    const int y = m_pageControlY >= 0 ? m_pageControlY : height() - kPageControlHeight - 20;
    m_pageControl->setGeometry(0, y, width(), kPageControlHeight);
    m_pageControl->raise();
    m_skip->setGeometry(width() - kSkipWidth - 15, 30, kSkipWidth, kSkipHeight);
    m_skip->raise();
    m_skip->setVisible(!m_skipHidden);
}

}  // namespace platform
