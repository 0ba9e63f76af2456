#include "app/HomePlaceholderViewController.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppScenes.h"
#include "app/SupportChatEntry.h"
#include "core/Session.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/SceneRegistry.h"

namespace app {

HomePlaceholderViewController::HomePlaceholderViewController(QWidget* parent)
    : ViewController(parent) {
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
    layout->addStretch(1);
    layout->addWidget(supportChat, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

void HomePlaceholderViewController::openSupportChat() {
    m_calls.append(QStringLiteral("openSupportChat"));
    navigationItem()->setBackBarButtonTitle(QString());
    SupportChatEntry::open(navigationController());
}

void HomePlaceholderViewController::openJS(int unused) {
    Q_UNUSED(unused);
    m_calls.append(QStringLiteral("openJS"));
    push(QStringLiteral("DeclarationViewController"), QStringLiteral("申请条件"));
}

void HomePlaceholderViewController::addZhuan() {
    m_calls.append(QStringLiteral("addZhuan"));
    if (!core::Session::shared().isLogin) {
        AppScenes::presentLogin(this);
        return;
    }
    push(QStringLiteral("FindViewController"), QStringLiteral("转单"), "pageType",
         QStringLiteral("1"));
}

void HomePlaceholderViewController::stop() {
    m_calls.append(QStringLiteral("stop"));
    m_tickerRunning = false;
}

void HomePlaceholderViewController::start() {
    m_calls.append(QStringLiteral("start"));
    m_tickerRunning = true;
}

void HomePlaceholderViewController::setloctionText() {
    m_calls.append(QStringLiteral("setloctionText"));
    const QString name = core::Session::shared().currentCityName;
    m_cityButtonTitle = name.isEmpty()    ? QStringLiteral("请选择")
                        : name.size() > 2 ? name.left(3)
                                          : name;
}

void HomePlaceholderViewController::push(const QString& sceneId, const QString& title,
                                         const char* property, const QVariant& value) {
    platform::NavigationController* nav = navigationController();
    platform::ViewController* screen = platform::SceneRegistry::instantiate(sceneId);
    if (!nav || !screen) {
        delete screen;
        return;
    }
    if (property) {
        screen->setProperty(property, value);
    }
    screen->setTitle(title);
    screen->setHidesBottomBarWhenPushed(true);
    navigationItem()->setBackBarButtonTitle(QString());
    nav->pushViewController(screen, true);
}

}  // namespace app
