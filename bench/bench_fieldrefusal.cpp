// A refused key against an accepted key, in the same run, on a busy screen: 修改订单 (the order
// edit screen) of the signed-in application, over the order's detail on the home tab's stack,
// its 手续费率 field being typed in. The application runs in this process on the sandbox's demo
// service (virtual time; offscreen unless QT_QPA_PLATFORM says otherwise). Twice: the order's
// product as the service sends it, and with a spoilt answer's 100,000-character text in the
// screen's header (the bank's name), which random use met there.
//
// Each key is sent to the field as the window hands it on, and its time runs until the event
// loop has done what the key left for it.
// - accepted key: a digit the field takes (taken back with Backspace outside the time);
// - refused key: a letter, while the hint of the letter before it shows (the keys of a refused
//   burst, or an input method committing refused characters one by one);
// - first refused key: a letter that brings the hint up (for reference).
// Before an accepted or a first refused key the refusal is ended as a person ends it (a pause,
// a click into the field), outside the time. The three take turns, the order changing every
// round; medians. The last line is the larger ratio of the two screens.
//
//   bench_fieldrefusal [rounds]

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTest>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <vector>

#include "BenchFigures.h"
#include "BenchLoop.h"
#include "account/SignInSession.h"
#include "app/AppDelegate.h"
#include "app/PageController.h"
#include "core/Global.h"
#include "core/Session.h"
#include "orders/OrderEditViewController.h"
#include "orders/OrderInfoViewController.h"
#include "platform/AlertView.h"
#include "platform/Clock.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "platform/Window.h"
#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoModules.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/KitRelay.h"
#include "sandbox/lib/Server.h"
#include "support/AppFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestEnvironment.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"

using bench::loadAverage;
using bench::median;
using bench::waitFor;

namespace {

constexpr double kGoal = 3.0;  // refused key / accepted key

// What the key leaves for the event loop (the repaint) runs before the time is read.
double keyMs(QWidget* field, Qt::Key key) {
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(field, key, Qt::NoModifier);
    QCoreApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

// A refused burst ends as a person ends it: a pause, then a click into the field (its caret
// back at the end).
void endRefusal(platform::TextField* field) {
    platform::Clock::advance(platform::TextField::BurstMs + 1);
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, field->rect().center());
    QTest::keyClick(field, Qt::Key_End);
    QCoreApplication::processEvents();
}

struct Figures {
    double accepted = 0;
    double refused = 0;
    double first = 0;
    qsizetype widgets = 0;
    bool sound = true;  // each key did what it should
};

// The keys into field (focused, its caret at the end), the three kinds taking turns.
Figures measure(platform::TextField* field, int rounds, qsizetype widgets) {
    Figures figures;
    figures.widgets = widgets;
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, field->rect().center());
    QTest::keyClick(field, Qt::Key_End);
    QCoreApplication::processEvents();
    const QString start = field->text();
    figures.sound = field->hasFocus();
    std::vector<double> accepted, refused, first;
    const auto acceptedKey = [&] {
        endRefusal(field);
        accepted.push_back(keyMs(field, Qt::Key_5));
        figures.sound = figures.sound && field->text() == start + QLatin1Char('5');
        QTest::keyClick(field, Qt::Key_Backspace);
        QCoreApplication::processEvents();
    };
    const auto firstRefusedKey = [&] {
        endRefusal(field);
        first.push_back(keyMs(field, Qt::Key_A));
        figures.sound = figures.sound && field->text() == start && !field->shownHint().isEmpty();
    };
    const auto refusedKey = [&] {
        if (field->shownHint().isEmpty()) {
            QTest::keyClick(field, Qt::Key_A);
            QCoreApplication::processEvents();
        }
        refused.push_back(keyMs(field, Qt::Key_A));
        figures.sound = figures.sound && field->text() == start && !field->shownHint().isEmpty();
    };
    const std::function<void()> kinds[] = {acceptedKey, firstRefusedKey, refusedKey};
    for (int round = -3; round < rounds; ++round) {  // three rounds of warm-up
        if (round == 0) {
            accepted.clear();
            refused.clear();
            first.clear();
        }
        const int shift = ((round % 3) + 3) % 3;
        for (int k = 0; k < 3; ++k) {
            kinds[(k + shift) % 3]();
        }
    }
    endRefusal(field);
    figures.accepted = median(accepted);
    figures.refused = median(refused);
    figures.first = median(first);
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    testsupport::initEnvironment();  // private folders, virtual time
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("sandbox.*=false"));  // the codes it sends
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 150;
    QTextStream out(stdout);
    const QString loadBefore = loadAverage();

    sandbox::Server server;
    sandbox::KitRelay relay;
    std::unique_ptr<sandbox::DemoService> demo;
    if (!server.start() || !relay.start() || !testsupport::installDemo(server, relay, demo)) {
        out << "the sandbox did not start\n";
        return 1;
    }
    app::AppDelegate delegate;
    delegate.didFinishLaunchingWithOptions();
    if (!waitFor([&] { return delegate.isLaunchComplete() && delegate.pageController(); }, 30000)) {
        out << "the application did not launch\n";
        return 1;
    }
    // The launch's alerts (the location) answered as a person answers them.
    waitFor([] { return false; }, 1000);
    while (testsupport::ScreenFixture::topAlert()) {
        testsupport::ScreenFixture::answerAlert(0);
        waitFor([] { return false; }, 300);
    }

    QObject receiver;
    const auto ask = [&](const QString& path, const QVariantMap& query) {
        QJsonValue reply;
        bool answered = false;
        core::Global::getData(
            path, query, &receiver,
            [&](const QJsonValue& data) {
                reply = data;
                answered = true;
            },
            [&](const QString& message) {
                QTextStream(stderr) << path << ": " << message << "\n";
                answered = true;
            });
        waitFor([&] { return answered; }, 10000, false);
        return reply;
    };
    // The demo consultant signs in, as on the sign-in screen.
    const QString mobile = sandbox::DemoAccounts::kDemoMobile;
    ask(QStringLiteral("/sms2/login"),
        {{QStringLiteral("mobile"), mobile}, {QStringLiteral("type"), QStringLiteral("sms")}});
    if (!account::saveSignInSession(
            ask(QStringLiteral("/user2/login"),
                {{QStringLiteral("mobile"), mobile},
                 {QStringLiteral("smscode"), sandbox::DemoAccounts::kDemoCode}})) ||
        !core::Session::shared().isLogin) {
        out << "the demo consultant could not sign in\n";
        return 1;
    }
    waitFor([] { return false; }, 1000);  // what signing in starts
    while (testsupport::ScreenFixture::topAlert()) {
        testsupport::ScreenFixture::answerAlert(0);
        waitFor([] { return false; }, 300);
    }

    // An order of the demo consultant's that may be edited and shows its fee rate: the list,
    // then each one's record as its detail reads it.
    QJsonObject order;
    const QJsonArray rows =
        ask(QStringLiteral("/order2/list"), {{QStringLiteral("size"), QStringLiteral("20")}})
            .toObject()
            .value(u"list")
            .toArray();
    for (const QJsonValue& row : rows) {
        const QJsonObject o =
            ask(QStringLiteral("/order2/detail"),
                {{QStringLiteral("orderid"), row.toObject().value(u"orderid").toString()}})
                .toObject();
        if (orders::OrderInfoViewController::isEditable(o) &&
            o.value(u"isservice").toString() != QLatin1String("1")) {
            order = o;
            break;
        }
    }
    if (order.isEmpty()) {
        out << "no editable order among the demo consultant's " << rows.size() << "\n";
        return 1;
    }

    // The order's detail on the first tab's stack; 修改订单 over it, as its menu opens it.
    app::PageController* page = delegate.pageController();
    auto* nav = qobject_cast<platform::NavigationController*>(page->viewControllers().value(0));
    auto* detail = qobject_cast<orders::OrderInfoViewController*>(ui::routes::orderInfo(order));
    if (!nav || !detail) {
        out << "no stack for the order's detail\n";
        return 1;
    }
    detail->setTitle(QStringLiteral("订单详情"));
    ui::ScreenPush::push(nav->topViewController(), detail);
    waitFor([&] { return nav->topViewController() == detail && detail->isVisible(); }, 5000);
    const QJsonObject product =
        ask(QStringLiteral("/product2/detail"),
            {{QStringLiteral("productnum"), order.value(u"productnum").toString()}})
            .toObject();

    out << Qt::fixed;
    out << "a key in 修改订单's 手续费率, " << rounds << " rounds, alternating, medians (load "
        << loadBefore << ")\n";
    double worst = 0;
    for (const bool spoilt : {false, true}) {
        // The product as the service sends it, and with a spoilt answer's text of 100,000
        // characters in the screen's header (the bank's name), as random use met it.
        QJsonObject shown = product;
        if (spoilt) {
            shown.insert(QStringLiteral("cpname"), QString(100000, QChar(0x957f)));
        }
        auto* edit = new orders::OrderEditViewController;
        edit->setTitle(QStringLiteral("编辑订单"));
        edit->setProductInfo(shown);
        edit->setOrderInfo(order);
        ui::ScreenPush::push(detail, edit);
        waitFor([&] { return nav->topViewController() == edit && edit->isVisible(); }, 10000);
        waitFor([] { return false; }, 1000);  // its rates' answers in
        while (testsupport::ScreenFixture::topAlert()) {
            testsupport::ScreenFixture::answerAlert(0);
            waitFor([] { return false; }, 300);
        }
        if (nav->topViewController() != edit || !edit->serviceD->isVisible()) {
            out << "修改订单 did not open with its 手续费率 field\n";
            return 1;
        }
        const Figures figures =
            measure(edit->serviceD, rounds, delegate.window()->findChildren<QWidget*>().size());
        if (!figures.sound) {
            out << "a key did not do what it should (accepted: the digit added; refused: the "
                   "text kept and the hint shown)\n";
            return 1;
        }
        const double ratio = figures.refused / figures.accepted;
        worst = std::max(worst, ratio);
        out << (spoilt ? "the bank's name 100,000 characters long (a spoilt answer)"
                       : "the order's product as the service sends it")
            << ", " << figures.widgets << " widgets on the window:\n"
            << qSetRealNumberPrecision(3);
        out << "  accepted key                      " << figures.accepted << " ms\n";
        out << "  refused key (the hint up)         " << figures.refused << " ms  ("
            << qSetRealNumberPrecision(2) << ratio << "×)\n";
        out << "  first refused key (hint appears)  " << qSetRealNumberPrecision(3) << figures.first
            << " ms  (" << qSetRealNumberPrecision(2) << figures.first / figures.accepted << "×)\n";
        nav->popViewController(false);
        waitFor([&] { return nav->topViewController() == detail; }, 5000);
    }
    out << "load after: " << loadAverage() << "\n";
    out << "goal: a refused key <= " << qSetRealNumberPrecision(0) << kGoal
        << " x an accepted key: " << (worst <= kGoal ? "holds" : "MISSED") << "\n";
    out << "refused key / accepted key: " << qSetRealNumberPrecision(2) << worst << "×\n";
    return worst <= kGoal ? 0 : 3;
}
