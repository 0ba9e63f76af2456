#pragma once

// What the system message tests share: the demo service with the messages module, the demo
// consultant signed in, the message screens registered on their routes and a navigation stack
// to push them on.
#include <QJsonArray>
#include <QMenu>
#include <QtTest>

#include "account/AccountTestSupport.h"
#include "core/SessionDefaults.h"
#include "messages/MessageScenes.h"
#include "platform/Clock.h"
#include "platform/Keychain.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoMessages.h"
#include "support/DemoSignIn.h"
#include "support/TestEnvironment.h"
#include "ui/PagedList.h"
#include "ui/Routes.h"

namespace sysmsgtest {

inline const QString kList = QStringLiteral("/message/list");
inline const QString kDetail = QStringLiteral("/message/detail");
inline const QString kDelete = QStringLiteral("/message/delete");
// A delete's answer lost and the list read after it failing too.
inline const QString kUncheckedDelete =
    QStringLiteral("未能查到最新状态，这条消息可能已经删除。请稍后下拉刷新消息列表查看。");

class Fixture : public accounttest::Fixture {
public:
    QPointer<platform::NavigationController> nav;

    // A new demo service with the messages module, the demo consultant signed in (unless
    // signIn is false) and an empty stack.
    void setUpMessages(bool signIn = true) {
        addModules = [](sandbox::DemoService& service) {
            service.addModule(std::make_unique<sandbox::DemoMessages>());
        };
        setUp();
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        messages::registerScenes();
        if (signIn) {
            testsupport::signInThroughService(sandbox::DemoAccounts::kDemoMobile,
                                              sandbox::DemoAccounts::kDemoCode);
            // The stored sign-in (secrets first, then the settings) lands before the test
            // starts.
            platform::Keychain::instance().flush();
            settleRequests();
            server->clearRequests();
        }
        nav = new platform::NavigationController(new platform::ViewController);
        QVERIFY(root->presentViewController(nav, false));
    }

    // Pushes screen and waits for its first page.
    template <class Screen>
    Screen* push(platform::ViewController* made) {
        auto* screen = qobject_cast<Screen*>(made);
        if (!screen) {
            return nullptr;
        }
        screen->setTitle(QStringLiteral("系统消息"));
        nav->pushViewController(screen, false);
        return screen;
    }

    sandbox::DemoMessages* module() const { return demo->module<sandbox::DemoMessages>(); }
    QString demoUser() const {
        return demo->accounts().userIdForMobile(sandbox::DemoAccounts::kDemoMobile);
    }
    QList<QJsonObject> stored() const { return module()->systemMessages().messages(demoUser()); }

    // The query of the last request to path as key=value pairs for the keys asked.
    QStringList lastQuery(const QString& path, const QStringList& keys) const {
        const sandbox::RecordedRequest sent = server->lastRequest(path);
        QStringList out;
        for (const QString& key : keys) {
            out.append(
                key + QLatin1Char('=') +
                (sent.query.hasQueryItem(key) ? sent.queryValue(key) : QStringLiteral("<none>")));
        }
        return out;
    }

    // Waits until every request sent so far has been answered.
    void settle(const QString& path, int count) {
        QTRY_COMPARE(server->requestCount(path), count);
        settleRequests();
    }

    static QStringList ids(const ui::PagedList* list) {
        QStringList out;
        for (const QJsonObject& row : list->rows()) {
            out.append(row.value(QStringLiteral("msgid")).toString());
        }
        return out;
    }
    static QStringList ids(const QList<QJsonObject>& rows) {
        QStringList out;
        for (const QJsonObject& row : rows) {
            out.append(row.value(QStringLiteral("msgid")).toString());
        }
        return out;
    }
};

}  // namespace sysmsgtest
