#pragma once

// What the valuation screen tests share: the demo service with the valuation module, the
// screens on their routes, a navigation stack to open them on, and the demo consultant's
// sign-in.
#include <QJsonArray>
#include <QLabel>
#include <QtTest>

#include "platform/ActionSheet.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NotificationCenter.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "products/ProductsTestSupport.h"
#include "sandbox/lib/DemoValuation.h"
#include "ui/PickerSheetHost.h"
#include "ui/ScreenPush.h"
#include "ui/ZHPickView.h"
#include "valuation/ValuationScenes.h"
#include "valuation/provinceModel.h"

namespace valuationtest {

inline const QString kCities = QStringLiteral("/assess/getcitys");
inline const QString kAdd = QStringLiteral("/assess/add");
inline const QString kEdit = QStringLiteral("/assess/edt");
inline const QString kUpload = QStringLiteral("/upload/static");

class Fixture : public productstest::Fixture {
public:
    // A new demo service with the valuations, no cached cities, and screen as the root of a new
    // stack.
    void setUpValuation(platform::ViewController* screen = nullptr) {
        addModules = [](sandbox::DemoService& service) {
            service.addModule(std::make_unique<sandbox::DemoValuation>());
        };
        platform::UserDefaults::standard().removeObjectForKey(valuation::provinceModel::kCacheKey);
        setUp();
        server->holdReplies(kUpload, false);
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        valuation::registerScenes();
        nav = new platform::NavigationController(screen ? screen : new platform::ViewController);
        QVERIFY(root->presentViewController(nav, false));
    }

    sandbox::DemoValuation* valuations() const { return demo->module<sandbox::DemoValuation>(); }

    // The notifications posted from now on, by name, in order.
    struct Posted {
        QStringList names;
        QObject context;
        explicit Posted(const QStringList& watched) {
            for (const QString& name : watched) {
                platform::NotificationCenter::defaultCenter().addObserver(
                    &context, name, [this, name](const auto&) { names.append(name); });
            }
        }
    };

    // The picker sheet on the window, if one is open.
    ui::ZHPickView* openPicker() const {
        return visible<ui::ZHPickView>(QStringLiteral("pickview"));
    }

    // Taps a row of a form's table as a finger does.
    void tapRow(platform::TableView* table, int section, int row) {
        table->scrollToRowAtIndexPath(platform::IndexPath(section, row),
                                      platform::TableView::ScrollPosition::None);
        platform::TableViewCell* cell =
            table->cellForRowAtIndexPath(platform::IndexPath(section, row));
        QVERIFY(cell);
        tapView(cell, QPoint(20, 20));
    }

    // The sheet of the photo source, if one shows.
    static platform::ActionSheet* photoSheet() {
        for (platform::ActionSheet* s : platform::ActionSheet::visibleSheets()) {
            if (s->objectName() == QLatin1String("photoSheet")) {
                return s;
            }
        }
        return nullptr;
    }
};

}  // namespace valuationtest
