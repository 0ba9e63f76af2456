#pragma once

#include <QPointer>
#include <QString>

#include "platform/TableViewDelegate.h"
#include "platform/ViewController.h"

class QPushButton;

namespace platform {
class NavigationController;
}  // namespace platform

namespace ui {
class PagedList;
class ShareSheet;
}  // namespace ui

namespace account {

// "我的合伙人", the partner list page of the partner programme: the consultant's partners, six
// at a time with a load-more footer, each with a chat button. While the list is empty a panel
// offers to invite partners through the share sheet, once the programme summary has brought the
// invitation.
class MemberViewController : public platform::ViewController, public platform::TableViewDelegate {
    Q_OBJECT
public:
    static const QString kEmptyText;

    explicit MemberViewController(QWidget* parent = nullptr);
    ~MemberViewController() override;

    void setNav(platform::NavigationController* nav);
    // The summary's invitation; status and showUrl are not used by this page.
    void setStatus(const QString& status, const QString& shareUrl, const QString& shareContent,
                   const QString& showUrl, const QString& showIcon);
    bool isOpenShare() const { return m_isOpenShare; }

    void openShare();
    void closePick();
    void showMask(bool show);
    void openWX();
    void openPYQ();
    // The chat with the partner of row; nothing for a row the list does not have.
    void openConversation(int row);
    // Shows the invite panel while the list is empty.
    void tipBack();
    // The page was turned to. A first page that failed is asked for again: the list has no
    // pull-to-refresh header to do it.
    void pageShown();

    ui::PagedList* list() const { return dataList; }
    ui::ShareSheet* shareSheet() const { return m_share; }

    // TableViewDelegate
    int heightForRowAtIndexPath(platform::TableView* tableView,
                                const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView,
                                 const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutViews();

    ui::PagedList* dataList = nullptr;
    QWidget* hasCompanyView = nullptr;
    QPushButton* getMember1 = nullptr;
    ui::ShareSheet* m_share = nullptr;
    QPointer<platform::NavigationController> m_nav;
    bool m_isOpenShare = false;
    bool m_firstPageRead = false;
};

}  // namespace account
