/*
 * Turns section and row heights into positions and finds the rows at a position. Sections are
 * stacked from 0 down, each with an absolute top, while row tops count from the end of the
 * section's header; a section is thus moved by changing one number. The searches are binary and
 * need tops that never decrease, so negative heights count as 0.
 */
#include "platform/TableLayout.h"

#include <algorithm>

namespace platform {

void TableLayout::clear() {
    m_sections.clear();
    m_height = 0;
    m_totalRows = 0;
}

void TableLayout::addSection(int headerHeight, const std::vector<int>& rowHeights,
                             int footerHeight) {
    Section s;
    s.top = m_height;
    s.headerHeight = std::max(0, headerHeight);
    s.footerHeight = std::max(0, footerHeight);
    s.rowTops.reserve(rowHeights.size() + 1);
    int y = 0;
    for (int h : rowHeights) {
        s.rowTops.push_back(y);
        y += std::max(0, h);
    }
    // One entry more than there are rows: heights 44, 44 and 60 give 0, 44, 88 and 148. The last
    // is the rows' total height, and an empty section still has its single 0.
    s.rowTops.push_back(y);
    m_height += s.headerHeight + y + s.footerHeight;
    m_totalRows += int(rowHeights.size());
    m_sections.push_back(std::move(s));
}

void TableLayout::insertRows(int section, int row, const std::vector<int>& rowHeights) {
    if (section < 0 || section >= sectionCount() || rowHeights.empty()) {
        return;
    }
    Section& s = m_sections[size_t(section)];
    // A row past the end appends and a negative one inserts at the front.
    const int at = std::clamp(row, 0, int(s.rowTops.size()) - 1);
    const int start = s.rowTops[size_t(at)];
    std::vector<int> tops;
    tops.reserve(rowHeights.size());
    int added = 0;
    for (int h : rowHeights) {
        tops.push_back(start + added);
        added += std::max(0, h);
    }
    // Shifts the old tops before the new ones go in, so only the old ones move. A row of 50 put at
    // row 1 of 0, 44, 88 gives 0, 94, 138 and then 0, 44, 94, 138.
    for (auto it = s.rowTops.begin() + at; it != s.rowTops.end(); ++it) {
        *it += added;
    }
    s.rowTops.insert(s.rowTops.begin() + at, tops.begin(), tops.end());
    for (size_t i = size_t(section) + 1; i < m_sections.size(); ++i) {
        m_sections[i].top += added;
    }
    m_height += added;
    m_totalRows += int(rowHeights.size());
}

int TableLayout::rowCount(int section) const {
    if (section < 0 || section >= sectionCount()) {
        return 0;
    }
    return int(m_sections[section].rowTops.size()) - 1;
}

bool TableLayout::contains(const IndexPath& p) const {
    return p.section >= 0 && p.section < sectionCount() && p.row >= 0 &&
           p.row < rowCount(p.section);
}

int TableLayout::sectionTop(int section) const {
    return m_sections.at(section).top;
}

int TableLayout::sectionBottom(int section) const {
    const Section& s = m_sections.at(section);
    return s.top + s.headerHeight + s.rowTops.back() + s.footerHeight;
}

int TableLayout::headerHeight(int section) const {
    return m_sections.at(section).headerHeight;
}
int TableLayout::footerHeight(int section) const {
    return m_sections.at(section).footerHeight;
}

int TableLayout::footerTop(int section) const {
    const Section& s = m_sections.at(section);
    return s.top + s.headerHeight + s.rowTops.back();
}

int TableLayout::rowTop(const IndexPath& p) const {
    const Section& s = m_sections.at(p.section);
    // A row equal to the row count is accepted and gives the end of the rows; beyond that, at()
    // throws.
    return s.top + s.headerHeight + s.rowTops.at(p.row);
}

int TableLayout::rowHeight(const IndexPath& p) const {
    const Section& s = m_sections.at(p.section);
    return s.rowTops.at(p.row + 1) - s.rowTops.at(p.row);
}

// Gives -1 above the first section, but the last section for a y past the end. Where empty
// sections share a top, the last of them wins.
int TableLayout::sectionAt(int y) const {
    // Last section whose top is <= y.
    auto it = std::upper_bound(m_sections.begin(), m_sections.end(), y,
                               [](int value, const Section& s) { return value < s.top; });
    if (it == m_sections.begin()) {
        return -1;
    }
    return int(it - m_sections.begin()) - 1;
}

std::pair<int, int> TableLayout::sectionsIn(int top, int bottom) const {
    if (m_sections.empty() || bottom <= 0 || top >= m_height || bottom <= top) {
        return {-1, -1};
    }
    const int first = std::max(0, sectionAt(top));
    // The range excludes bottom, so the last position covered is bottom - 1; a section starting
    // exactly at bottom stays out.
    const int last = std::max(first, sectionAt(bottom - 1));
    return {first, std::min(last, sectionCount() - 1)};
}

QList<IndexPath> TableLayout::rowsIn(int top, int bottom) const {
    QList<IndexPath> rows;
    const auto [first, last] = sectionsIn(top, bottom);
    if (first < 0) {
        return rows;
    }
    for (int si = first; si <= last; ++si) {
        const Section& s = m_sections[si];
        const int base = s.top + s.headerHeight;
        const int n = int(s.rowTops.size()) - 1;
        // First row whose end is below top.
        auto begin = std::upper_bound(s.rowTops.begin() + 1, s.rowTops.end(), top - base);
        // The search runs over row ends, so the entry before the one found is the row's top. With
        // tops 0, 44, 88, a base of 30 and top 80, it looks for an end above 50, finds 88 and
        // starts at row 1.
        for (int r = int(begin - s.rowTops.begin()) - 1; r < n; ++r) {
            const int y = base + s.rowTops[r];
            if (y >= bottom) {
                break;
            }
            // Rows of height 0 take no space and are not reported.
            if (s.rowTops[r + 1] > s.rowTops[r]) {
                rows.append(IndexPath(si, r));
            }
        }
    }
    return rows;
}

IndexPath TableLayout::rowAt(int y) const {
    // A range one unit high; on a header, a footer or outside the table it holds no row, and the
    // result is a default IndexPath.
    const QList<IndexPath> rows = rowsIn(y, y + 1);
    return rows.isEmpty() ? IndexPath() : rows.first();
}

}  // namespace platform
