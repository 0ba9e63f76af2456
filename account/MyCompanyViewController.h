#pragma once

#include <QPointer>

#include "platform/ViewController.h"
#include "ui/SCNavTabBarDelegate.h"
#include "ui/Theme.h"
#include "ui/web/PlainWebView.h"

class QLabel;
class QPushButton;

namespace platform {
class GradientView;
class PagingScrollView;
}  // namespace platform

namespace ui {
class SCNavTabBar;
}  // namespace ui

namespace account {

class InvitationViewController;
class MemberViewController;

// "赚钱合伙人", the partner programme: the earnings the programme brought, and under a strip of
// two titles the invitation page and the partner list. The first time in a run (until "开始赚钱"
// is tapped, and never after a restart that follows the first showing) the programme's
// introduction page stands in its place.
class MyCompanyViewController : public platform::ViewController, public ui::SCNavTabBarDelegate {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 94;
    static constexpr int kFadeMs = 300;
    static constexpr quint32 kStartColor = ui::theme::kStatusRed;

    explicit MyCompanyViewController(QWidget* parent = nullptr);
    ~MyCompanyViewController() override;

    // "开始赚钱": ends the introduction.
    void colorself();
    // Builds the programme and asks for its summary.
    void creatCompanyUI();
    void openmeesage();
    // The consultant joined a team on the join screen.
    void changeStatus();

    // SCNavTabBarDelegate
    void itemDidSelectedWithIndex(int index) override;
    void shouldPopNavgationItemMenu(bool pop, int height) override;
    void scrollViewDidScroll(int offset);

    MemberViewController* memberPage() const { return page1; }
    InvitationViewController* invitationPage() const { return page2; }
    ui::SCNavTabBar* tabBar() const { return navTabBar; }
    platform::PagingScrollView* pages() const { return mainView; }
    ui::PlainWebView* introduction() const { return m_introduction; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;
    QList<platform::ViewController*> visibleChildViewControllers() const override;

private:
    void summaryArrived(const QJsonValue& data);

    platform::GradientView* titleBG = nullptr;
    QLabel* money = nullptr;
    QPointer<ui::PlainWebView> m_introduction;
    QPointer<QPushButton> startBtn;
    ui::SCNavTabBar* navTabBar = nullptr;
    platform::PagingScrollView* mainView = nullptr;
    MemberViewController* page1 = nullptr;
    InvitationViewController* page2 = nullptr;
};

}  // namespace account
