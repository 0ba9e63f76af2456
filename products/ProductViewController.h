#pragma once

#include <QString>

#include "platform/ViewController.h"

namespace platform {
class PagingScrollView;
class SegmentedControl;
}  // namespace platform

namespace products {

class ProductListViewController;
class RecommendProductViewController;

// The product tab's root: all products with filters ("全部") and the recommended products
// ("热门") side by side in a paging view, chosen by a two-segment control in the navigation bar
// or by swiping.
class ProductViewController : public platform::ViewController {
    Q_OBJECT
public:
    static inline const QString kPage = QStringLiteral("ProductView");
    static inline const QString kAllEvent = QStringLiteral("product_all");
    static inline const QString kHotEvent = QStringLiteral("product_hot");
    static constexpr int kSettleDimMs = 150;

    explicit ProductViewController(QWidget* parent = nullptr);

    platform::SegmentedControl* segmentedControl() const { return m_segmentedControl; }
    platform::PagingScrollView* scrollView() const { return m_scrollView; }
    ProductListViewController* productController() const { return m_productController; }
    RecommendProductViewController* recommendController() const { return m_recommendController; }

    // The control's value-changed action.
    void segmentSelected();
    // The paging view moved (scrollViewDidScroll) and came to rest (scrollViewDidEndDecelerating).
    void scrollViewDidScroll();
    void scrollViewDidEndDecelerating();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void report(int index);

    platform::SegmentedControl* m_segmentedControl = nullptr;
    platform::PagingScrollView* m_scrollView = nullptr;
    ProductListViewController* m_productController = nullptr;
    RecommendProductViewController* m_recommendController = nullptr;
};

}  // namespace products
