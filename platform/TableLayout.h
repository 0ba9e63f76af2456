#pragma once

#include <QList>
#include <vector>

#include "platform/IndexPath.h"

namespace platform {

// The vertical geometry of a table's sections: where each header, row and footer starts, measured
// from the top of the first section. Lookups are binary searches, so a visible range of a long
// list is found without walking it.
class TableLayout {
public:
    void clear();
    void addSection(int headerHeight, const std::vector<int>& rowHeights, int footerHeight);
    // Puts rows of these heights before row `row` of an existing section (row == the row count
    // appends); the rows and sections after them move down.
    void insertRows(int section, int row, const std::vector<int>& rowHeights);

    int height() const { return m_height; }
    int sectionCount() const { return int(m_sections.size()); }
    int rowCount(int section) const;
    int totalRowCount() const { return m_totalRows; }
    bool contains(const IndexPath& indexPath) const;

    int sectionTop(int section) const;
    int sectionBottom(int section) const;
    int headerHeight(int section) const;
    int footerHeight(int section) const;
    int footerTop(int section) const;
    int rowTop(const IndexPath& indexPath) const;
    int rowHeight(const IndexPath& indexPath) const;

    // Sections that overlap [top, bottom): first and last, or {-1, -1}.
    std::pair<int, int> sectionsIn(int top, int bottom) const;
    // Rows that overlap [top, bottom), in order; rows of height 0 are left out.
    QList<IndexPath> rowsIn(int top, int bottom) const;
    // The row at y, or an invalid path.
    IndexPath rowAt(int y) const;

private:
    struct Section {
        int top = 0;
        int headerHeight = 0;
        int footerHeight = 0;
        std::vector<int> rowTops;  // relative to the end of the header; one extra entry: the end
    };
    int sectionAt(int y) const;
    std::vector<Section> m_sections;
    int m_height = 0;
    int m_totalRows = 0;
};

}  // namespace platform
