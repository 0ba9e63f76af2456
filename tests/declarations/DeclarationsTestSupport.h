#pragma once

// What the declaration tests share: the product fixture with the demo catalogue and order store,
// the declaration form on its route, a navigation stack to push it on, and the wheels of an open
// picker turned as a finger turns them.
#include <QJsonArray>
#include <QListWidget>
#include <QtTest>

#include "declarations/DeclarationScenes.h"
#include "kits/analytics/Analytics.h"
#include "platform/PickerWheel.h"
#include "products/ProductsTestSupport.h"
#include "sandbox/lib/DemoOrders.h"
#include "sandbox/lib/DemoProducts.h"
#include "ui/ZHPickView.h"

namespace declarationstest {

class Fixture : public productstest::Fixture {
public:
    // A new demo service with the catalogue and the order store, an empty stack, and the
    // consultant signed in when signedIn.
    void setUpDeclarations(bool signedIn = true) {
        addModules = [](sandbox::DemoService& service) {
            service.addModule(std::make_unique<sandbox::DemoProducts>());
            service.addModule(std::make_unique<sandbox::DemoOrders>());
        };
        setUp();
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        products::registerScenes();
        declarations::registerScenes();
        nav = new platform::NavigationController(new platform::ViewController);
        QVERIFY(root->presentViewController(nav, false));
        if (signedIn) {
            signIn();
        }
        kits::analytics::Analytics::shared().reset();
    }

    // The open picker sheet, or null.
    ui::ZHPickView* sheet() const { return find<ui::ZHPickView>(QStringLiteral("pickview")); }

    // Scrolls the wheel to the row and taps it.
    static void turnTo(ui::ZHPickView* picker, int component, int row) {
        QListWidget* column = picker->pickerView()->componentView(component);
        QVERIFY(column);
        QVERIFY(row < column->count());
        column->scrollToItem(column->item(row), QAbstractItemView::PositionAtCenter);
        QTest::mouseClick(column->viewport(), Qt::LeftButton, {},
                          column->visualItemRect(column->item(row)).center());
        QTRY_COMPARE(picker->pickerView()->selectedRowInComponent(component), row);
    }

    // The page names the analytics kit heard begin, in order.
    static QStringList pagesBegun() {
        QStringList pages;
        for (const auto& r : kits::analytics::Analytics::shared().records()) {
            if (r.kind == QLatin1String("pageBegin")) {
                pages.append(r.name);
            }
        }
        return pages;
    }

    int events(const QString& name) const {
        int n = 0;
        for (const auto& r : kits::analytics::Analytics::shared().records()) {
            n += r.kind == QLatin1String("event") && r.name == name;
        }
        return n;
    }
};

}  // namespace declarationstest
