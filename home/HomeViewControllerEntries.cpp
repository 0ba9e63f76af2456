// What the home page's controls open, and the entries the tab bar controller calls.
#include <QJsonObject>

#include "core/Global.h"
#include "core/JsonText.h"
#include "core/Session.h"
#include "home/HomeViewController.h"
#include "home/RankingViewController.h"
#include "home/baoxianViewController.h"
#include "kits/analytics/Analytics.h"
#include "platform/AlertView.h"
#include "platform/Window.h"
#include "ui/BannerRoutes.h"
#include "ui/LoginGate.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/SupportChatEntry.h"
#include "ui/web/WebModuleLoader.h"

namespace home {

// Opens the screens behind the home page's controls and answers the tab bar controller's requests.
// Most entries build a screen through ui::routes and pass it to push(), which sets the title and
// hands over to ScreenPush; some first stop at LoginGate or leave a marker in the shared Session.
// A tap on a recommended card takes a longer path: aa() turns the tag into a product number,
// loadProduct() fetches the detail under a window mask, and the reply pushes the product page or
// shows an alert. The mask pointer is the state that links loadProduct(), showMask() and
// removeMask().
void HomeViewController::push(platform::ViewController* screen, const QString& title) {
    // The test is isNull(), so QString() keeps the title the screen already has, while an empty
    // but non-null string would replace it.
    if (screen && !title.isNull()) {
        screen->setTitle(title);
    }
    ui::ScreenPush::push(this, screen);
}

void HomeViewController::openJS(int index) {
    Q_UNUSED(index);
    Q_EMIT requested(Request::OpenJS);
    push(ui::routes::declaration(), QStringLiteral("申请条件"));
}

void HomeViewController::addZhuan() {
    // Emitted ahead of the sign-in gate, so listeners hear of the request even when the gate then
    // ends it.
    Q_EMIT requested(Request::AddZhuan);
    if (!ui::LoginGate::require(this)) {
        return;
    }
    kits::analytics::Analytics::shared().event(QStringLiteral("find_zhuan"));
    push(ui::routes::transferMarket(QStringLiteral("1")), QStringLiteral("转单"));
}

void HomeViewController::allProduct() {
    // The list reads where it was opened from (its tab bar stays hidden).
    core::Session::shared().productOpenFrom = QStringLiteral("home");
    push(ui::routes::productList(), QStringLiteral("产品"));
}

void HomeViewController::hotProduct() {
    core::Session::shared().productOpenFrom = QStringLiteral("home");
    push(ui::routes::recommendProducts(), QStringLiteral("热门产品"));
}

// Tags other than 500 and 501 match neither branch and open nothing.
void HomeViewController::openPage(int tag) {
    if (tag == kMyOrdersTag) {
        kits::analytics::Analytics::shared().event(QStringLiteral("home_me_order"));
        push(ui::routes::orders(), QStringLiteral("我的订单"));
    } else if (tag == kAccountFlowTag) {
        push(ui::routes::accountFlow(), QStringLiteral("交易明细"));
    }
}

void HomeViewController::jiedanFind() {
    core::Session::shared().productOpenFrom = QStringLiteral("home");
    push(ui::routes::transferMarket(QString()), QString());
}

void HomeViewController::evaluationButtonAction() {
    // No title and no sign-in gate: the valuation home checks sign-in where it needs one.
    push(ui::routes::evaluation(), QString());
}

void HomeViewController::open(int tag) {
    kits::analytics::Analytics& analytics = kits::analytics::Analytics::shared();
    switch (tag) {
        case kToolTag:
            analytics.event(QStringLiteral("home_tool"));
            // Set before the loader is called, so the mode is already in the session when the page
            // is created.
            core::Session::shared().webPageMode = QStringLiteral("home");
            // The loader delivers the page through the callback, so the push happens there and not
            // on return from this call.
            ui::WebModuleLoader::openWebViewController(this, QStringLiteral("贷款工具箱"), {}, {},
                                                       [this](platform::ViewController* page) {
                                                           push(page, QStringLiteral("贷款工具箱"));
                                                       });
            break;
        case kToolTag + 1:
            analytics.event(QStringLiteral("home_train"));
            core::Session::shared().webPageMode = QStringLiteral("home");
            ui::WebModuleLoader::openWebViewController(
                this, QStringLiteral("培训大厅"), {}, {},
                [this](platform::ViewController* page) { push(page, QStringLiteral("培训大厅")); });
            break;
        case kToolTag + 2:
            analytics.event(QStringLiteral("home_activity"));
            core::Session::shared().webPageMode = QStringLiteral("home");
            push(ui::routes::activityHall(), QStringLiteral("活动大厅"));
            break;
        case kToolTag + 3:
            // The chat entry takes the page itself and does its own opening; nothing goes through
            // push() here.
            ui::SupportChatEntry::open(this);
            break;
        default:
            break;
    }
}

void HomeViewController::aa(int tag) {
    // Reverses the tag given in buildProducts(): tag 890 is position 2, the third card. Tags below
    // 888 give a negative position and are turned away by the check that follows.
    const int position = tag - kCardTag;
    // The refresh may have replaced the list with a shorter one: a card past its end opens
    // nothing.
    if (position < 0 || position >= m_productHot.size()) {
        return;
    }
    m_productHotId =
        core::jsonText(m_productHot.at(position).toObject().value(QStringLiteral("productnum")));
    // An entry without a product number yields an empty string here, which loadProduct() ignores.
    loadProduct(m_productHotId);
}

void HomeViewController::loadProduct(const QString& productNum) {
    // The mask doubles as the busy flag: while it is up, a second tap on a card is dropped and not
    // queued.
    if (mask || productNum.isEmpty()) {
        return;  // one item load at a time
    }
    showMask();
    // The handle is kept in m_itemLoad so that showMask()'s overlayRemoved handler can abort the
    // load when the window drops the mask.
    m_itemLoad = core::Global::getData(
        QStringLiteral("/product2/detail"), {{QStringLiteral("productnum"), productNum}}, this,
        [this](const QJsonValue& data) {
            removeMask();
            push(ui::routes::productInfo(data.toObject()), QStringLiteral("产品详情"));
        },
        [this](const QString& message) {
            // Both outcomes take the mask down first; left up, it would lie over the alert and
            // make loadProduct() refuse the next tap.
            removeMask();
            platform::AlertView::showAlert(QStringLiteral("提示"), message,
                                           {QStringLiteral("确定")});
        });
}

void HomeViewController::showMask() {
    platform::Window* window = platform::Window::keyWindow();
    if (!window) {
        return;
    }
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("mask"));
    view->setAttribute(Qt::WA_NoSystemBackground);
    // The size is taken once from the window at this moment; the view is placed by hand and has no
    // layout to follow later changes.
    view->setGeometry(QRect(QPoint(0, 0), window->size()));
    // Stored before the view reaches the window, so loadProduct()'s guard already holds while the
    // overlay is being added.
    mask = view;
    window->addOverlay(view, platform::OverlayKind::Mask);
    view->show();
    // A session end clears the masks from the window: the load it covered is given up.
    connect(window, &platform::Window::overlayRemoved, view, [this, view](QWidget* overlay) {
        // The window reports any overlay's removal, so the handler reacts to its own view alone.
        // The view is also the connection's context, which ends the connection when the view is
        // destroyed.
        if (overlay == view) {
            mask = nullptr;
            m_itemLoad.abort();
        }
    });
}

// Does nothing when no mask is up, so a reply may call it even if the window has already cleared
// the mask.
void HomeViewController::removeMask() {
    if (!mask) {
        return;
    }
    QWidget* view = mask.data();
    // The member is cleared before the view is removed, so code that runs during the removal
    // already sees the page as unmasked. The local pointer keeps the view reachable.
    mask = nullptr;
    if (auto* window = qobject_cast<platform::Window*>(view->parentWidget())) {
        window->removeOverlay(view);
    } else {
        // Reached when the view's parent is not a platform::Window; there is no overlay list to go
        // through, so the view is deleted once control returns to the event loop.
        view->deleteLater();
    }
}

void HomeViewController::openLoca() {
    platform::ViewController* chooser = ui::routes::cityChooser();
    // A false result means the chooser was not presented and still belongs to this method, which
    // therefore deletes it.
    if (chooser && !presentViewController(chooser, true)) {
        delete chooser;
    }
}

void HomeViewController::openmeesage() {
    if (!ui::LoginGate::require(this)) {
        return;
    }
    kits::analytics::Analytics::shared().event(QStringLiteral("home_message"));
    push(ui::routes::messages(), QStringLiteral("消息中心"));
}

void HomeViewController::jumpToBaoxianView() {
    push(new baoxianViewController, QString());
}

void HomeViewController::openQuickApply() {
    push(ui::routes::quickApply(), QStringLiteral("极速报单"));
}

void HomeViewController::openCustomers() {
    // The customers are the signed-in consultant's own.
    if (!ui::LoginGate::require(this)) {
        return;
    }
    push(ui::routes::customers(), QStringLiteral("我的客户"));
}

void HomeViewController::openRanking() {
    push(new RankingViewController, QStringLiteral("报单排行"));
}

void HomeViewController::openAllOrders() {
    if (!ui::LoginGate::require(this)) {
        return;
    }
    push(ui::routes::allOrders(), QStringLiteral("全部订单"));
}

void HomeViewController::cycleScrollView(int index) {
    // The index comes from the carousel, whose pages are made from imageArray, while the details
    // are read from imageInfoArray; the check covers a details list that is shorter.
    if (index < 0 || index >= imageInfoArray.size()) {
        return;
    }
    const QJsonObject item = imageInfoArray.at(index).toObject();
    kits::analytics::Analytics::shared().event(QStringLiteral("home_banner_click"),
                                               core::jsonText(item.value(QStringLiteral("title"))));
    if (!m_banners) {
        // Created at the first banner tap and reused for later ones.
        m_banners = new ui::BannerRoutes(this);
    }
    m_banners->open(item);
}

}  // namespace home
