/*
 * Acts on a tapped banner by its type. Every target ends in push, either at once, or from a
 * callback when a web page is built or an item is fetched first. One FormRequest serves all
 * fetches, and while it is busy further taps are ignored, so two quick taps cannot push two
 * screens from it.
 */
#include "ui/BannerRoutes.h"

#include "core/JsonText.h"
#include "core/Session.h"
#include "kits/analytics/Analytics.h"
#include "platform/ViewController.h"
#include "ui/LoginGate.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/web/WebModuleLoader.h"

namespace ui {

BannerRoutes::BannerRoutes(platform::ViewController* host)
    : QObject(host), m_host(host), m_load(host) {}

BannerRoutes::~BannerRoutes() = default;

bool BannerRoutes::mayOpen(const QUrl& url) {
    // Relative text such as "page.html" has no host and is refused here.
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) {
        return true;
    }
    const QUrl api = core::Session::shared().apiBaseURL;
    // Host names are case-insensitive, so they are compared that way. With no host in the API
    // address, plain http is refused altogether.
    return scheme == QLatin1String("http") && !api.host().isEmpty() &&
           url.host().compare(api.host(), Qt::CaseInsensitive) == 0;
}

// Takes over the screen it is given. The host may be gone by the time a callback arrives; the
// screen then has no one to own it and is deleted here. A null title leaves the screen's own title
// alone, while an empty but non-null one replaces it.
void BannerRoutes::push(platform::ViewController* screen, const QString& title) {
    if (!m_host) {
        delete screen;
        return;
    }
    if (screen && !title.isNull()) {
        screen->setTitle(title);
    }
    ScreenPush::push(m_host.data(), screen);
}

void BannerRoutes::open(const QJsonObject& banner) {
    if (!m_host || m_load.isBusy()) {
        return;
    }
    const QString type = core::jsonText(banner, "type");
    const QString url = core::jsonText(banner, "url");
    const bool gated = type == QLatin1String("message") || type == QLatin1String("zhuandan") ||
                       type == QLatin1String("partner");
    // The sign-in check comes before any request or change to the session, so a refused tap leaves
    // nothing behind.
    if (gated && !LoginGate::require(m_host.data())) {
        return;
    }
    if (type == QLatin1String("url")) {
        // A banner page opens only on the web; anything else opens nothing.
        if (!mayOpen(QUrl(url))) {
            return;
        }
        // Set after the address has passed, so a refused banner does not change the mode shared
        // through the session.
        core::Session::shared().webPageMode = QStringLiteral("home");
        const QString title = core::jsonText(banner, "title");
        WebModuleLoader::openWebViewController(
            this, title, url, {},
            [this, title](platform::ViewController* page) { push(page, title); });
    } else if (type == QLatin1String("product")) {
        // For this type "url" holds a product number, not an address; for "activity" it holds the
        // activity's id. Neither goes through mayOpen.
        m_load.getData(QStringLiteral("/product2/detail"), {{QStringLiteral("productnum"), url}},
                       [this](const QJsonValue& data) {
                           push(routes::productInfo(data.toObject()), QStringLiteral("产品详情"));
                       });
    } else if (type == QLatin1String("message")) {
        kits::analytics::Analytics::shared().event(QStringLiteral("home_message"));
        push(routes::messages(), QStringLiteral("消息中心"));
    } else if (type == QLatin1String("jiedan") || type == QLatin1String("zhuandan")) {
        // Both types open the same screen under the same title and differ in the page type: "1"
        // for "zhuandan", "0" for "jiedan". Of the two, just "zhuandan" asks for sign-in above.
        push(routes::transferMarket(type == QLatin1String("zhuandan") ? QStringLiteral("1")
                                                                      : QStringLiteral("0")),
             QStringLiteral("我要接单"));
    } else if (type == QLatin1String("qianbao")) {
        m_load.getData(QStringLiteral("/wallet/mywallet"), {}, [this](const QJsonValue& data) {
            push(routes::myMoney(data.toObject()), QStringLiteral("我的钱包"));
        });
    } else if (type == QLatin1String("partner")) {
        push(routes::partner(), QStringLiteral("赚钱合伙人"));
    } else if (type == QLatin1String("activity")) {
        m_load.getData(QStringLiteral("/activity/detail"), {{QStringLiteral("aid"), url}},
                       [this](const QJsonValue& data) {
                           push(routes::activityInfo(data.toObject(), QString(), QString()),
                                QStringLiteral("活动详情"));
                       });
    }
}

}  // namespace ui
