#pragma once

#include <QPointer>

#include "platform/ViewController.h"

namespace platform {
class PagingScrollView;
class SegmentedControl;
}  // namespace platform

namespace activities {

class AddActivityViewController;
class MyActivityViewController;
class NewActivityViewController;

// The activity hall: "最新" (every activity), "发起" (the create form) and "我的" (my
// activities) side by side in a paging view under a segmented control. The last two need a
// signed-in user; without one the hall returns to "最新" and asks for a sign-in. A right item
// opens the discover page. The selected page comes and goes with the hall (my activities read
// their lists again each time they come on screen).
class ActivityViewController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ActivityViewController(QWidget* parent = nullptr);
    ~ActivityViewController() override;

    // Selects page p (0 .. 2) behind the login gate; flag moves the pages there at once.
    void setPage(int page, bool flag);
    void segmentSelected(int index);
    void findPage();

    int nowPage() const { return m_nowPage; }
    platform::SegmentedControl* segmentedControl() const { return m_segments; }
    platform::PagingScrollView* scrollView() const { return m_scrollView; }
    NewActivityViewController* newActivityViewController() const { return m_new; }
    AddActivityViewController* addActivityViewController() const { return m_add; }
    MyActivityViewController* myActivityViewController() const { return m_my; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;
    QList<platform::ViewController*> visibleChildViewControllers() const override;

private:
    void pageSettled();
    void offsetChanged(int offset);
    void loginGate();

    NewActivityViewController* m_new = nullptr;
    AddActivityViewController* m_add = nullptr;
    MyActivityViewController* m_my = nullptr;
    platform::SegmentedControl* m_segments = nullptr;
    platform::PagingScrollView* m_scrollView = nullptr;
    int m_nowPage = 0;
    QPointer<platform::ViewController> m_selectView;
    QPointer<platform::ViewController> m_lastView;
};

}  // namespace activities
