#pragma once

#include <QPointer>

#include "platform/ViewController.h"

namespace platform {
class PagingScrollView;
class SegmentedControl;
}  // namespace platform

namespace orders {

class OrderViewController;

// The loan orders and the insurance orders side by side, chosen by "贷款订单" / "保险订单" in the
// navigation bar; only the control moves between them, never the finger. Both sides are this
// screen's children, so what they push goes on this screen's navigation stack.
class AllOrderViewController : public platform::ViewController {
    Q_OBJECT
public:
    explicit AllOrderViewController(QWidget* parent = nullptr);

    OrderViewController* loanOrderViewController() const { return m_loan; }
    platform::ViewController* insuranceOrderViewController() const { return m_insurance; }
    platform::PagingScrollView* scrollView();
    platform::SegmentedControl* segmentedControl() const { return m_segmentedControl; }

    // The control's value-changed action.
    void segmentSelected();
    // The loan orders start again from their first pages (after a cancel).
    void reloadData();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    OrderViewController* m_loan = nullptr;
    QPointer<platform::ViewController> m_insurance;
    platform::PagingScrollView* m_scrollView = nullptr;
    platform::SegmentedControl* m_segmentedControl = nullptr;
};

}  // namespace orders
