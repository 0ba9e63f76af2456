#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QString>

#include "platform/BarButtonItem.h"
#include "platform/ViewController.h"
#include "ui/SCNavTabBarDelegate.h"

class QPushButton;

namespace platform {
class NavigationController;
class PagingScrollView;
class PlainLabel;
}  // namespace platform

namespace ui {
class SCNavTabBar;
class ShareSheet;
}  // namespace ui

namespace transfers {

class ChoosePeopleViewController;
class CustomInfoViewController;
class TransferHeaderView;

// One's own transfer: the summary, then two pages under a strip (the customer's information,
// the takers), and by its status edit and share in the bar, the button that chooses the taker
// and a notice once it is over.
class MyZhuanInfoViewController : public platform::ViewController, public ui::SCNavTabBarDelegate {
    Q_OBJECT
public:
    static constexpr int kStripTop = 165;

    explicit MyZhuanInfoViewController(QWidget* parent = nullptr);
    ~MyZhuanInfoViewController() override;

    QJsonObject findInfo;
    QString pageinfo;
    QJsonObject alDic() const { return m_alDic; }

    // The description after an edit on the form it opened (editClick).
    void updateXiangqing(const QString& text);
    // A record of the transfer read again ("/shuai2/detail"): every detail of it on stack shows
    // its description.
    static void showRead(const platform::NavigationController* stack, const QJsonObject& record);
    void setPage2Title(const QString& count);
    void setButtonStatus(const QString& status);
    void shareClick();
    void editClick();
    void choosePeople();

    void itemDidSelectedWithIndex(int index) override;

    CustomInfoViewController* page1() const { return m_page1; }
    ChoosePeopleViewController* page2() const { return m_page2; }
    ui::SCNavTabBar* navTabBar() const { return m_navTabBar; }
    platform::PagingScrollView* mainView() const { return m_mainView; }
    platform::BarButtonItem* shareButton() const { return m_shareButton; }
    platform::BarButtonItem* editButton() const { return m_editButton; }
    ui::ShareSheet* shareSheet() const { return m_share; }
    QPushButton* confirmBtn = nullptr;
    platform::PlainLabel* noticeView = nullptr;
    TransferHeaderView* header() const { return m_header; }
    int currentIndex() const { return m_currentIndex; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    void applyStatus();

    TransferHeaderView* m_header = nullptr;
    CustomInfoViewController* m_page1 = nullptr;
    ChoosePeopleViewController* m_page2 = nullptr;
    ui::SCNavTabBar* m_navTabBar = nullptr;
    platform::PagingScrollView* m_mainView = nullptr;
    QPointer<platform::BarButtonItem> m_shareButton;
    QPointer<platform::BarButtonItem> m_editButton;
    ui::ShareSheet* m_share = nullptr;
    QJsonObject m_alDic;
    int m_currentIndex = 0;
};

}  // namespace transfers
