#pragma once

#include <QPointer>

#include "platform/ViewController.h"

namespace platform {
class PagingScrollView;
class SegmentedControl;
}  // namespace platform

namespace valuation {

class evaluationResultViewController;
class roomInfoViewController;

// The valuation home: "评估房产" (the two request forms) and "评估记录" (the records, for a
// signed-in user) side by side, switched only by the segmented control in the navigation bar.
// Once it has appeared, back buttons across the application show no title.
class evaluationViewController : public platform::ViewController {
    Q_OBJECT
public:
    explicit evaluationViewController(QWidget* parent = nullptr);

    platform::SegmentedControl* segmentedControl() const { return m_segmentedControl; }
    platform::PagingScrollView* scrollView() const { return m_scrollView; }
    roomInfoViewController* firstView() const { return m_firstView; }
    evaluationResultViewController* secondView() const { return m_secondView; }

    void segmentSelected();
    // "jumpToSegment": the records, without a sign-in gate; signed in, they are read again.
    void jumpIndex();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::SegmentedControl* m_segmentedControl = nullptr;
    platform::PagingScrollView* m_scrollView = nullptr;
    roomInfoViewController* m_firstView = nullptr;
    QPointer<evaluationResultViewController> m_secondView;
};

}  // namespace valuation
