#pragma once

// What the activity screen tests share: the product fixture's service and stack with the demo
// activities added (their start times placed against the virtual clock), the activity screens
// on their routes, and records placed against the clock.
#include <QDateTime>
#include <QJsonArray>

#include "activities/ActivityScenes.h"
#include "platform/Clock.h"
#include "products/ProductsTestSupport.h"
#include "sandbox/lib/DemoActivities.h"

namespace activitiestest {

class Fixture : public productstest::Fixture {
public:
    void setUpActivities(platform::ViewController* screen = nullptr) {
        addModules = [](sandbox::DemoService& service) {
            auto module = std::make_unique<sandbox::DemoActivities>();
            module->setClock([] { return platform::Clock::nowMs(); });
            service.addModule(std::move(module));
        };
        setUp();
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        activities::registerScenes();
        nav = new platform::NavigationController(screen ? screen : new platform::ViewController);
        QVERIFY(root->presentViewController(nav, false));
    }

    sandbox::DemoActivities* activities() const { return demo->module<sandbox::DemoActivities>(); }

    // "cdate" minutes from now on the virtual clock (negative: begun).
    static QString startIn(qint64 minutes) {
        return QDateTime::fromMSecsSinceEpoch(platform::Clock::nowMs() + minutes * 60000)
            .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }

    // People of a record's "list": the first is the organiser.
    static QJsonArray people(int count) {
        QJsonArray list;
        for (int i = 0; i < count; ++i) {
            list.append(QJsonObject{{"userid", QString::number(7001 + i)},
                                    {"nickname", QStringLiteral("成员%1").arg(i + 1)},
                                    {"avatar", QString()}});
        }
        return list;
    }

    // An open activity two days ahead, organised by somebody else, not joined, with three
    // people; fields replace any of its values.
    static QJsonObject record(const QJsonObject& fields = {}) {
        QJsonObject r{{"aid", "901"},
                      {"title", "周末沙龙"},
                      {"category", "party"},
                      {"content", "一起聊聊。"},
                      {"frienddate", "12月20日 19:00"},
                      {"cdate", startIn(2 * 24 * 60)},
                      {"num", "20"},
                      {"pnum", "3"},
                      {"moneytypename", "AA制"},
                      {"address", "北京市朝阳区"},
                      {"status", "10"},
                      {"verifystatus", "10"},
                      {"isedit", "0"},
                      {"promoter", "1"},
                      {"ispi", "1"},
                      {"list", people(3)},
                      {"share", QJsonObject{{"url", "https://www.loanbroker.example/a/901"},
                                            {"content", "一起来"},
                                            {"icon", ""}}}};
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            r.insert(it.key(), it.value());
        }
        return r;
    }
};

}  // namespace activitiestest
