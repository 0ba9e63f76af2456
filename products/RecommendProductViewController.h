#pragma once

#include <QPointer>
#include <QString>

#include "platform/ViewController.h"

namespace platform {
class NavigationController;
class TableView;
}  // namespace platform

namespace ui {
class PagedList;
}

namespace products {

class ProductRows;

// The products the service recommends: the catalogue's paged rows without the filter bar,
// asking for "isrecommend" "1" with four empty filters.
class RecommendProductViewController : public platform::ViewController {
    Q_OBJECT
public:
    static inline const QString kPage = QStringLiteral("RecommendListView");

    explicit RecommendProductViewController(QWidget* parent = nullptr);

    ui::PagedList* list() const { return m_list; }
    platform::TableView* dataList() const;
    ProductRows* rows() const { return m_rows; }

    // Set by the product tab; pushes go through this screen's own navigation controller.
    QPointer<platform::NavigationController> parentnavigationController;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ui::PagedList* m_list = nullptr;
    ProductRows* m_rows = nullptr;
};

}  // namespace products
