/*
 * Turns a notification's type and id into a screen on the shown tab's navigation stack. pushPage
 * picks the stack and the screen class, stops if that class is already on top, opens the message
 * centre at once and loads an item first for the other types. Each load has a number in m_requests
 * that ties its loading indication to its reply, which passes through endLoading and then loaded
 * or failed. The stack is chosen before the request and held weakly, so the screen lands on the
 * tab where it was asked for, even if the user has moved to another.
 */
#include "app/PushPageRouter.h"

#include <QJsonArray>
#include <QJsonObject>

#include "core/Global.h"
#include "core/JsonText.h"
#include "core/RCDataBaseManager.h"
#include "core/Session.h"
#include "kits/im/RCStatusDefs.h"
#include "kits/im/RCUserInfo.h"
#include "platform/AlertView.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/TabBarController.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"

namespace app {

namespace {

// The request that loads a type's item: path and parameters.
struct ItemRequest {
    QString path;
    QVariantMap params;
};

// Returns false and leaves out untouched for a type that has no item to load. Types "3" and "6"
// use the same request and part only in loaded; type "5" loads a list and ignores idNum.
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

}  // namespace

// Only stores the pointer. PageController builds its router as a member, before its constructor
// body sets the tabs, so the tab list must not be read here.
PushPageRouter::PushPageRouter(platform::TabBarController* tabs, QObject* parent)
    : QObject(parent), m_tabs(tabs) {}

PushPageRouter::~PushPageRouter() = default;

// With a begin hook set, loads call the hooks instead of showing an overlay. A load already begun
// with an overlay keeps it and does not call the end hook.
void PushPageRouter::setLoadingHooks(LoadingHooks hooks) {
    m_hooks = std::move(hooks);
}

QString PushPageRouter::screenClassForType(const QString& type) {
    using namespace ui::routes;
    // These names are compared with a screen's objectName in pushPage. A type added here also
    // needs a branch in requestFor and in loaded, unless it opens without an item as "1" does.
    static const QHash<QString, QString> classes{
        {QStringLiteral("1"), ui::routes::messages.className()},
        {QStringLiteral("2"), orderInfo.className()},
        {QStringLiteral("3"), findInfo.className()},
        {QStringLiteral("4"), tradingInfo.className()},
        {QStringLiteral("5"), coupons.className()},
        {QStringLiteral("6"), findInfo.className()},
        {QStringLiteral("8"), conversation.className()},
    };
    return classes.value(type);
}

platform::NavigationController* PushPageRouter::shownStack(platform::TabBarController* tabs) {
    if (!tabs) {
        return nullptr;
    }
    const QList<platform::ViewController*> controllers = tabs->viewControllers();
    // The index comes from the session, not from the tab bar controller, so the two have to agree.
    // An index out of range, or a tab that is no navigation stack, gives null.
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
    // Only the class is compared, not the item: with an order detail on top, a notification about
    // another order opens nothing. Types "3" and "6" share a class, so each also counts as open
    // when the other is.
    if (top && top->objectName() == wanted) {
        return;
    }

    // The message centre needs no item, so it skips the request and the loading indication;
    // requestFor would return false for it.
    if (type == QLatin1String("1")) {
        push(stack, ui::routes::messages(), QStringLiteral("消息中心"), type);
        return;
    }

    ItemRequest request;
    if (!requestFor(type, idNum, &request)) {
        return;
    }
    // Clears out dead entries before a new one is added, so that a load nobody will answer does
    // not stay in the map.
    forgetAbandoned();
    const quint64 id = ++m_lastRequest;
    // The entry must exist before the request goes out. If a reply came first, endLoading would
    // find nothing and the indication begun afterwards would have no one to end it.
    beginLoading(id);
    const QPointer<platform::NavigationController> target(stack);
    core::Global::getData(
        request.path, request.params, this,
        [this, id, type, idNum, target](const QJsonValue& data) {
            // The indication ends before the screen is pushed or the alert shown, so listeners to
            // pageOpened and pageFailed no longer find this request among the running ones.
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
    // A reply that is not an object becomes an empty one, and the screen is then opened with an
    // empty item.
    const QJsonObject item = data.toObject();
    if (type == QLatin1String("2")) {
        push(stack, ui::routes::orderInfo(item), QStringLiteral("订单详情"), type);
    } else if (type == QLatin1String("3")) {
        // Types "3" and "6" open the same screen; this string, "zhuaninfo" here and "jieinfo"
        // below, tells it which side of the order to present.
        push(stack, ui::routes::findInfo(item, QStringLiteral("zhuaninfo")),
             QStringLiteral("我的转单"), type);
    } else if (type == QLatin1String("6")) {
        push(stack, ui::routes::findInfo(item, QStringLiteral("jieinfo")),
             QStringLiteral("我的接单"), type);
    } else if (type == QLatin1String("4")) {
        push(stack, ui::routes::tradingInfo(item), QStringLiteral("交易明细"), type);
    } else if (type == QLatin1String("5")) {
        push(stack, ui::routes::coupons(item.value(QStringLiteral("list")).toArray()),
             QStringLiteral("票券"), type);
    } else if (type == QLatin1String("8")) {
        // The partner's record, so the chat can show the name and portrait.
        const QJsonObject user = item.value(QStringLiteral("list")).toArray().at(0).toObject();
        const QString name = core::jsonText(user.value(QStringLiteral("nickname")));
        const QString userId = core::jsonText(user.value(QStringLiteral("userid")));
        // An empty list yields an empty user object, so no record is stored without an id. The
        // chat opens all the same, because it is addressed by the notification's idNum and not by
        // the id in the reply.
        if (!userId.isEmpty()) {
            core::RCDataBaseManager::shareInstance().insertUserToDB(kits::im::RCUserInfo(
                userId, name, core::jsonText(user.value(QStringLiteral("avatar")))));
        }
        // The name "小王" gives the title "与 小王 ", which serves both the conversation and the pushed
        // screen.
        const QString title = QStringLiteral("与 %1 ").arg(name);
        push(stack, ui::routes::conversation(kits::im::ConversationType_Private, idNum, title),
             title, type);
    }
}

void PushPageRouter::failed(const QString& type, const QString& message) {
    // A chat that cannot be loaded fails without an alert; pageFailed is still emitted for it, so
    // listeners learn of every type.
    if (type != QLatin1String("8")) {
        platform::AlertView::showAlert(QStringLiteral("提示"), message, {QStringLiteral("确定")});
    }
    core::Session::shared().isAlertShowing = false;
    Q_EMIT pageFailed(type, message);
}

void PushPageRouter::push(platform::NavigationController* stack, platform::ViewController* screen,
                          const QString& title, const QString& type) {
    // Checked before anything is touched: without a screen the stack and the back titles stay as
    // they were and pageOpened is not emitted.
    if (!screen) {
        qWarning("PushPageRouter: no screen for type %s", qPrintable(type));
        return;
    }
    screen->setTitle(title);
    // The back button's empty title goes on the tab's root for the message centre and a chat,
    // on the new screen itself for the item details, and nowhere for the coupons.
    if (type == QLatin1String("1") || type == QLatin1String("8")) {
        if (platform::ViewController* root = stack->viewControllers().value(0)) {
            root->navigationItem()->setBackBarButtonTitle(QString());
        }
    } else if (type != QLatin1String("5")) {
        screen->navigationItem()->setBackBarButtonTitle(QString());
    }
    // Nothing left open over the screens acts on the one the new screen hides.
    if (auto* window = qobject_cast<platform::Window*>(stack->window())) {
        window->cancelOverScreens();
    }
    ui::ScreenPush::push(stack, screen, ui::ScreenPush::backTitled(std::nullopt));
    core::Session::shared().isAlertShowing = false;
    // Emitted last, when the screen has been handed to the stack and the session flag is cleared.
    Q_EMIT pageOpened(screen);
}

bool PushPageRouter::isLoading() const {
    for (const auto& [id, loading] : m_requests) {
        // An empty entry belongs to a load begun through the hooks. It has no overlay to ask, so
        // it counts as running until endLoading removes it; an overlay that has been taken away
        // does not count.
        if (!loading || loading->isLoading()) {
            return true;
        }
    }
    return false;
}

void PushPageRouter::beginLoading(quint64 request) {
    if (m_hooks.begin) {
        m_hooks.begin();
        // The null pointer marks a load begun by the hook; endLoading uses it to decide whether
        // the end hook is due.
        m_requests.emplace(request, nullptr);
        return;
    }
    auto loading = std::make_unique<ui::WindowLoading>();
    loading->beginLoading();
    m_requests.emplace(request, std::move(loading));
}

void PushPageRouter::endLoading(quint64 request) {
    const auto it = m_requests.find(request);
    // The entry may already have been removed by forgetAbandoned; a late reply then has no
    // indication left to end.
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
        // Entries begun through the hooks are kept, since nothing shows whether they were
        // abandoned. erase returns the next position, so the loop advances by hand only when it
        // keeps an entry.
        if (it->second && !it->second->isLoading()) {
            it = m_requests.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace app
