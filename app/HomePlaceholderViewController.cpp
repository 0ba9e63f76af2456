/*
 * Builds a bare home screen of two centred buttons and answers the tab bar controller's calls by
 * recording their names and opening the matching screen. Screens come from route functions and go
 * through push(), which titles them before they are shown; the support chat has its own entry
 * point. The transfer and security paths pass the login gate first and go no further when it
 * refuses.
 */
#include "app/HomePlaceholderViewController.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "core/Session.h"
#include "ui/LoginGate.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/SupportChatEntry.h"

namespace app {

HomePlaceholderViewController::HomePlaceholderViewController(QWidget* parent)
    : ViewController(parent) {
    // Code that identifies screens by object name, as NotificationRouter does, sees this one as
    // HomeViewController.
    setObjectName(QStringLiteral("HomeViewController"));
    setTitle(QStringLiteral("首页"));
}

void HomePlaceholderViewController::viewDidLoad() {
    auto* layout = new QVBoxLayout(this);
    auto* supportChat = new QPushButton(QStringLiteral("在线客服"), this);
    supportChat->setObjectName(QStringLiteral("supportChatButton"));
    supportChat->setAccessibleName(QStringLiteral("在线客服"));
    connect(supportChat, &QPushButton::clicked, this,
            &HomePlaceholderViewController::openSupportChat);
    // The security centre's way in until the "my" tab opens it.
    auto* security = new QPushButton(QStringLiteral("我的认证"), this);
    security->setObjectName(QStringLiteral("securityButton"));
    security->setAccessibleName(QStringLiteral("我的认证"));
    connect(security, &QPushButton::clicked, this, &HomePlaceholderViewController::openSecurity);
    // Equal stretches above and below keep the two buttons in the vertical middle.
    layout->addStretch(1);
    layout->addWidget(supportChat, 0, Qt::AlignHCenter);
    layout->addWidget(security, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

void HomePlaceholderViewController::openSecurity() {
    if (!ui::LoginGate::require(this)) {
        return;
    }
    push(ui::routes::security(), QStringLiteral("我的认证"));
}

void HomePlaceholderViewController::openSupportChat() {
    m_calls.append(QStringLiteral("openSupportChat"));
    ui::SupportChatEntry::open(this);
}

void HomePlaceholderViewController::openJS(int index) {
    Q_UNUSED(index);
    m_calls.append(QStringLiteral("openJS"));
    push(ui::routes::declaration(), QStringLiteral("申请条件"));
}

void HomePlaceholderViewController::addZhuan() {
    // Recorded before the login gate, so calls() lists the request even when nothing is pushed.
    m_calls.append(QStringLiteral("addZhuan"));
    if (!ui::LoginGate::require(this)) {
        return;
    }
    push(ui::routes::transferMarket(QStringLiteral("1")), QStringLiteral("转单"));
}

void HomePlaceholderViewController::stop() {
    m_calls.append(QStringLiteral("stop"));
    // Only a flag changes; no timer stands behind it in this class.
    m_tickerRunning = false;
}

void HomePlaceholderViewController::start() {
    m_calls.append(QStringLiteral("start"));
    m_tickerRunning = true;
}

void HomePlaceholderViewController::setloctionText() {
    m_calls.append(QStringLiteral("setloctionText"));
    const QString name = core::Session::shared().currentCityName;
    // At most three characters: "北京" is kept whole, "呼和浩特" becomes "呼和浩", and an empty name gives
    // the prompt to choose.
    m_cityButtonTitle = name.isEmpty()    ? QStringLiteral("请选择")
                        : name.size() > 2 ? name.left(3)
                                          : name;
}

void HomePlaceholderViewController::push(platform::ViewController* screen, const QString& title) {
    // A null screen gets no title but is still passed on to ScreenPush.
    if (screen) {
        screen->setTitle(title);
    }
    ui::ScreenPush::push(this, screen);
}

}  // namespace app
