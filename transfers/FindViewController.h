#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include "platform/ViewController.h"

namespace platform {
class PagingScrollView;
class SegmentedControl;
}  // namespace platform

namespace transfers {

class AddShuaiViewController;
class FindListViewController;
class MyShuaiListViewController;

// The transfer market's container: the market ("接单"), the publish form ("转单") and one's
// own transfers ("我的") side by side in a paging view, chosen by a segmented control in the
// navigation bar or by swiping. The last two need a signed-in user.
//
// The "我的" page is told when it becomes the selected page (pageDidAppear) and the publish
// page when the selection leaves it (pageWillDisappear), through the container's signals.
class FindViewController : public platform::ViewController {
    Q_OBJECT
public:
    static inline const QString kPage = QStringLiteral("FindView");
    static inline const QString kReloadNotification = QStringLiteral("mypublishreload");
    // In the notice's userInfo, true: the lists load when next shown rather than at once (the
    // read just failed; one now would only fail under the alert that says so).
    static inline const QString kWhenShownKey = QStringLiteral("whenShown");
    static constexpr qreal kDimmedIndicator = 0.5;

    explicit FindViewController(QWidget* parent = nullptr);

    // "1" opens on the publish page; read once when the view loads.
    QString pageType;

    void setPage(int page, bool flag);
    void segmentSelected();
    void scrollViewDidScroll();
    void scrollViewDidEndDecelerating();

    int nowPage() const { return m_nowPage; }
    platform::ViewController* selectView() const { return m_selectView; }
    platform::ViewController* page(int index) const { return m_pages.value(index); }
    FindListViewController* findListController() const { return m_findList; }
    platform::SegmentedControl* segmentedControl() const { return m_segmentedControl; }
    platform::PagingScrollView* scrollView() const { return m_scrollView; }

Q_SIGNALS:
    // A page became the selected one; the selection left the publish page (1).
    void pageDidAppear(int page);
    void pageWillDisappear(int page);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void select(int page);
    void signInGate();

    platform::SegmentedControl* m_segmentedControl = nullptr;
    platform::PagingScrollView* m_scrollView = nullptr;
    FindListViewController* m_findList = nullptr;
    AddShuaiViewController* m_publish = nullptr;
    MyShuaiListViewController* m_mine = nullptr;
    QList<QPointer<platform::ViewController>> m_pages;
    QPointer<platform::ViewController> m_selectView;
    QPointer<platform::ViewController> m_lastView;
    int m_nowPage = 0;
};

}  // namespace transfers
