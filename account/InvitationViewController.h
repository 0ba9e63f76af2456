#pragma once

#include <QPointer>
#include <QString>

#include "platform/ViewController.h"

class QPushButton;

namespace platform {
class NavigationController;
}  // namespace platform

namespace ui {
class PlainWebView;
class ShareSheet;
}  // namespace ui

namespace account {

// "邀请合伙人", the invitation page of the partner programme: the invitation's web content and,
// once the programme summary has told whether the consultant has joined a team, either the
// invite button alone (joined) or "成为合伙人" and the invite button (not joined). Until then
// the buttons do nothing.
class InvitationViewController : public platform::ViewController {
    Q_OBJECT
public:
    enum class State { Waiting, NotJoined, Joined };

    explicit InvitationViewController(QWidget* parent = nullptr);
    ~InvitationViewController() override;

    void setNav(platform::NavigationController* nav);
    // status: "isjoin", any text (even "0") meaning joined, empty not.
    void setStatus(const QString& status, const QString& shareUrl, const QString& shareContent,
                   const QString& showUrl, const QString& showIcon);
    // The consultant has just joined a team.
    void changeStatus();
    State state() const { return m_state; }

    void openShare();
    void openJoin();
    void closePick();
    void showMask(bool show);
    void openWX();
    void openPYQ();

    ui::PlainWebView* webView() const { return web; }
    ui::ShareSheet* shareSheet() const { return m_share; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showState(State state);
    void layoutViews();

    QWidget* hasCompanyView = nullptr;
    QWidget* havntCompanyView = nullptr;
    QPushButton* getMember1 = nullptr;
    QPushButton* beMember = nullptr;
    QPushButton* getMember = nullptr;
    ui::PlainWebView* web = nullptr;
    ui::ShareSheet* m_share = nullptr;
    QPointer<platform::NavigationController> m_nav;
    State m_state = State::Waiting;
};

}  // namespace account
