#include "app/PushPageRouter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMetaMethod>

#include "core/Global.h"
#include "core/JsonText.h"
#include "core/RCDataBaseManager.h"
#include "core/Session.h"
#include "kits/im/RCUserInfo.h"
#include "platform/AlertView.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/SceneRegistry.h"
#include "platform/TabBarController.h"
#include "platform/ViewController.h"

namespace app {

namespace {

const QString kOrderInfo = QStringLiteral("OrderInfoViewController");
const QString kFindInfo = QStringLiteral("FindInfoViewController");
const QString kTradingInfo = QStringLiteral("TradingInfoViewController");
const QString kCoupon = QStringLiteral("CouponViewController");
const QString kMessage = QStringLiteral("MessageViewController");
const QString kConversation = QStringLiteral("ConversationViewController");

// The request that loads a type's item: path and parameters.
struct ItemRequest {
    QString path;
    QVariantMap params;
};

bool requestFor(const QString& type, const QString& idNum, ItemRequest* out) {
    if (type == QLatin1String("2")) {
        *out = {QStringLiteral("/neworder/detail"), {{QStringLiteral("orderid"), idNum}}};
    } else if (type == QLatin1String("3") || type == QLatin1String("6")) {
        *out = {QStringLiteral("/shuai2/detail"), {{QStringLiteral("orderid"), idNum}}};
    } else if (type == QLatin1String("4")) {
        *out = {QStringLiteral("/pay/flowdetail"), {{QStringLiteral("id"), idNum}}};
    } else if (type == QLatin1String("5")) {
        *out = {QStringLiteral("coupon/index"), {}};
    } else if (type == QLatin1String("8")) {
        *out = {QStringLiteral("/userbase/getuserbaseinfo"), {{QStringLiteral("userids"), idNum}}};
    } else {
        return false;
    }
    return true;
}

platform::ViewController* makeScreen(const QString& className) {
    platform::ViewController* screen = platform::SceneRegistry::instantiate(className);
    if (!screen) {
        qWarning("PushPageRouter: no screen is registered for %s", qPrintable(className));
    }
    return screen;
}

}  // namespace

PushPageRouter::PushPageRouter(platform::TabBarController* tabs, QObject* parent)
    : QObject(parent), m_tabs(tabs) {}

PushPageRouter::~PushPageRouter() = default;

void PushPageRouter::setLoadingHooks(LoadingHooks hooks) {
    m_hooks = std::move(hooks);
}

QString PushPageRouter::screenClassForType(const QString& type) {
    static const QHash<QString, QString> classes{
        {QStringLiteral("1"), kMessage},      {QStringLiteral("2"), kOrderInfo},
        {QStringLiteral("3"), kFindInfo},     {QStringLiteral("4"), kTradingInfo},
        {QStringLiteral("5"), kCoupon},       {QStringLiteral("6"), kFindInfo},
        {QStringLiteral("8"), kConversation},
    };
    return classes.value(type);
}

QStringList PushPageRouter::routedScreenClasses() {
    return {kMessage, kOrderInfo, kFindInfo, kTradingInfo, kCoupon, kConversation};
}

platform::NavigationController* PushPageRouter::shownStack(platform::TabBarController* tabs) {
    if (!tabs) {
        return nullptr;
    }
    const QList<platform::ViewController*> controllers = tabs->viewControllers();
    const int index = core::Session::shared().selectedTabIndex;
    if (index < 0 || index >= controllers.size()) {
        return nullptr;
    }
    return qobject_cast<platform::NavigationController*>(controllers.at(index));
}

platform::ViewController* PushPageRouter::screenOnTop(platform::TabBarController* tabs) {
    platform::NavigationController* stack = shownStack(tabs);
    return stack ? stack->topViewController() : nullptr;
}

bool PushPageRouter::setOnScreen(QObject* screen, const char* setter, const QVariant& value) {
    if (!screen) {
        return false;
    }
    const QMetaObject* meta = screen->metaObject();
    const QByteArray wanted = QByteArray(setter) + '(' + value.metaType().name() + ')';
    const QByteArray signature = QMetaObject::normalizedSignature(wanted.constData());
    const int index = meta->indexOfMethod(signature.constData());
    if (index >= 0) {
        return meta->method(index).invoke(
            screen, Qt::DirectConnection,
            QGenericArgument(value.metaType().name(), value.constData()));
    }
    const int fallback = meta->indexOfMethod("setScreenValue(QString,QVariant)");
    if (fallback >= 0) {
        return meta->method(fallback).invoke(screen, Qt::DirectConnection,
                                             Q_ARG(QString, QString::fromLatin1(setter)),
                                             Q_ARG(QVariant, value));
    }
    qWarning("PushPageRouter: %s has no %s", meta->className(), signature.constData());
    return false;
}

void PushPageRouter::pushPage(const QString& type, const QString& idNum) {
    platform::NavigationController* stack = shownStack(m_tabs);
    if (!stack) {
        return;  // tab 2 holds no stack to look into or push on
    }
    const QString wanted = screenClassForType(type);
    if (wanted.isEmpty()) {
        return;  // type 7 and unknown types open nothing
    }
    platform::ViewController* top = stack->topViewController();
    if (top && top->objectName() == wanted) {
        return;
    }

    if (type == QLatin1String("1")) {
        if (platform::ViewController* screen = makeScreen(kMessage)) {
            screen->setTitle(QStringLiteral("消息中心"));
            push(stack, screen, type);
        }
        return;
    }

    ItemRequest request;
    if (!requestFor(type, idNum, &request)) {
        return;
    }
    forgetAbandoned();
    const quint64 id = ++m_lastRequest;
    beginLoading(id);
    const QPointer<platform::NavigationController> target(stack);
    core::Global::getData(
        request.path, request.params, this,
        [this, id, type, idNum, target](const QJsonValue& data) {
            endLoading(id);
            loaded(type, idNum, target, data);
        },
        [this, id, type](const QString& message) {
            endLoading(id);
            failed(type, message);
        });
}

void PushPageRouter::loaded(const QString& type, const QString& idNum,
                            const QPointer<platform::NavigationController>& stack,
                            const QJsonValue& data) {
    if (!stack) {
        return;  // the tab went away while the item loaded
    }
    const QJsonObject item = data.toObject();
    platform::ViewController* screen = makeScreen(screenClassForType(type));
    if (!screen) {
        return;
    }
    if (type == QLatin1String("2")) {
        screen->setTitle(QStringLiteral("订单详情"));
        setOnScreen(screen, "setOrderInfo", QVariant::fromValue(item));
    } else if (type == QLatin1String("3") || type == QLatin1String("6")) {
        const bool own = type == QLatin1String("3");
        screen->setTitle(own ? QStringLiteral("我的转单") : QStringLiteral("我的接单"));
        setOnScreen(screen, "setFindInfo", QVariant::fromValue(item));
        setOnScreen(screen, "setPageinfo",
                    own ? QStringLiteral("zhuaninfo") : QStringLiteral("jieinfo"));
    } else if (type == QLatin1String("4")) {
        screen->setTitle(QStringLiteral("交易明细"));
        setOnScreen(screen, "setTradingInfo", QVariant::fromValue(item));
    } else if (type == QLatin1String("5")) {
        setOnScreen(screen, "setCouponInfo",
                    QVariant::fromValue(item.value(QStringLiteral("list")).toArray()));
        screen->setTitle(QStringLiteral("票券"));
    } else if (type == QLatin1String("8")) {
        // The partner's record, so the chat can show the name and portrait.
        const QJsonObject user = item.value(QStringLiteral("list")).toArray().at(0).toObject();
        const QString name = core::jsonText(user.value(QStringLiteral("nickname")));
        const QString userId = core::jsonText(user.value(QStringLiteral("userid")));
        if (!userId.isEmpty()) {
            core::RCDataBaseManager::shareInstance().insertUserToDB(kits::im::RCUserInfo(
                userId, name, core::jsonText(user.value(QStringLiteral("avatar")))));
        }
        setOnScreen(screen, "setConversationType", 1);
        setOnScreen(screen, "setTargetId", idNum);
        screen->setTitle(QStringLiteral("与 %1 ").arg(name));
    }
    push(stack, screen, type);
}

void PushPageRouter::failed(const QString& type, const QString& message) {
    if (type != QLatin1String("8")) {
        platform::AlertView::showAlert(QStringLiteral("提示"), message, {QStringLiteral("确定")});
    }
    core::Session::shared().isAlertShowing = false;
    Q_EMIT pageFailed(type, message);
}

void PushPageRouter::push(platform::NavigationController* stack, platform::ViewController* screen,
                          const QString& type) {
    platform::ViewController* root = stack->viewControllers().value(0);
    // The new screen shows without the tab bar; the root keeps it when the user comes back.
    if (m_tabs && !m_tabs->isTabBarHidden()) {
        screen->setHidesBottomBarWhenPushed(true);
    }
    if (type == QLatin1String("1") || type == QLatin1String("8")) {
        if (root) {
            root->navigationItem()->setBackBarButtonTitle(QString());
        }
    } else if (type != QLatin1String("5")) {
        screen->navigationItem()->setBackBarButtonTitle(QString());
    }
    stack->pushViewController(screen, true);
    core::Session::shared().isAlertShowing = false;
    Q_EMIT pageOpened(screen);
}

bool PushPageRouter::isLoading() const {
    for (const auto& [id, loading] : m_requests) {
        if (!loading || loading->isLoading()) {
            return true;
        }
    }
    return false;
}

void PushPageRouter::beginLoading(quint64 request) {
    if (m_hooks.begin) {
        m_hooks.begin();
        m_requests.emplace(request, nullptr);
        return;
    }
    auto loading = std::make_unique<ui::WindowLoading>();
    loading->beginLoading();
    m_requests.emplace(request, std::move(loading));
}

void PushPageRouter::endLoading(quint64 request) {
    const auto it = m_requests.find(request);
    if (it == m_requests.end()) {
        return;
    }
    if (!it->second && m_hooks.end) {
        m_hooks.end();
    }
    m_requests.erase(it);  // its overlay ends with it
}

// A request whose overlay a sign-out took away will not be answered (its reply ended the
// session): nothing is left to wait for.
void PushPageRouter::forgetAbandoned() {
    for (auto it = m_requests.begin(); it != m_requests.end();) {
        if (it->second && !it->second->isLoading()) {
            it = m_requests.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace app
