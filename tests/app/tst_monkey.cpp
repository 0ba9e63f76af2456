// The whole application used at random over a service that answers badly part of the time:
// no crash, no overlay left blocking the window, no empty screen. The kits' relay spoils the same
// share of the IM, push and support-chat messages that arrive meanwhile. Each seed is a row; a
// failure prints the seed and the whole trace: every event and what was spoilt after it. A seed
// at a chaos share replays alone: the same events and the same spoilt replies. BROKER_MONKEY_SEEDS
// ("1,2,3"), BROKER_MONKEY_EVENTS (per seed) and BROKER_MONKEY_CHAOS (the share of spoilt replies
// and messages) make longer runs (tools/monkey.sh); BROKER_MONKEY_TRACE=1 prints the trace as it
// happens, for a crash; BROKER_MONKEY_FORCE makes chosen paths fail on every request.
#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

#include "app/AppDelegate.h"
#include "app/PageController.h"
#include "core/ApiRequest.h"
#include "core/Global.h"
#include "core/Session.h"
#include "messages/ConversationViewController.h"
#include "platform/Clock.h"
#include "platform/FloatingOptionsButton.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/TabBar.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TapRecognizer.h"
#include "platform/Window.h"
#include "sandbox/lib/Chaos.h"
#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/DemoWallet.h"
#include "sandbox/lib/KitRelay.h"
#include "sandbox/lib/RelayChaos.h"
#include "sandbox/lib/Server.h"
#include "support/AppFixture.h"
#include "support/DemoSignIn.h"
#include "support/Monkey.h"
#include "support/ScreenFixture.h"
#include "support/TestEnvironment.h"

namespace {

constexpr int kDefaultEvents = 400;
constexpr double kDefaultChaos = 0.15;
constexpr int kChunk = 50;  // events between sign-in checks
const QString kNotClosed = QStringLiteral("the window did not close at the end of the run");

// What the bar-button walk must reach: each tab's first screen (the centre button's choices for
// the middle tab), the screens whose bar buttons it taps (those the tabs open, then those one
// screen further), and the screens presented over the tabs that it closes again.
const QStringList kBarWalkRoots = {
    QStringLiteral("home::HomeViewController"),
    QStringLiteral("products::ProductViewController"),
    QStringLiteral("centre button"),
    QStringLiteral("messages::MessageViewController"),  // the chat list
    QStringLiteral("account::MyViewController"),
};
const QStringList kBarWalkScreens[2] = {
    {
        QStringLiteral("account::MyViewController"),  // 设置 in its bar
        QStringLiteral("wallet::MyMoneyViewController"),
        QStringLiteral("account::SettingViewController"),
        QStringLiteral("orders::OrderViewController"),  // the order lists
        QStringLiteral("products::ProductListViewController"),
        QStringLiteral("transfers::FindViewController"),  // the transfer lists
        QStringLiteral("declarations::DeclarationViewController"),
        QStringLiteral("messages::systemMsgViewController"),
        QStringLiteral("activities::ActivityViewController"),
        QStringLiteral("kits::supportchat::SupportChatViewController"),
        QStringLiteral("ui::webViewController"),
        QStringLiteral("account::SafeViewController"),
        QStringLiteral("account::UserInfoViewController"),
        QStringLiteral("account::RealNameverifyViewController"),
        QStringLiteral("account::OpinionViewController"),
        QStringLiteral("account::MyCompanyViewController"),
    },
    {
        QStringLiteral("orders::OrderInfoViewController"),
        QStringLiteral("products::ProductInfoViewController"),  // 分享 and 极速申请 in its bar
        QStringLiteral("transfers::FindInfoViewController"),    // 分享 and 收藏
        QStringLiteral("wallet::MybindViewController"),         // the bank cards' 编辑
        QStringLiteral("messages::MyMessageViewController"),    // 编辑
        QStringLiteral("activities::NewInfoViewController"),    // 分享
        QStringLiteral("activities::FindPageViewController"),
        QStringLiteral("messages::ConversationViewController"),
        QStringLiteral("wallet::WithdrawalsViewController"),
        QStringLiteral("wallet::TradingFlowViewController"),
        QStringLiteral("wallet::CouponViewController"),
        QStringLiteral("wallet::SetPwdViewController"),
        QStringLiteral("account::SetUserInfoViewController"),  // 取消
        QStringLiteral("account::UserLevelViewController"),
        QStringLiteral("account::ConsultantverifyViewController"),
        QStringLiteral("account::RecommendViewController"),
        QStringLiteral("account::AboutUsViewController"),
    },
};
const QStringList kBarWalkClosed = {
    QStringLiteral("home::LocationViewController"),  // the city chooser
};

QList<quint64> seeds() {
    const QString text = qEnvironmentVariable("BROKER_MONKEY_SEEDS", QStringLiteral("1,2,3"));
    QList<quint64> out;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        out.append(part.trimmed().toULongLong());
    }
    return out;
}

int events() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("BROKER_MONKEY_EVENTS", &ok);
    return ok && n > 0 ? n : kDefaultEvents;
}

double chaosShare() {
    bool ok = false;
    const double share = qEnvironmentVariable("BROKER_MONKEY_CHAOS").toDouble(&ok);
    return ok ? share : kDefaultChaos;
}

// A word as the shell reads it back.
QString shellWord(const QString& word) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./:,=+@%-]+$"));
    if (plain.match(word).hasMatch()) {
        return word;
    }
    return u'\'' + QString(word).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

// The test functions (with their rows) this run was given, as given: a replay runs the same.
QStringList chosenFunctions(const QMetaObject& test) {
    QStringList out;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const QString name = argument.section(u':', 0, 0);
        if (!argument.startsWith(u'-') &&
            test.indexOfMethod(QByteArray(name.toLatin1() + "()").constData()) >= 0) {
            out.append(argument);
        }
    }
    return out;
}

// How to take the same steps again: the seeds that ran before this one in the process leave what
// they stored (the IM store, the local database), so they run again first; in the build folder
// of this program (tools/monkey.sh would otherwise build its own), with the test functions the
// run was given.
QString replayCommand(quint64 seed, const QMetaObject& test) {
    QStringList upTo;
    for (quint64 s : seeds()) {
        upTo.append(QString::number(s));
        if (s == seed) {
            break;
        }
    }
    QStringList words = {QStringLiteral("BUILD_DIR=") +
                             shellWord(QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                       QStringLiteral("/.."))),
                         QStringLiteral("tools/monkey.sh"), QString::number(events()),
                         upTo.join(u','), QString::number(chaosShare())};
    for (const QString& function : chosenFunctions(test)) {
        words.append(shellWord(function));
    }
    return QStringLiteral("\nreplay: ") + words.join(u' ');
}

// Replies forced on every request of a path, after a failure seen once:
// BROKER_MONKEY_FORCE="/index2/index=500,/user2/profile=stall" (an HTTP status or "stall").
QHash<QString, QString> forcedReplies() {
    QHash<QString, QString> out;
    for (const QString& part :
         qEnvironmentVariable("BROKER_MONKEY_FORCE").split(u',', Qt::SkipEmptyParts)) {
        const qsizetype at = part.lastIndexOf(u'=');
        if (at > 0) {
            out.insert(part.left(at).trimmed(), part.mid(at + 1).trimmed());
        }
    }
    return out;
}

// The body of an IM message of the monkey's kind (0-4).
QPair<QString, QByteArray> imMessage(int kind, int n) {
    static const QString names[] = {QStringLiteral("RC:TxtMsg"), QStringLiteral("RBK:PhoneMsg"),
                                    QStringLiteral("RBK:PhoneAgree"),
                                    QStringLiteral("RBK:PhoneReject"),
                                    QStringLiteral("RBK:ProductMessage")};
    const QString text = QStringLiteral("第%1条消息").arg(n);
    const QJsonObject body = kind == 0
                                 ? QJsonObject{{"content", text}}
                                 : QJsonObject{{"KEY_TXTMSG_CONTENT", text},
                                               {"KEY_TXTMSG_EXTRA", QStringLiteral("13700000014")}};
    return {names[qBound(0, kind, 4)], QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

// The navigation stack the person sees.
platform::NavigationController* shownNavigation() {
    platform::Window* window = platform::Window::keyWindow();
    for (QWidget* w = window ? window->topScreen() : nullptr; w; w = w->parentWidget()) {
        if (auto* nav = qobject_cast<platform::NavigationController*>(w)) {
            return nav;
        }
    }
    return nullptr;
}

platform::ViewController* shownTop() {
    platform::NavigationController* nav = shownNavigation();
    return nav ? nav->topViewController() : nullptr;
}

bool shownOn(const QWidget* w, const QWidget* window) {
    return w->isVisible() && w->isEnabled() && w->width() > 0 && w->height() > 0 &&
           window->rect().contains(w->mapTo(window, w->rect().center()));
}

// What a tap may have put up goes again, as a person closes it: alerts, sheets and pickers by
// Escape, a file chooser by its cancel.
void closePopups() {
    platform::Window* window = platform::Window::keyWindow();
    for (int i = 0; window && i < 4; ++i) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible()) {
                dialog->reject();
            }
        }
        if (window->popupLayer().isEmpty()) {
            return;
        }
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        testsupport::Monkey::settle();
    }
    testsupport::ScreenFixture::dismissAlerts();
}

void tapAndSettle(QWidget* target) {
    testsupport::ScreenFixture().tapThroughWindow(target);
    testsupport::Monkey::settle();
    closePopups();
}

// Back to screen by the bar's back button, as a person goes back; by the stack if that fails.
void backTo(platform::ViewController* screen) {
    platform::NavigationController* nav = shownNavigation();
    for (int i = 0;
         nav && screen && shownTop() != screen && nav->viewControllers().contains(screen) && i < 6;
         ++i) {
        QToolButton* back = nav->navigationBar()->backButton();
        if (!back || !back->isVisible()) {
            break;
        }
        tapAndSettle(back);
        nav = shownNavigation();
    }
    if (nav && screen && shownTop() != screen && nav->viewControllers().contains(screen)) {
        nav->popToViewController(screen, false);
        testsupport::Monkey::settle();
    }
}

// The buttons of the bar the person sees: left and right buttons, custom views, the back button.
QList<QPointer<QWidget>> barButtons() {
    QList<QPointer<QWidget>> out;
    platform::NavigationController* nav = shownNavigation();
    platform::Window* window = platform::Window::keyWindow();
    if (!nav || !window || nav->isNavigationBarHidden()) {
        return out;
    }
    for (QWidget* w : nav->navigationBar()->findChildren<QWidget*>()) {
        if (w->parentWidget() == nav->navigationBar() && shownOn(w, window) &&
            (qobject_cast<QAbstractButton*>(w) || w->objectName().contains("BarButton"))) {
            out.append(w);
        }
    }
    return out;
}

// The shown bar's button a screen reader names so.
QWidget* barButton(const QString& name) {
    for (const QPointer<QWidget>& button : barButtons()) {
        if (button->accessibleName() == name) {
            return button;
        }
    }
    return nullptr;
}

// What a person calls a control: its accessible name, else its name.
QString controlName(const QWidget* control) {
    return control->accessibleName().isEmpty() ? control->objectName() : control->accessibleName();
}

// The screens presented over the tabs go again, each by its own cancel or back button as a
// person closes it (the city chooser's 取消), until keep are left; closed (when given) learns
// which. False when one stays.
bool closePresented(qsizetype keep, QStringList* closed = nullptr) {
    platform::Window* window = platform::Window::keyWindow();
    static const QStringList kClosers = {QStringLiteral("取消"), QStringLiteral("返回"),
                                         QStringLiteral("关闭")};
    for (int i = 0; window && i < 8 && window->presentedControllers().size() > keep; ++i) {
        platform::ViewController* top = window->presentedControllers().constLast();
        QAbstractButton* closer = nullptr;
        if (auto* nav = qobject_cast<platform::NavigationController*>(top)) {
            QToolButton* back = nav->navigationBar()->backButton();
            closer = back && shownOn(back, window) ? back : nullptr;
        }
        for (QAbstractButton* b : top->findChildren<QAbstractButton*>()) {
            if (!closer && shownOn(b, window) &&
                (kClosers.contains(b->accessibleName()) || kClosers.contains(b->text()))) {
                closer = b;
            }
        }
        if (!closer) {
            break;
        }
        const QString name = QLatin1String(top->metaObject()->className());
        QPointer<platform::ViewController> shown = top;
        tapAndSettle(closer);
        if (closed && !window->presentedControllers().contains(shown)) {
            closed->append(name);
        }
    }
    return !window || window->presentedControllers().size() <= keep;
}

// The controls a person sees on screen: its buttons and the views it taps as buttons.
QList<QWidget*> screenControls(platform::ViewController* screen) {
    platform::Window* window = platform::Window::keyWindow();
    QList<QWidget*> controls;
    for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) {
        if (shownOn(b, window)) {
            controls.append(b);
        }
    }
    for (platform::TapRecognizer* tap : screen->findChildren<platform::TapRecognizer*>()) {
        auto* view = qobject_cast<QWidget*>(tap->parent());
        if (view && shownOn(view, window) && !controls.contains(view)) {
            controls.append(view);
        }
    }
    return controls;
}

// What a person may open from screen: its controls and the first shown row of each of its
// lists (the other rows open the same screen).
QList<QWidget*> screenEntries(platform::ViewController* screen) {
    platform::Window* window = platform::Window::keyWindow();
    QList<QWidget*> entries = screenControls(screen);
    for (platform::TableView* table : screen->findChildren<platform::TableView*>()) {
        for (platform::TableViewCell* cell : table->visibleCells()) {
            if (shownOn(cell, window)) {
                entries.append(cell);
                break;
            }
        }
    }
    return entries;
}

// The same control on a screen built anew: its kind, names and place.
QString controlKey(const QWidget* control) {
    const QPoint at = control->mapTo(control->window(), QPoint());
    return QStringLiteral("%1|%2|%3|%4,%5")
        .arg(QLatin1String(control->metaObject()->className()), control->objectName(),
             control->accessibleName())
        .arg(at.x())
        .arg(at.y());
}

// The first of controls whose key is not in done (those tapped already).
template <typename Controls>
QWidget* firstUntapped(const Controls& controls, const QSet<QString>& done) {
    for (QWidget* control : controls) {
        if (control && !done.contains(controlKey(control))) {
            return control;
        }
    }
    return nullptr;
}

// Back to screen, closing what the last tap presented over it first.
void returnTo(platform::ViewController* screen, qsizetype presented,
              QStringList* closed = nullptr) {
    closePresented(presented, closed);
    backTo(screen);
}

// Where a failed run prints its whole report (the test of it reads what is printed there).
FILE* g_reportStream = stderr;

// QtTest cuts a failure's own text at about 1 KB (QVERIFY2 keeps the first 1024 characters), so
// a run's report (why, the whole trace and the replay command) is printed whole on its own
// first, and the failure itself names only why.
void printReport(const QString& report) {
    std::fputs(report.toUtf8().append('\n').constData(), g_reportStream);
    std::fflush(g_reportStream);
}

// The failure's own text for a report printed whole.
QByteArray headline(const QString& report) {
    return (report.section(u'\n', 0, 0) + QStringLiteral(" (the whole report is printed above)"))
        .toUtf8();
}

// Turns every close of the widget it watches down, as a window that will not close does.
class RefuseClose : public QObject {
public:
    int refused = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            event->ignore();
            ++refused;
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

class TestMonkey : public QObject {
    Q_OBJECT

    sandbox::Server m_server;
    sandbox::KitRelay m_relay;
    std::unique_ptr<sandbox::DemoService> m_demo;
    std::unique_ptr<app::AppDelegate> m_app;

    // Signs the demo consultant in again, as the person does after a session end. Replies the
    // chaos stalled hold the client's few connections to the service, and a sign-in would queue
    // behind them for as long as virtual time stands still: the person waits them out first.
    bool signIn() {
        m_server.setReplyFilter({});
        core::Session::shared().apiBaseURL = m_server.baseUrl();
        testsupport::Monkey::settle();
        testsupport::signInThroughService(sandbox::DemoAccounts::kDemoMobile,
                                          sandbox::DemoAccounts::kDemoCode);
        // What the application does on signing in, done before the person goes on.
        testsupport::Monkey::settle();
        return !QTest::currentTestFailed() && core::Session::shared().isLogin;
    }

    // A fresh demo service and a launched, signed-in application in virtual time; prepare (when
    // given) changes the demo's data first.
    void launch(const std::function<void()>& prepare = {}) {
        m_server.setReplyFilter({});
        QVERIFY(testsupport::installDemo(m_server, m_relay, m_demo));
        if (prepare) {
            prepare();
        }
        platform::Clock::useVirtualTime();

        m_app = std::make_unique<app::AppDelegate>();
        QVERIFY(m_app->didFinishLaunchingWithOptions());
        QTRY_VERIFY(m_app->pageController());
        QTRY_VERIFY(m_app->isLaunchComplete());
        QVERIFY(signIn());
    }

    // Whatever a run left up, the window closes as a window manager closes it; a window that
    // stays fails the run with failure (a random-use run's report).
    void endRun(const QString& failure = kNotClosed) {
        if (m_app) {
            const bool closed = testsupport::closeAndEnd(m_app);
            if (closed || failure == kNotClosed) {
                QVERIFY2(closed, qPrintable(failure));
                return;
            }
            printReport(failure);
            QVERIFY2(closed, headline(failure).constData());
        }
    }

    // What a random-use run prints when it fails: why, the seed's whole trace and the command
    // that replays it.
    static QString failureReport(const testsupport::Monkey& monkey, quint64 seed,
                                 const QString& why = {}) {
        return monkey.report(why) + replayCommand(seed, staticMetaObject);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_server.start());
        QVERIFY(m_relay.start());
        testsupport::Monkey::setService(&m_server);
    }

    void cleanupTestCase() { testsupport::Monkey::setService(nullptr); }

    void cleanup() {
        endRun();
        testsupport::ScreenFixture::dismissAlerts();
        platform::Clock::useRealTime();
    }

    // The end of every run fails when the window turns its close down; a random-use run then
    // prints its whole trace and the command that replays it, as for any other failure, however
    // long the trace (QtTest would cut it in the failure's own text).
    void windowThatStaysFailsTheRun() {
        launch();
        if (QTest::currentTestFailed()) {
            return;
        }
        constexpr int kEvents = 100;
        testsupport::Monkey monkey(1, {});
        QVERIFY(monkey.run(kEvents));
        RefuseClose refuse;
        m_app->window()->installEventFilter(&refuse);
        const QString report = failureReport(monkey, 1, kNotClosed);
        QVERIFY2(report.size() > 2048, "a trace QtTest would cut");
        QVERIFY2(report.startsWith(QStringLiteral("seed 1, event %1: ").arg(kEvents) + kNotClosed),
                 qPrintable(report.left(200)));

        std::unique_ptr<FILE, int (*)(FILE*)> printed(std::tmpfile(), &std::fclose);
        QVERIFY(printed);
        g_reportStream = printed.get();
        QEXPECT_FAIL("", "the window turned the close down", Continue);
        endRun(report);
        g_reportStream = stderr;
        QVERIFY(!m_app);
        QCOMPARE(refuse.refused, 1);

        std::rewind(printed.get());
        QByteArray bytes;
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, printed.get())) > 0;) {
            bytes.append(buffer, qsizetype(n));
        }
        const QString out = QString::fromUtf8(bytes);
        QVERIFY2(out.contains(QStringLiteral("\n  ") + monkey.trace().constFirst()),
                 qPrintable(out.left(200)));
        QVERIFY2(out.contains(QStringLiteral("\n  ") + monkey.trace().constLast() +
                              QStringLiteral("\nreplay: BUILD_DIR=") +
                              shellWord(QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                        QStringLiteral("/.."))) +
                              QStringLiteral(" tools/monkey.sh ")),
                 qPrintable(out.right(400)));
        QCOMPARE(out, report + u'\n');
    }

    // A session that ends while stalled replies hold every connection the client keeps to the
    // service: signing in again waits them out instead of queueing behind them (a sign-in whose
    // wait gave up left its requests running, and their replies later wrote into the stack frame
    // of whatever tap ran then).
    void signInBehindStalledReplies() {
        launch();
        m_app->logout();
        QVERIFY(!core::Session::shared().isLogin);
        const QString stalled = QStringLiteral("/stalled/everywhere");
        m_server.replyNever(stalled);
        QObject screen;
        for (int i = 0; i < 8; ++i) {
            core::Global::getData(stalled, {{QStringLiteral("n"), i}}, &screen, {}, {});
        }
        QTRY_COMPARE(m_server.requestCount(stalled), 6);  // every connection to the service
        QVERIFY(signIn());
    }

    // Requests that ask the service to act go out at most once, each on a network manager of
    // its own: the settle step sees them and the stalls the service made for them as it sees the
    // others, and moves the clock past those stalls at once (a wait in real time instead makes a
    // seed's trace drift), also with more of them than a manager's connections (none waits in
    // line), or with the shared manager's connections all held.
    void settleSeesEveryManager_data() {
        QTest::addColumn<int>("usual");
        QTest::addColumn<int>("once");
        QTest::newRow("sent once") << 0 << 1;
        QTest::newRow("sent once, more than the connections") << 0 << 8;
        QTest::newRow("both") << 3 << 2;
        QTest::newRow("usual ones holding every connection") << 8 << 1;
    }
    void settleSeesEveryManager() {
        QFETCH(int, usual);
        QFETCH(int, once);
        launch();
        if (QTest::currentTestFailed()) {
            return;
        }
        const QString usualPath = QStringLiteral("/stalled/usual");
        // A request that acts (it goes out at most once, chosen by its path).
        const QString oncePath = QStringLiteral("/app/feedback");
        m_server.replyNever(usualPath);
        m_server.replyNever(oncePath);
        const int usualBefore = m_server.requestCount(usualPath);
        const int onceBefore = m_server.requestCount(oncePath);
        QObject screen;
        int failed = 0;
        for (int i = 0; i < usual; ++i) {
            core::Global::getData(usualPath, {{QStringLiteral("n"), i}}, &screen, {},
                                  [&failed](const QString&) { ++failed; });
        }
        for (int i = 0; i < once; ++i) {
            core::Global::submit(oncePath, {{QStringLiteral("n"), i}}, &screen, {},
                                 [&failed](const core::RequestFailure&) { ++failed; });
        }
        QTRY_COMPARE(m_server.requestCount(usualPath) - usualBefore, qMin(usual, 6));
        QTRY_COMPARE(m_server.requestCount(oncePath) - onceBefore, once);
        testsupport::Monkey::settle();
        QVERIFY(!testsupport::Monkey::settleGaveUp());
        // Every one ended (those waiting in line time out with the stalled ones, on the service
        // or not yet).
        QCOMPARE(failed, usual + once);
        QCOMPARE(core::ApiRequest::inFlight(), 0);
    }

    // Every kind of bar button tapped through the window, as a person does, two screens deep:
    // on each tab's first screen every button of the screen and of its bar, the centre button's
    // choices; on each screen so reached every button of its bar (left and right buttons, custom
    // views, the back button last); and from each of those, every entry of the screen and the
    // first row of each list, and on each screen they open every button of its bar. Each screen
    // is left again by its back button and what a tap presented closed by its own cancel button
    // (the city chooser). A bar rebuilt by its own button's push or pop must not free that button
    // under its click (tools/memcheck.sh runs this under valgrind). Prints what it tapped, screen
    // by screen at each depth; fails when a tab or a screen of the tables is not reached.
    void everyBarButton() {
        // The consultant has a payment password and an account with the payment provider, as
        // after setting them up, so that 我的钱包 opens the bank cards.
        launch([this] {
            auto* wallet = m_demo->module<sandbox::DemoWallet>();
            QVERIFY(wallet);
            const QString user =
                m_demo->accounts().userIdForMobile(sandbox::DemoAccounts::kDemoMobile);
            wallet->setProviderAccount(user, true);
            wallet->setPayPasswordHash(
                user, QString::fromLatin1(
                          QCryptographicHash::hash("123456", QCryptographicHash::Md5).toHex()));
        });
        if (QTest::currentTestFailed()) {
            return;
        }
        QTRY_VERIFY(!core::Session::shared().userInfo.isEmpty());
        platform::Window* window = platform::Window::keyWindow();
        app::PageController* page = m_app->pageController();
        QVERIFY(page);
        // Screen → the bar buttons tapped on it: the tabs' first screens and the screens they
        // open, then the screens those open.
        QMap<QString, QStringList> tapped[2];
        QStringList roots;   // each tab's first screen, as reached
        QStringList closed;  // the screens presented over the tabs, closed again
        const qsizetype presented = window->presentedControllers().size();
        const auto className = [](const QObject* o) {
            return QString::fromLatin1(o->metaObject()->className());
        };
        const auto reached = [&](const QString& name) {
            return tapped[0].contains(name) || tapped[1].contains(name);
        };

        // The tab's first screen, as a person gets there: its tab button, the guide a first
        // visit lays over it taken away, back to its root; 首页 with its entries loaded (a
        // failed load tried again).
        const auto showTab = [&](int tab) -> platform::ViewController* {
            closePresented(presented);
            tapAndSettle(page->tabBar()->buttonAt(tab));
            for (int i = 0; i < 3 && !window->popupLayer().isEmpty(); ++i) {
                tapAndSettle(window->popupLayer().constLast());
            }
            platform::ViewController* root = page->tabRoot(tab);
            backTo(root);
            QPointer<QAbstractButton> retry =
                root->findChild<QAbstractButton*>(QStringLiteral("reLoad"));
            for (int i = 0; i < 3 && retry && shownOn(retry, window); ++i) {
                tapAndSettle(retry);
            }
            return shownTop() == root ? root : nullptr;
        };
        // The shown screen left by its bar's back button, as the last of its bar buttons.
        const auto leave = [&](platform::ViewController* screen, int depth) {
            platform::NavigationController* nav = shownNavigation();
            QToolButton* back = nav ? nav->navigationBar()->backButton() : nullptr;
            if (back && shownOn(back, window) && shownTop() == screen &&
                window->presentedControllers().size() == presented) {
                tapped[depth][className(screen)] << controlName(back);
                tapAndSettle(back);
            }
        };
        // The bar buttons of the shown screen but its back button, each tapped and the screen
        // come back to; on a screen one of them pushed that no walk reached yet, one screen
        // further, its bar's buttons too.
        std::function<void(platform::ViewController*, int)> tapBar =
            [&](platform::ViewController* screen, int depth) {
                QStringList& names = tapped[depth][className(screen)];
                for (const QPointer<QWidget>& button : barButtons()) {
                    platform::NavigationController* nav = shownNavigation();
                    if (!button || (nav && button == nav->navigationBar()->backButton()) ||
                        !shownOn(button, window) || shownTop() != screen ||
                        window->presentedControllers().size() != presented) {
                        continue;
                    }
                    names << controlName(button);
                    tapAndSettle(button);
                    QPointer<platform::ViewController> pushed = shownTop();
                    if (depth == 0 && pushed && pushed != screen &&
                        shownNavigation()->viewControllers().contains(screen) &&
                        window->presentedControllers().size() == presented &&
                        !reached(className(pushed))) {
                        tapBar(pushed, 1);
                        leave(pushed, 1);
                    }
                    returnTo(screen, presented, &closed);
                }
            };
        // One screen further from screen: each of its entries and the first shown row of each
        // of its lists tapped once; on a screen so pushed that no walk reached yet, its bar's
        // buttons, then back to screen. False when screen cannot be come back to.
        const auto goDeeper = [&](platform::ViewController* screen) {
            QSet<QString> done;
            for (int n = 0; n < 60 && !QTest::currentTestFailed(); ++n) {
                QWidget* next = firstUntapped(screenEntries(screen), done);
                if (!next) {
                    break;
                }
                done.insert(controlKey(next));
                tapAndSettle(next);
                QPointer<platform::ViewController> pushed = shownTop();
                platform::NavigationController* nav = shownNavigation();
                if (pushed && pushed != screen && nav && nav->viewControllers().contains(screen) &&
                    window->presentedControllers().size() == presented &&
                    !reached(className(pushed))) {
                    tapBar(pushed, 1);
                    leave(pushed, 1);
                }
                returnTo(screen, presented, &closed);
                if (shownTop() != screen) {
                    return false;
                }
            }
            return true;
        };
        // What a tap opened from the tab's root: the bar buttons of a screen it pushed, the first
        // time that screen is reached, and one screen further from it; then back to the root
        // (the tab again, where the tap chose another).
        const auto visit = [&](platform::ViewController* root, int tab) {
            QPointer<platform::ViewController> pushed = shownTop();
            if (pushed && pushed != root && window->presentedControllers().size() == presented &&
                !tapped[0].contains(className(pushed))) {
                tapBar(pushed, 0);
                if (pushed && shownTop() == pushed && goDeeper(pushed)) {
                    leave(pushed, 0);
                }
            }
            returnTo(root, presented, &closed);
            if (shownTop() != root) {
                showTab(tab);
            }
            const QList<platform::ViewController*> over = window->presentedControllers();
            QVERIFY2(
                over.size() == presented,
                qPrintable(over.size() > presented ? over.constLast()->objectName() : QString()));
            QVERIFY2(shownTop() == root, qPrintable(root->objectName()));
        };

        for (int tab = 0; tab < 5 && !QTest::currentTestFailed(); ++tab) {
            if (tab == 2) {
                // The centre button covers the middle tab: its choices open forms on 首页.
                platform::ViewController* home = showTab(0);
                QVERIFY(home);
                platform::FloatingOptionsButton* centre = page->centerButton();
                QVERIFY(centre && shownOn(centre, window));
                for (int option = 0; option < centre->options().size(); ++option) {
                    testsupport::ScreenFixture().tapThroughWindow(centre);
                    testsupport::Monkey::settle();
                    QWidget* panel = centre->optionsPanel();
                    QVERIFY(panel);
                    auto* choice = panel->findChild<QAbstractButton*>(
                        QStringLiteral("centerOption%1").arg(option));
                    QVERIFY(choice);
                    tapAndSettle(choice);
                    visit(home, 0);
                }
                roots << QStringLiteral("centre button");
                continue;
            }
            platform::ViewController* root = showTab(tab);
            QVERIFY2(root, qPrintable(QStringLiteral("tab %1").arg(tab)));
            const QString rootName = className(root);
            roots << rootName;
            // Its bar's buttons, then its own, each once (a screen may build its views anew as
            // it shows again).
            QSet<QString> done;
            for (int n = 0; n < 100 && !QTest::currentTestFailed(); ++n) {
                QWidget* next = firstUntapped(barButtons(), done);
                const bool inBar = next != nullptr;
                if (!next) {
                    next = firstUntapped(screenControls(root), done);
                }
                if (!next) {
                    break;
                }
                done.insert(controlKey(next));
                if (inBar) {
                    tapped[0][rootName] << controlName(next);
                }
                tapAndSettle(next);
                visit(root, tab);
            }
        }
        if (QTest::currentTestFailed()) {
            return;
        }
        static const char* const kDepths[] = {"the tabs and the screens they open",
                                              "one screen further"};
        for (int depth = 0; depth < 2; ++depth) {
            int taps = 0;
            int screens = 0;
            for (auto it = tapped[depth].cbegin(); it != tapped[depth].cend(); ++it) {
                if (!it.value().isEmpty()) {
                    qInfo("%s → %s", qPrintable(it.key()), qPrintable(it.value().join(u", ")));
                    taps += int(it.value().size());
                    ++screens;
                }
            }
            qInfo("%s: %d bar buttons tapped on %d screens", kDepths[depth], taps, screens);
        }
        closed.removeDuplicates();
        qInfo("closed again: %s", qPrintable(closed.join(u", ")));
        qInfo("from %s", qPrintable(roots.join(u", ")));
        QCOMPARE(roots, kBarWalkRoots);
        for (int depth = 0; depth < 2; ++depth) {
            for (const QString& screen : kBarWalkScreens[depth]) {
                QVERIFY2(!tapped[0].value(screen).isEmpty() || !tapped[1].value(screen).isEmpty(),
                         qPrintable(QStringLiteral("no bar button tapped on ") + screen));
            }
        }
        for (const QString& screen : kBarWalkClosed) {
            QVERIFY2(closed.contains(screen), qPrintable(screen + QStringLiteral(" not closed")));
        }
    }

    // The walk whose bar button once freed itself under its own click (tools/memcheck.sh runs it
    // under valgrind): 我的 → 我的钱包 → 交易密码 in the bar → back → back → 设置 in the bar →
    // back.
    void walletPasswordWalk() {
        launch();
        if (QTest::currentTestFailed()) {
            return;
        }
        // 我的 sends a person without a profile back to the first tab.
        QTRY_VERIFY(!core::Session::shared().userInfo.isEmpty());
        // The first visit lays a guide over the tab, which a tap takes away.
        platform::Window* window = platform::Window::keyWindow();
        for (int i = 0; i < 5 && !(shownTop() && shownTop()->objectName() == "MyViewController");
             ++i) {
            tapAndSettle(m_app->pageController()->tabBar()->buttonAt(4));
        }
        for (int i = 0; i < 3 && !window->popupLayer().isEmpty(); ++i) {
            tapAndSettle(window->popupLayer().constLast());
        }
        QPointer<platform::ViewController> my = shownTop();
        QVERIFY(my && my->objectName() == QLatin1String("MyViewController"));
        QVERIFY(window->popupLayer().isEmpty());
        // The cell's icon: its middle holds the balance's show-or-hide button.
        QWidget* wallet = nullptr;
        QTRY_VERIFY((wallet = my->findChild<QWidget*>(QStringLiteral("walletCell"))));
        QWidget* icon = wallet->findChild<QWidget*>(QStringLiteral("icon"));
        QVERIFY(icon);
        tapAndSettle(icon);
        QPointer<platform::ViewController> money = shownTop();
        QVERIFY(money && money->objectName() == QLatin1String("MyMoneyViewController"));
        QWidget* password = barButton(QStringLiteral("交易密码"));
        QVERIFY(password);
        tapAndSettle(password);
        QVERIFY(shownTop() != money);
        backTo(money);
        QCOMPARE(shownTop(), money.data());
        backTo(my);
        QCOMPARE(shownTop(), my.data());
        QWidget* settings = barButton(QStringLiteral("设置"));
        QVERIFY(settings);
        tapAndSettle(settings);
        QVERIFY(shownTop() != my);
        backTo(my);
        QCOMPARE(shownTop(), my.data());
    }

    void randomUse_data() {
        QTest::addColumn<quint64>("seed");
        for (quint64 seed : seeds()) {
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
        }
    }
    void randomUse() {
        QFETCH(quint64, seed);
        // A fresh demo service and install for every seed, so a seed replays alone.
        launch();
        if (QTest::currentTestFailed()) {
            return;
        }
        const QString userId =
            m_demo->accounts().userIdForMobile(sandbox::DemoAccounts::kDemoMobile);

        sandbox::Chaos chaos(seed, chaosShare());
        sandbox::RelayChaos relayChaos(seed, chaosShare());
        relayChaos.install(m_relay);
        const QString partnerId = m_demo->accounts().userIdForMobile(QStringLiteral("13700000014"));
        testsupport::Monkey::Hooks hooks;
        hooks.tab = [this](int index) {
            app::PageController* page = m_app->pageController();
            QAbstractButton* button = page ? page->tabBar()->buttonAt(index) : nullptr;
            if (!button || !button->isVisible()) {
                return false;
            }
            testsupport::ScreenFixture().tapThroughWindow(button);
            return true;
        };
        hooks.push = [this, userId](int type) {
            m_relay.pushNotification(
                userId, QJsonObject{{"type", QString::number(type)},
                                    {"txt", QStringLiteral("1001")},
                                    {"aps", QJsonObject{{"alert", QStringLiteral("您有一条新消息")},
                                                        {"badge", 1}}}});
        };
        int sent = 0;
        hooks.message = [this, userId, partnerId, &sent](int kind) {
            // From the partner of the chat on screen, if one is open: the exchange card moves.
            QString from = partnerId;
            if (platform::Window* window = platform::Window::keyWindow()) {
                for (auto* chat : window->findChildren<messages::ConversationViewController*>()) {
                    if (chat->isVisible() && !chat->targetId.isEmpty()) {
                        from = chat->targetId;
                    }
                }
            }
            const auto [objectName, body] = imMessage(kind, ++sent);
            m_relay.sendAs(from, userId, objectName, body, QStringLiteral("新消息"));
        };
        hooks.supportMessage = [this, &sent] {
            for (const QString& user : m_relay.supportChatUsers()) {
                m_relay.sendSupportChatMessage(
                    user, QJsonObject{{"text", QStringLiteral("客服回复%1").arg(++sent)},
                                      {"agentName", QStringLiteral("客服小信")},
                                      {"sentTime", double(platform::Clock::nowMs())}});
            }
        };
        hooks.requestCount = [this](const QString& path) { return m_server.requestCount(path); };
        // The replies spoilt since the last event, for the trace; those to the web engine's own
        // requests apart (it sends them in its own time, not at the events').
        QStringList spoiltReplies;
        QStringList spoiltForPages;
        int messagesSeen = 0;
        hooks.spoilt = [&spoiltReplies, &relayChaos, &messagesSeen] {
            QStringList out = std::exchange(spoiltReplies, {});
            const auto& messages = relayChaos.log();
            const int newMessages =
                relayChaos.spoiltCount() - std::exchange(messagesSeen, relayChaos.spoiltCount());
            for (qsizetype i = qMax<qsizetype>(0, messages.size() - newMessages);
                 i < messages.size(); ++i) {
                out.append(QStringLiteral("relay %1: %2")
                               .arg(sandbox::RelayChaos::channelName(messages.at(i).channel),
                                    sandbox::RelayChaos::faultName(messages.at(i).fault)));
            }
            // Requests sent together reach the service in any order.
            out.sort();
            return out;
        };
        testsupport::Monkey monkey(seed, hooks);
        const int total = events();
        const QHash<QString, QString> forced = forcedReplies();
        const auto spoil = [&](const sandbox::RecordedRequest& request,
                               const sandbox::Response& response) {
            const QString how = forced.value(request.path);
            if (how == QLatin1String("stall")) {
                return sandbox::Response::stall();
            }
            if (!how.isEmpty()) {
                return sandbox::Response::raw("down", "text/plain", how.toInt());
            }
            const int before = chaos.spoiltCount();
            const sandbox::Response out = chaos.apply(request, response);
            if (chaos.spoiltCount() > before) {
                const bool page = request.headers.value("user-agent").contains("QtWebEngine");
                (page ? spoiltForPages : spoiltReplies)
                    .append(request.path + QStringLiteral(": ") +
                            sandbox::Chaos::faultName(chaos.log().constLast().fault));
            }
            return out;
        };
        // Why the run failed, the trace, the replay command and what the pages' own requests met.
        const auto failure = [&](const QString& why = {}) {
            QString out = failureReport(monkey, seed, why);
            if (!spoiltForPages.isEmpty()) {
                out += QStringLiteral("\nspoilt replies to the web pages' own requests:\n  ") +
                       spoiltForPages.join(QStringLiteral("\n  "));
            }
            return out;
        };
        while (monkey.eventsRun() < total) {
            if (chaos.share() > 0 || !forced.isEmpty()) {
                m_server.setReplyFilter(spoil);
            }
            const bool ok = monkey.run(qMin(kChunk, total - monkey.eventsRun()));
            m_server.setReplyFilter({});
            if (!ok) {
                m_relay.setMessageFilter({});
                const QString report = failure();
                printReport(report);
                QFAIL(headline(report).constData());
            }
            // A session the chaos ended comes back, as the person would sign in again.
            if (!core::Session::shared().isLogin && !signIn()) {
                const QString report = failure(QStringLiteral("signing in again failed"));
                printReport(report);
                QFAIL(headline(report).constData());
            }
        }
        m_relay.setMessageFilter({});
        QStringList screens = monkey.screensSeen().values();
        screens.sort();
        qInfo("seed %llu: %d events, %d replies and %d relay messages spoilt, %lld screens: %s",
              seed, monkey.eventsRun(), chaos.spoiltCount(), relayChaos.spoiltCount(),
              qlonglong(screens.size()), qPrintable(screens.join(QLatin1Char(' '))));
        // The run ends as every run ends, with the window closed over whatever it left up.
        endRun(failure(kNotClosed));
    }
};

BROKER_TEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
