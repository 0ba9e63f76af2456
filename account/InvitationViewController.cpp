/*
 * Fills the screen with a web page above a strip 110 high, whose buttons depend on whether the
 * consultant has joined a team. viewDidLoad builds two panels for that strip and hides both;
 * setStatus and changeStatus load the view first and then let showState pick the panel. Sharing is
 * handed to the ShareSheet made in viewDidLoad, with the data from setStatus, and joining pushes a
 * JoinViewController onto the navigation controller given by setNav.
 */
#include "account/InvitationViewController.h"

#include <QPushButton>
#include <QUrl>

#include "account/JoinViewController.h"
#include "platform/NavigationController.h"
#include "platform/PlainLabel.h"
#include "ui/Form.h"
#include "ui/ScreenPush.h"
#include "ui/Theme.h"
#include "ui/share/ShareSheet.h"
#include "ui/web/PlainWebView.h"

namespace account {

namespace {
constexpr int kInvitationPanelHeight = 110;
constexpr int kButtonHeight = 44;

platform::PlainLabel* panelText(const QString& text, const QString& name, QWidget* panel) {
    auto* label = new platform::PlainLabel(text, panel);
    label->setObjectName(name);
    label->setFont(ui::theme::font(13));
    label->setTextColor(ui::theme::kSecondaryText);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
}  // namespace

InvitationViewController::InvitationViewController(QWidget* parent)
    : platform::ViewController(parent) {
    setObjectName(QStringLiteral("InvitationViewController"));
}

InvitationViewController::~InvitationViewController() = default;

void InvitationViewController::viewDidLoad() {
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));

    web = ui::PlainWebView::create(this);  // null without the web module: no page then
    if (web) {
        web->setObjectName(QStringLiteral("web"));
        web->setAccessibleName(QStringLiteral("邀请合伙人"));
    }

    hasCompanyView = new QWidget(this);
    hasCompanyView->setObjectName(QStringLiteral("hasCompanyView"));
    // The text has to be the panel's first child: layoutViews takes the first direct child widget
    // for it and would otherwise move a button onto the text's line.
    panelText(QStringLiteral("您已加入合伙人团队，继续邀请好友吧"), QStringLiteral("joinedText"),
              hasCompanyView);
    getMember1 =
        ui::form::button(hasCompanyView, QStringLiteral("getMember1"), QStringLiteral("邀请合伙人"),
                         ui::theme::kAccent, kButtonHeight / 2);

    havntCompanyView = new QWidget(this);
    havntCompanyView->setObjectName(QStringLiteral("havntCompanyView"));
    panelText(QStringLiteral("加入合伙人团队，或邀请好友成为您的合伙人"),
              QStringLiteral("notJoinedText"), havntCompanyView);
    beMember = ui::form::button(havntCompanyView, QStringLiteral("beMember"),
                                QStringLiteral("成为合伙人"), ui::theme::kWhite, kButtonHeight / 2);
    beMember->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: %1; border: 0.5px solid "
                       "%1; border-radius: %2px; }")
            .arg(ui::theme::css(ui::theme::kAccent))
            .arg(kButtonHeight / 2));
    getMember =
        ui::form::button(havntCompanyView, QStringLiteral("getMember"),
                         QStringLiteral("邀请合伙人"), ui::theme::kAccent, kButtonHeight / 2);

    // Each button acts only in its own state; before the summary none does.
    connect(getMember1, &QPushButton::clicked, this, [this] {
        if (m_state == State::Joined) {
            openShare();
        }
    });
    connect(getMember, &QPushButton::clicked, this, [this] {
        if (m_state == State::NotJoined) {
            openShare();
        }
    });
    connect(beMember, &QPushButton::clicked, this, [this] {
        if (m_state == State::NotJoined) {
            openJoin();
        }
    });

    m_share = new ui::ShareSheet(this);
    m_share->closesAfterChat = false;

    hasCompanyView->hide();
    havntCompanyView->hide();
    layoutViews();
}

void InvitationViewController::resizeEvent(QResizeEvent* event) {
    platform::ViewController::resizeEvent(event);
    layoutViews();
}

void InvitationViewController::layoutViews() {
    // web is null until viewDidLoad, so an early resize stops here before it reaches the panels,
    // which are null then too.
    if (!web) {
        return;
    }
    const int w = width();
    const int h = height();
    // At height 600 the page gets 490 and the panel starts at y = 490; below 110 qMax holds both
    // values at 0 instead of letting them go negative.
    web->setGeometry(0, 0, w, qMax(0, h - kInvitationPanelHeight));
    for (QWidget* panel : {hasCompanyView, havntCompanyView}) {
        panel->setGeometry(0, qMax(0, h - kInvitationPanelHeight), w, kInvitationPanelHeight);
        if (auto* label = panel->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            label->setGeometry(0, 8, w, 24);
        }
    }
    getMember1->setGeometry(30, 44, w - 60, kButtonHeight);
    // 75 is two side margins of 30 and a gap of 15. At width 375 each half is 150: beMember covers
    // 30 to 180, getMember 195 to 345.
    const int half = (w - 75) / 2;
    beMember->setGeometry(30, 44, half, kButtonHeight);
    getMember->setGeometry(45 + half, 44, half, kButtonHeight);
}

void InvitationViewController::setNav(platform::NavigationController* nav) {
    m_nav = nav;
}

// Can be called again: the latest status decides, so an empty one takes a joined page back to
// NotJoined.
void InvitationViewController::setStatus(const QString& status, const QString& shareUrl,
                                         const QString& shareContent, const QString& showUrl,
                                         const QString& showIcon) {
    loadViewIfNeeded();
    showState(status.isEmpty() ? State::NotJoined : State::Joined);
    if (web) {
        web->setTransparent(true);
    }
    m_share->setShare(shareUrl, shareContent, showIcon);
    // Only https, or http of the service's own host; anything else shows nothing.
    if (web) {
        web->loadUrl(QUrl(showUrl));
    }
}

void InvitationViewController::changeStatus() {
    loadViewIfNeeded();
    showState(State::Joined);
}

// The one place that changes m_state, so the visible panel and the state tested by the button
// handlers agree. The panels must exist, which is why callers load the view first.
void InvitationViewController::showState(State state) {
    m_state = state;
    hasCompanyView->setVisible(state == State::Joined);
    havntCompanyView->setVisible(state == State::NotJoined);
}

void InvitationViewController::openShare() {
    showMask(true);
}

void InvitationViewController::openJoin() {
    // Checked before the new screen is created, so none is left over when the controller is unset
    // or already destroyed.
    if (!m_nav) {
        return;
    }
    // After a successful join this screen looks at the one directly below it in the stack, tells
    // it if it is a MyCompanyViewController, and pops back to it.
    auto* join = new JoinViewController;
    join->setTitle(QStringLiteral("成为合伙人"));
    ui::ScreenPush::push(m_nav.data(), join);
}

// m_share exists only after viewDidLoad, so this and the forwarding calls below need a loaded
// view.
void InvitationViewController::closePick() {
    m_share->closePick();
}

void InvitationViewController::showMask(bool show) {
    m_share->showMask(show);
}

void InvitationViewController::openWX() {
    m_share->openWX();
}

void InvitationViewController::openPYQ() {
    m_share->openPYQ();
}

}  // namespace account
