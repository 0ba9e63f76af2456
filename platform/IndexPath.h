/*
 * A small value type that orders, compares and hashes table positions, so they can be keys in maps
 * and hashes and travel in a QVariant.
 */
#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <compare>

namespace platform {

// A row's position in a table: section and row within it.
struct IndexPath {
    int section = -1;
    int row = -1;

    constexpr IndexPath() = default;
    constexpr IndexPath(int section, int row) : section(section), row(row) {}
    // Row comes first here, section first in the constructor: forRow(2, 0) is section 0, row 2.
    static constexpr IndexPath forRow(int row, int section) { return {section, row}; }

    constexpr bool isValid() const { return section >= 0 && row >= 0; }
    friend constexpr auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

inline size_t qHash(const IndexPath& path, size_t seed = 0) noexcept {
    return qHashMulti(seed, path.section, path.row);
}

}  // namespace platform

Q_DECLARE_METATYPE(platform::IndexPath)
