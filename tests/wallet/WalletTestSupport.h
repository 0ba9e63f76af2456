#pragma once

// What the wallet screen tests share: a signed-in consultant on the demo service with its
// wallet, and a navigation stack "Root" / "Centre" to push the screens on (the screen right
// above the root stands for the security centre or the wallet home).
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "account/AccountTestSupport.h"
#include "account/SignedInConsultant.h"
#include "core/Global.h"
#include "platform/NavigationController.h"
#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoWallet.h"
#include "sandbox/lib/Server.h"

namespace wallettest {

class Harness {
public:
    accounttest::Fixture f;
    platform::NavigationController* nav = nullptr;
    sandbox::DemoWallet* wallet = nullptr;
    QString userId;

    void setUp() {
        f.addModules = [this](sandbox::DemoService& demo) {
            wallet = static_cast<sandbox::DemoWallet*>(
                demo.addModule(std::make_unique<sandbox::DemoWallet>()));
        };
        f.setUp();
        userId = accounttest::signIn(f, sandbox::DemoAccounts::kDemoNewUserMobile);
        auto* root = new platform::ViewController;
        root->setObjectName(QStringLiteral("Root"));
        nav = new platform::NavigationController(root);
        auto* centre = new platform::ViewController;
        centre->setObjectName(QStringLiteral("Centre"));
        nav->pushViewController(centre, false);
        QVERIFY(f.root->presentViewController(nav, false));
    }

    void tearDown() { f.tearDown(); }

    QString top() const { return nav->topViewController()->objectName(); }

    template <typename T>
    static T* child(QWidget* screen, const char* name) {
        T* found = screen->findChild<T*>(QString::fromLatin1(name));
        if (!found) {
            qWarning("no %s", name);
        }
        return found;
    }
    void type(QWidget* screen, const char* field, const QString& text) {
        f.type(child<QLineEdit>(screen, field), text);
    }
    void tap(QWidget* screen, const char* button) { f.tap(child<QAbstractButton>(screen, button)); }

    static QString md5(const QString& digits) { return core::md5Encrypt(digits); }
};

// The ways an answer is lost after the service acted: the connection closed, a gateway's page
// with 502, and an object without a whole "code".
inline const QStringList kLostReplies{"drop", "502", "no code"};

// What spoilNextReply sends in place of the service's reply, by kind (kLostReplies).
inline sandbox::Server::Spoil lostReply(const QString& kind) {
    return [kind](const sandbox::Response&) {
        if (kind == QLatin1String("drop")) {
            return sandbox::Response::drop();
        }
        if (kind == QLatin1String("no code")) {
            return sandbox::Response::json(QJsonObject{{"data", QJsonObject()}});
        }
        return sandbox::Response::raw("<html>Bad Gateway</html>", "text/html", 502);
    };
}

// The roads of a paste, as a person takes them through the window.
inline const QStringList kPasteRoads{"ctrl+v", "shift+insert", "middle button", "right button",
                                     "menu key"};

// Pastes text into field, which has the focus, by road: the paste key (Ctrl+V, Shift+Insert),
// the middle button (the selection's paste), or the edit menu (the right button, the menu key),
// choosing its paste when a menu opens and offers one (menuOpened tells). The clipboard, and the
// selection where the system keeps one, hold text.
inline void pasteBy(const testsupport::ScreenFixture& f, QWidget* field, const QString& road,
                    const QString& text, bool& menuOpened) {
    menuOpened = false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text);
    if (clipboard->supportsSelection()) {
        clipboard->setText(text, QClipboard::Selection);
    }
    platform::Window* window = f.shownWindow();
    const QPoint at = field->mapTo(window, field->rect().center());
    if (road == QLatin1String("ctrl+v")) {
        f.press(Qt::Key_V, Qt::ControlModifier);
    } else if (road == QLatin1String("shift+insert")) {
        QVERIFY(QKeySequence::keyBindings(QKeySequence::Paste)
                    .contains(QKeySequence(Qt::ShiftModifier | Qt::Key_Insert)));
        f.press(Qt::Key_Insert, Qt::ShiftModifier);
    } else if (road == QLatin1String("middle button")) {
        QTest::mouseClick(window->windowHandle(), Qt::MiddleButton, {}, at);
    } else if (road == QLatin1String("right button")) {
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at);
    } else {
        QCOMPARE(road, QStringLiteral("menu key"));
        // The system hands the menu key to the window as a request for the focused widget's menu.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        QCoreApplication::sendEvent(window->windowHandle(), &menuKey);
    }
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        menuOpened = true;
        const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
        for (QAction* action : menu->actions()) {
            if (action->isEnabled() && action->text().startsWith(paste)) {
                action->trigger();
            }
        }
        menu->close();
    }
}

}  // namespace wallettest
