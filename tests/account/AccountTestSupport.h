#pragma once

// What the account screen tests share: the demo service on a free port, the app's request road
// pointed at it, a phone window with a root screen, and the taps and typing of a user.
#include <QAbstractButton>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>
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

namespace accounttest {

class Fixture {
public:
    std::unique_ptr<sandbox::Server> server;
    std::unique_ptr<sandbox::DemoService> demo;
    platform::Window* window = nullptr;
    platform::ViewController* root = nullptr;
    int logins = 0;
    int sessionEnds = 0;

    void setUp() {
        platform::Animation::setInstant(true);
        kits::share::WeChatAuth::reset();
        platform::Permissions::reset();
        server = std::make_unique<sandbox::Server>();
        QVERIFY(server->start());
        demo = std::make_unique<sandbox::DemoService>(server.get());
        QVERIFY(demo->loadData());
        demo->install();
        core::Session::shared().reset();
        core::Session::shared().apiBaseURL = server->baseUrl();
        logins = 0;
        sessionEnds = 0;
        account::setLoginHook([this] { ++logins; });
        core::Global::setSessionEndedHandler([this] { ++sessionEnds; });
        window = new platform::Window;
        root = new platform::ViewController;
        root->setObjectName(QStringLiteral("Root"));
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }

    void tearDown() {
        for (platform::AlertView* alert : platform::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(-1, false);
        }
        delete window;
        window = nullptr;
        root = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        demo.reset();
        server.reset();
        account::setLoginHook({});
        core::Global::setSessionEndedHandler({});
    }

    template <typename T>
    T* find(const QString& name = QString()) const {
        const QList<T*> all = window->findChildren<T*>(name);
        for (T* widget : all) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return all.value(0);
    }

    static void type(QLineEdit* field, const QString& text) {
        QVERIFY(field);
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        // Chinese comes from the input method, the rest from keys.
        for (const QChar c : text) {
            if (c.unicode() < 128) {
                QTest::keyClick(field, c.toLatin1());
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(c));
                QCoreApplication::sendEvent(field, &commit);
            }
        }
    }

    static void tap(QAbstractButton* button) {
        QVERIFY(button);
        QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // A tap on a view that is not a button (a form row, an image, a mask), in its middle
    // unless a point is given.
    static void tapView(QWidget* view, QPoint at = QPoint()) {
        QVERIFY(view);
        QVERIFY2(view->isVisible(), qPrintable(view->objectName()));
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
    }

    static platform::AlertView* topAlert() {
        const QList<platform::AlertView*> alerts = platform::AlertView::visibleAlerts();
        return alerts.isEmpty() ? nullptr : alerts.last();
    }

    // Taps a button of the top alert and returns its message.
    static QString answerAlert(int index = 0) {
        platform::AlertView* alert = topAlert();
        if (!alert) {
            return QStringLiteral("<no alert>");
        }
        const QString message = alert->message();
        QTest::mouseClick(alert->buttonAt(index), Qt::LeftButton);
        return message;
    }

    bool overlaysClear() const {
        return window->overlays(platform::OverlayKind::Loading | platform::OverlayKind::Blocker)
            .isEmpty();
    }

    // A finger on view: the tap goes to whatever covers it (an overlay, an alert).
    void tapThroughWindow(QWidget* view) const {
        QVERIFY(view);
        const QPoint at = view->mapTo(window, view->rect().center());
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    }

    // A second tap on the button, and a key press that reaches it.
    void tapAgain(QAbstractButton* button) const {
        tapThroughWindow(button);
        QTest::keyClick(button, Qt::Key_Space);
    }

    // Waits until a request sent now has been answered: any request sent before it has
    // arrived at the service by then.
    void settleRequests() {
        bool answered = false;
        core::Global::getData(QStringLiteral("/sentinel"), {}, nullptr, {},
                              [&answered](const QString&) { answered = true; });
        QTRY_VERIFY(answered);
    }

    // submit sends the form while the service holds path: one request goes, the window is
    // covered, and repeat (another tap, a key press) sends nothing more. The time-out then ends
    // it with the network alert, the overlay goes, and the demo answers path again.
    void checkOneSubmit(const QString& path, const std::function<void()>& submit,
                        const std::function<void()>& repeat) {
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
        QCOMPARE(answerAlert(), core::kNetworkErrorText);
        QVERIFY(overlaysClear());
        server->removeHandler(path);
        demo->install();
    }
};

}  // namespace accounttest
