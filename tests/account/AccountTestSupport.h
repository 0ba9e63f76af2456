#pragma once

// What the account screen tests share: the demo service (one per test program, its demo state
// fresh for each test), the app's request road pointed at it, and a phone window with a root
// screen driven through ScreenFixture.
#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>

#include "account/SignInSession.h"
#include "core/Global.h"
#include "core/Session.h"
#include "kits/share/WeChatAuth.h"
#include "platform/AlertView.h"
#include "platform/Animation.h"
#include "platform/Clock.h"
#include "platform/Permissions.h"
#include "platform/UserDefaults.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/Server.h"
#include "support/SandboxFixture.h"
#include "support/ScreenFixture.h"

namespace accounttest {

class Fixture : public testsupport::ScreenFixture {
public:
    std::unique_ptr<sandbox::Server> server;
    std::unique_ptr<sandbox::DemoService> demo;
    int logins = 0;
    int sessionEnds = 0;
    // Modules a test adds to the demo service besides the accounts (each setUp makes new ones).
    std::function<void(sandbox::DemoService&)> addModules;

    void setUp() {
        platform::Animation::setInstant(true);
        kits::share::WeChatAuth::reset();
        platform::Permissions::reset();
        if (!server) {
            server = std::make_unique<sandbox::Server>();
            QVERIFY(server->start());
        }
        // Yesterday's demo state and scripted replies go; the service stays.
        demo.reset();
        server->clearHandlers();
        server->setReplyFilter({});
        server->clearRequests();
        demo = std::make_unique<sandbox::DemoService>(server.get());
        if (addModules) {
            addModules(*demo);
        }
        QVERIFY(demo->loadData());
        demo->install();
        core::Session::shared().reset();
        core::Session::shared().apiBaseURL = server->baseUrl();
        logins = 0;
        sessionEnds = 0;
        account::setLoginHook([this] { ++logins; });
        core::Global::setSessionEndedHandler([this] { ++sessionEnds; });
        open();
    }

    void tearDown() {
        close();
        account::setLoginHook({});
        core::Global::setSessionEndedHandler({});
    }

    // Waits until a request sent now has been answered: any request sent before it has
    // arrived at the service by then.
    void settleRequests() { testsupport::settleRequests(); }

    // The service acts on the next request of path, then its answer is lost as the demo's
    // fault desk makes it ("502", "drop", "html", "nomsg").
    void spoil(const QString& path, const QString& reply) {
        testsupport::spoilNextReply(*server, path, reply);
    }

    // submit sends the form while the service holds path: one request goes, the window is
    // covered, and repeat (another tap, a key press) sends nothing more. The time-out then ends
    // it with the alert timedOut (the network text, or what a screen says when an action's answer
    // was lost), the overlay goes (after the re-read a lost answer starts), and the demo answers
    // path again.
    void checkOneSubmit(const QString& path, const std::function<void()>& submit,
                        const std::function<void()>& repeat,
                        const QString& timedOut = core::kNetworkErrorText) {
        server->replyNever(path);
        const int before = server->requestCount(path);
        submit();
        QTRY_COMPARE(server->requestCount(path), before + 1);
        QVERIFY(!overlaysClear());
        repeat();
        settleRequests();
        QCOMPARE(server->requestCount(path), before + 1);
        platform::Clock::advance(10000);
        QTRY_VERIFY(topAlert());
        QCOMPARE(answerAlert(), timedOut);
        QTRY_VERIFY(overlaysClear());
        server->removeHandler(path);
        demo->install();
    }
};

}  // namespace accounttest
