#pragma once

// What the product screen tests share: the account fixture with the demo catalogue added, the
// product screens registered on their routes, a navigation stack to open them on, and the
// demo consultant's sign-in.
#include <QAbstractButton>
#include <QJsonArray>
#include <QListWidget>
#include <QToolButton>
#include <QtTest>

#include "account/AccountTestSupport.h"
#include "platform/NavigationController.h"
#include "platform/PickerWheel.h"
#include "products/ProductScenes.h"
#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoProducts.h"
#include "support/TestEnvironment.h"
#include "ui/PickerSheetHost.h"
#include "ui/ZHPickView.h"

namespace productstest {

class Fixture : public accounttest::Fixture {
public:
    QPointer<platform::NavigationController> nav;

    // A new demo service with the catalogue, and screen as the root of a new stack.
    void setUpProducts(platform::ViewController* screen = nullptr) {
        addModules = [](sandbox::DemoService& service) {
            service.addModule(std::make_unique<sandbox::DemoProducts>());
        };
        setUp();
        // Editing needs the focus, which only the active window gives.
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        products::registerScenes();
        nav = new platform::NavigationController(screen ? screen : new platform::ViewController);
        QVERIFY(root->presentViewController(nav, false));
    }

    sandbox::DemoProducts* catalogue() const { return demo->module<sandbox::DemoProducts>(); }
    // The catalogue every new demo service starts with: what a screen is opened with before
    // its service exists (and whatever an earlier test did to its own).
    static const sandbox::DemoProducts& initialCatalogue() {
        static const sandbox::DemoProducts initial;
        return initial;
    }

    // Signs in the demo consultant as the application does.
    void signIn() {
        // Replies are heard only while this frame lives: a wait that gives up takes its requests
        // with it.
        QObject receiver;
        bool sent = false;
        core::Global::getData(QStringLiteral("/sms2/login"),
                              {{QStringLiteral("mobile"), sandbox::DemoAccounts::kDemoMobile},
                               {QStringLiteral("type"), QStringLiteral("sms")}},
                              &receiver, [&sent](const QJsonValue&) { sent = true; }, {});
        QTRY_VERIFY(sent);
        QJsonValue data;
        bool done = false;
        core::Global::getData(QStringLiteral("/user2/login"),
                              {{QStringLiteral("mobile"), sandbox::DemoAccounts::kDemoMobile},
                               {QStringLiteral("smscode"), sandbox::DemoAccounts::kDemoCode}},
                              &receiver,
                              [&](const QJsonValue& reply) {
                                  data = reply;
                                  done = true;
                              },
                              {});
        QTRY_VERIFY(done);
        QVERIFY(account::saveSignInSession(data));
        server->clearRequests();
    }

    // Turns a wheel of the open picker as a finger does: a tap on the row.
    static void turn(ui::ZHPickView* sheet, int component, int row) {
        QListWidget* column = sheet->pickerView()->componentView(component);
        QVERIFY(column);
        QVERIFY(row < column->count());
        QTest::mouseClick(column->viewport(), Qt::LeftButton, {},
                          column->visualItemRect(column->item(row)).center());
    }
    static QStringList rows(ui::ZHPickView* sheet, int component) {
        return sheet->pickerView()->rowsInComponent(component);
    }
    static void done(ui::ZHPickView* sheet) {
        QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
    }

    static QString query(const sandbox::RecordedRequest& request, const QString& key) {
        return request.queryValue(key);
    }
    static bool hasQuery(const sandbox::RecordedRequest& request, const QString& key) {
        return request.query.hasQueryItem(key);
    }
};

}  // namespace productstest
