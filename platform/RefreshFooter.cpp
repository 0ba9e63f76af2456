/*
 * Gives the shared refresh control its load-more titles and an extra resting state for a list with
 * nothing left to load.
 */
#include "platform/RefreshFooter.h"

#include <QLabel>

namespace platform {

RefreshFooter::RefreshFooter(QWidget* parent)
    : RefreshControl(QStringLiteral("refreshFooter"), kHeight, 12, parent) {
    setTitle(QStringLiteral("上拉加载数据"), State::Idle);
    setTitle(QStringLiteral("上拉加载数据"), State::Pulling);
    setTitle(QStringLiteral("加载中..."), State::Refreshing);
    setTitle(QStringLiteral("全部加载完成"), State::NoMoreData);
}

RefreshFooter::RefreshFooter(const QObject* context, std::function<void()> block)
    : RefreshFooter() {
    setRefreshingBlock(context, std::move(block));
}

void RefreshFooter::endRefreshingWithNoMoreData() {
    setState(State::NoMoreData);
}

void RefreshFooter::resetNoMoreData() {
    // Only that state is reset: without the check, a reset during a running load would end it.
    if (state() == State::NoMoreData) {
        setState(State::Idle);
    }
}

}  // namespace platform
