#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

#include "sandbox/lib/KitRelay.h"
#include "sandbox/lib/Server.h"
#include "support/ScreenFixture.h"

namespace app {
class AppDelegate;
class PageController;
}  // namespace app

namespace home {
class HomeViewController;
}

namespace sandbox {
class DemoService;
}

namespace testsupport {

// Puts the process back to a fresh install, past the first-launch guide, before a launch of
// the application delegate: the session state, the user defaults (a new file), the session's
// keychain items, every
// kit, the kits' call log, instant animations. apiBase becomes the API base the launch reads
// (BROKER_API_BASE), relayBase the kits' relay (empty: derived from the API base).
void resetApp(const QUrl& apiBase, const QUrl& relayBase = QUrl());

// Puts the process back to a fresh start of the same install: what a process holds in memory
// (the session state, the keychain's memory, every kit) goes; the settings file and the secret
// store stay and are read again.
void resetProcess(const QUrl& apiBase, const QUrl& relayBase = QUrl());

// Stores a signed-in session the way the sign-in store does, so the next launch restores it.
void storeSignedInSession(const QString& userId, const QString& imToken,
                          const QJsonObject& extraUserFields = QJsonObject());

// What the tab bar controller asked of a home page, in order, by method name ("openJS",
// "addZhuan", "stop", "start", "setloctionText"), heard from the page's requested() signal from
// the moment the page is placed in a container, once something listens (resetApp and
// resetProcess start to; listenToHomePages for a page shown without an application).
QStringList homeCalls(const home::HomeViewController* page);
void listenToHomePages();

// Ends a launched application as a person and main() end it: its window closed as a window
// manager closes it (the platform's close request, what WM_DELETE_WINDOW becomes), then, as
// after main()'s event loop has returned, the delegate goes with the window and all on it. True
// when the window took the close and went off the screen.
bool closeAndEnd(std::unique_ptr<app::AppDelegate>& delegate);

// The whole demo service on server, its data loaded, and the process reset to a fresh install
// against it and relay (the relay takes the demo's tokens; location finds no fix; no picture
// cached). False when
// the demo's data does not load.
bool installDemo(sandbox::Server& server, sandbox::KitRelay& relay,
                 std::unique_ptr<sandbox::DemoService>& demo);

// A test's own service and kits' relay, and the application launched against them. Members and
// helpers of the test class that drives it.
class AppFixture {
public:
    AppFixture();
    ~AppFixture();

    sandbox::Server server;
    sandbox::KitRelay relay;
    std::unique_ptr<app::AppDelegate> delegate;
    ScreenFixture screen;  // on the application's window

    // For initTestCase: starts both; every launch's city change gets an empty reply.
    void start();
    // For init: no application, a fresh install against the two, the relay taking the demo
    // tokens.
    void reset();
    // Launches and waits for the guide to hand over to the main page and for the part of the
    // launch that follows the first frame.
    void launch();
    app::PageController* page() const;
    home::HomeViewController* home() const;
};

}  // namespace testsupport
