#pragma once

#include "platform/RefreshControl.h"

namespace platform {

// Load-more under a table's last row: starts when the user scrolls to the end. Hidden while the
// table has no rows, so a load-more always has a last row to continue from.
class RefreshFooter : public RefreshControl {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;

    explicit RefreshFooter(QWidget* parent = nullptr);
    // Footer whose start runs block while context lives.
    RefreshFooter(const QObject* context, std::function<void()> block);

    // Shows "no more data" and ignores further scrolling to the end until resetNoMoreData().
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();
};

}  // namespace platform
