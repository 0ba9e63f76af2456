// The table's section index.
#include "platform/SectionIndexBar.h"
#include "platform/TableView.h"

namespace platform {

QStringList TableView::sectionIndexTitles() const {
    return m_indexBar ? m_indexBar->titles() : QStringList();
}

// Built on first need and hidden, so a colour set before any title exists is kept in the bar;
// reloadSectionIndex() decides whether it shows.
SectionIndexBar* TableView::ensureSectionIndexBar() {
    if (!m_indexBar) {
        m_indexBar = new SectionIndexBar(this);
        m_indexBar->hide();
        connect(m_indexBar, &SectionIndexBar::indexTouched, this, &TableView::touchSectionIndex);
    }
    return m_indexBar;
}

void TableView::setSectionIndexColor(const QColor& color) {
    ensureSectionIndexBar()->setTextColor(color);
}

void TableView::setSectionIndexBackgroundColor(const QColor& color) {
    ensureSectionIndexBar()->setBackgroundColor(color);
}

void TableView::reloadSectionIndex() {
    TableViewDataSource* dataSource = source();
    const QStringList titles =
        dataSource ? dataSource->sectionIndexTitlesForTableView(this) : QStringList();
    // A table without titles gets no bar at all, but an existing bar goes on below, so that its
    // old titles are cleared and it is hidden.
    if (titles.isEmpty() && !m_indexBar) {
        return;
    }
    ensureSectionIndexBar()->setTitles(titles);
    m_indexBar->setVisible(!titles.isEmpty());
    layoutSectionIndex();
}

void TableView::layoutSectionIndex() {
    if (!m_indexBar) {
        return;
    }
    const QRect area = viewport()->geometry();
    // QRect::right() is the last column inside, hence the + 1: a viewport at x 0 and 320 wide has
    // right() 319, and the bar starts at 320 - kWidth.
    m_indexBar->setGeometry(area.right() + 1 - SectionIndexBar::kWidth, area.top(),
                            SectionIndexBar::kWidth, area.height());
    m_indexBar->raise();
}

void TableView::touchSectionIndex(int index) {
    const QStringList titles = sectionIndexTitles();
    TableViewDataSource* dataSource = source();
    if (!dataSource || index < 0 || index >= titles.size()) {
        return;
    }
    const int section = dataSource->sectionForSectionIndexTitle(this, titles.at(index), index);
    if (section < 0) {
        setContentOffset(QPoint(0, 0));
        return;
    }
    scrollToSection(section);
}

void TableView::scrollToSection(int section) {
    if (section < 0 || section >= numberOfSections()) {
        return;
    }
    // A short last section cannot reach the top: with its top at 900 and maxScroll() 700 the table
    // stops at 700.
    setScrollValue(
        std::clamp(topInset() + sectionsTop() + m_layout.sectionTop(section), 0, maxScroll()));
}

}  // namespace platform
