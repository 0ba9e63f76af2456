#pragma once

// What the order screen tests share: the product fixture with the demo orders added, the order
// screens registered on their routes, and small readers of what a screen shows.
#include <QJsonArray>
#include <QtTest>

#include "core/JsonText.h"
#include "orders/OrderScenes.h"
#include "platform/PlainLabel.h"
#include "platform/TableView.h"
#include "products/ProductsTestSupport.h"
#include "sandbox/lib/DemoInsurance.h"
#include "sandbox/lib/DemoOrders.h"
#include "ui/PagedList.h"
#include "ui/Routes.h"
#include "ui/SCNavTabBarController.h"
#include "ui/ScreenPush.h"

namespace orderstest {

class Fixture : public productstest::Fixture {
public:
    // A new demo service with the catalogue and the demo consultant's orders (loans and
    // insurance, the two pages of 全部订单); screen is the root of a new stack.
    void setUpOrders(platform::ViewController* screen = nullptr) {
        addModules = [](sandbox::DemoService& service) {
            service.addModule(std::make_unique<sandbox::DemoProducts>());
            service.addModule(std::make_unique<sandbox::DemoOrders>(true));
            service.addModule(std::make_unique<sandbox::DemoInsurance>());
        };
        setUp();
        window->activateWindow();
        products::registerScenes();
        orders::registerScenes();
        nav = new platform::NavigationController(screen ? screen : new platform::ViewController);
        QVERIFY(root->presentViewController(nav, false));
    }

    sandbox::DemoOrders* orders() const { return demo->module<sandbox::DemoOrders>(); }

    // An order record with every key the detail reads.
    static QJsonObject record(const QJsonObject& overrides = {}) {
        QJsonObject o{
            {"orderid", "1001"},
            {"productnum", "1001"},
            {"product_title", "房抵贷-优享"},
            {"product_logo", ""},
            {"catbigname", "房产抵押"},
            {"product_cp", "0.68%"},
            {"cpname", "平安银行"},
            {"i_money", "500000000"},
            {"i_deadline", "12"},
            {"loantype", "2"},
            {"cp", "1.2"},
            {"scp", "0.5"},
            {"iscp", "0"},
            {"isservice", "0"},
            {"money", "6000"},
            {"show", QJsonObject{{"moneydetail", QJsonArray{QJsonObject{{"title", "基础佣金"},
                                                                        {"content", "6000元"}}}}}},
            {"imgs", QJsonArray()},
            {"proccess", "30"},
            {"status", "1"},
            {"refusereason", ""},
            {"isedit", "1"},
            {"iscancel", "1"},
            {"kefu", QJsonObject{{"kf_team_code", "kf_fangdi"}}}};
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            if (it.value().isNull()) {
                o.remove(it.key());
            } else {
                o.insert(it.key(), it.value());
            }
        }
        return o;
    }

    // The screen on top of the stack.
    template <typename T>
    T* top() const {
        return nav ? qobject_cast<T*>(nav->topViewController()) : nullptr;
    }
};

}  // namespace orderstest
