/*
 * Shows one paged product list with a fixed query, so the screen itself only builds the list,
 * sizes it and logs its visits. viewDidLoad sets the parameters and attaches the row handling
 * before it starts the first refresh. Until then the list is null, which dataList and resizeEvent
 * allow for.
 */
#include "products/RecommendProductViewController.h"

#include "kits/analytics/Analytics.h"
#include "platform/TableView.h"
#include "products/ProductRows.h"
#include "ui/PagedList.h"

namespace products {

RecommendProductViewController::RecommendProductViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("RecommendProductViewController"));
}

platform::TableView* RecommendProductViewController::dataList() const {
    return m_list ? m_list->tableView() : nullptr;
}

void RecommendProductViewController::viewDidLoad() {
    // Without this Qt does not paint the palette's Window colour behind a child widget, and the
    // white set below would not show.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_list =
        new ui::PagedList(QStringLiteral("/product2/list"), core::Pager::Rule::cursorPages(), this);
    m_list->tableView()->setObjectName(QStringLiteral("dataList"));
    // Set before beginRefreshing, so that the first request already asks for recommended products.
    m_list->setParams({{QStringLiteral("moneytype"), QString()},
                       {QStringLiteral("monthtype"), QString()},
                       {QStringLiteral("isrecommend"), QStringLiteral("1")},
                       {QStringLiteral("catbigk"), QString()},
                       {QStringLiteral("catsmallk"), QString()}});
    // In place before the first page is requested, so its rows do not arrive ahead of it.
    m_rows = new ProductRows(m_list, this);
    m_list->setGeometry(rect());
    m_list->beginRefreshing();
}

void RecommendProductViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    // The list exists only from viewDidLoad on, and a resize may come earlier.
    if (m_list) {
        m_list->setGeometry(rect());
    }
}

void RecommendProductViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    kits::analytics::Analytics::shared().beginLogPageView(kPage);
}

void RecommendProductViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    kits::analytics::Analytics::shared().endLogPageView(kPage);
}

}  // namespace products
