// The screen tour: the application against the demo service in this process, offscreen, and a
// picture of every screen it has (signed out, signed in with filled lists, signed in as a new
// consultant with empty ones) and of each kind of alert, with an index page.
// With --hostile, every text a person reads in the service's replies (records and the profile)
// is a hostile one (sandbox::HostileTexts): the passes run once for each kind a field can get.
// Usage: screen-tour [--hostile] OUTPUT_DIR (tools/screen-tour.sh runs it).
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <memory>

#include "app/AppDelegate.h"
#include "app/AppScenes.h"
#include "app/PageController.h"
#include "core/Session.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Animation.h"
#include "platform/Clock.h"
#include "platform/FloatingOptionsButton.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/PickerWheel.h"
#include "platform/SceneRegistry.h"
#include "platform/TabBarItem.h"
#include "platform/Window.h"
#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/HostileTexts.h"
#include "sandbox/lib/KitRelay.h"
#include "sandbox/lib/Server.h"
#include "support/AppFixture.h"
#include "support/DemoSignIn.h"
#include "support/LayoutCheck.h"
#include "support/Monkey.h"
#include "support/ScreenFixture.h"
#include "support/TestEnvironment.h"
#include "tour/TourSamples.h"
#include "ui/PickerSheetHost.h"
#include "ui/Route.h"
#include "ui/Routes.h"
#include "ui/ScreenPush.h"
#include "ui/ZHPickView.h"
#include "wallet/ForgotViewController.h"
#include "wallet/LMPopInputPasswordView.h"
#include "wallet/WithdrawalsViewController.h"

namespace {

struct Shot {
    QString file;
    QString title;
    QString pass;
};

// Screens a tour does not push: the tab bar controller itself and what is presented rather
// than pushed.
// The valuation records stand only inside the valuation page, reached by its second segment.
const QStringList kSkipped = {app::AppScenes::kMainPage, QStringLiteral("loginScene"),
                              QStringLiteral("evaluationResultViewController")};
// Screens their openers present rather than push (they carry their own header).
const QStringList kPresented = {QStringLiteral("LocationViewController")};
// How long a picture waits for web pages: at most to load, at least before asking whether one
// still loads (it may not have started), and for the first frames after.
constexpr qint64 kWebLoadMs = 5000;
constexpr qint64 kWebFirstMs = 300;
constexpr qint64 kWebPaintMs = 400;
// The tab under the centre button: never shown; the button opens its choices instead.
constexpr int kCentreTab = 2;

class Tour {
public:
    Tour(const QString& out, bool hostile, bool keyboard)
        : m_out(out), m_hostile(hostile), m_keyboard(keyboard) {}

    bool run() {
        if (!m_server.start() || !m_relay.start()) {
            std::fprintf(stderr, "screen-tour: cannot start the demo service\n");
            return false;
        }
        if (!testsupport::installDemo(m_server, m_relay, m_demo)) {
            return false;
        }
        platform::Animation::setInstant(true);
        m_app = std::make_unique<app::AppDelegate>();
        m_app->didFinishLaunchingWithOptions();
        testsupport::Monkey::settle();

        if (!m_hostile) {
            passes(QString());
            // Checking the keyboard, a control it cannot reach fails the run.
            return writeIndex() && (!m_keyboard || m_findings == 0);
        }
        // Each round gives every field the next kind of hostile text.
        for (int round = 0; round < sandbox::HostileTexts::kKindCount; ++round) {
            sandbox::HostileTexts(round).install(m_server);
            passes(QStringLiteral(" · hostile %1").arg(round + 1));
        }
        return writeIndex();
    }

private:
    void passes(const QString& suffix) {
        reset();
        signOut();
        pass(QStringLiteral("signed out") + suffix);
        signIn(sandbox::DemoAccounts::kDemoMobile);
        pass(QStringLiteral("signed in") + suffix);
        alerts(QStringLiteral("alerts") + suffix);
        hints(QStringLiteral("hints") + suffix);
        signIn(sandbox::DemoAccounts::kDemoNewUserMobile);
        pass(QStringLiteral("new consultant") + suffix);
    }

    // Signed out as the settings' button does, for the next round's first pass.
    void signOut() {
        if (!core::Session::shared().isLogin) {
            return;
        }
        m_app->logout();
        testsupport::Monkey::settle();
        reset();
    }

    void signIn(const QString& mobile) {
        reset();
        core::Session::shared().apiBaseURL = m_server.baseUrl();
        testsupport::signInThroughService(mobile, sandbox::DemoAccounts::kDemoCode);
        testsupport::Monkey::settle();
    }

    app::PageController* page() const { return m_app->pageController(); }

    // The home tab on its root, nothing presented, no alert or overlay.
    void reset() {
        testsupport::ScreenFixture::dismissAlerts();
        if (platform::Window* window = platform::Window::keyWindow()) {
            window->removeOverlays(platform::kAllOverlayKinds);
        }
        if (!page()) {
            return;
        }
        if (auto* centre = page()->findChild<platform::FloatingOptionsButton*>(
                QStringLiteral("centerButton"))) {
            centre->close();
        }
        // A screen under the sign-in that asks again as soon as it shows brings the sign-in
        // back: a few tries, then the picture shows what is there.
        for (int tries = 0; tries < 3 && page()->presentedViewController(); ++tries) {
            page()->dismissViewController(false);
            testsupport::Monkey::settle();
        }
        if (page()->presentedViewController()) {
            QStringList paths;
            for (const auto& request : m_server.requests()) {
                paths.append(request.path);
            }
            std::printf("sign-in keeps coming back; last requests: %s\n",
                        qPrintable(paths.mid(qMax<qsizetype>(0, paths.size() - 12)).join(u' ')));
        }
        page()->setSelectedIndex(0);
        if (auto* nav =
                qobject_cast<platform::NavigationController*>(page()->selectedViewController())) {
            nav->popToRootViewController(false);
        }
        testsupport::Monkey::settle();
    }

    // A tab's first-visit guide covers what the picture is for: tapped away, as a person would.
    static void dismissGuides(platform::Window* window) {
        QList<QPointer<QWidget>> guides;
        for (QWidget* overlay : window->overlays()) {
            if (overlay->objectName() == QLatin1String("leadPage") && overlay->isVisible()) {
                guides.append(overlay);
            }
        }
        for (const QPointer<QWidget>& guide : guides) {
            if (guide) {
                testsupport::ScreenFixture::tapView(guide);
            }
        }
        if (!guides.isEmpty()) {
            testsupport::Monkey::settle();
        }
    }

    // Web pages load outside the request road: the picture waits for the shown ones (a few
    // seconds at most) and for their first frames.
    static void settleWebPages(platform::Window* window) {
        // Read through Qt's properties: the tour itself does not link the web engine.
        bool any = false;
        for (QWidget* view : window->findChildren<QWidget*>()) {
            any = any || (view->inherits("QWebEngineView") && view->isVisible());
        }
        if (!any) {
            return;
        }
        const auto loading = [window] {
            for (QObject* page : window->findChildren<QObject*>()) {
                if (page->inherits("QWebEnginePage") && page->property("loading").toBool()) {
                    return true;
                }
            }
            return false;
        };
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kWebLoadMs && (loading() || waited.elapsed() < kWebFirstMs)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        const qint64 loaded = waited.elapsed();
        while (waited.elapsed() < loaded + kWebPaintMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    void shoot(const QString& name, const QString& title, const QString& passName) {
        testsupport::Monkey::settle();
        platform::Window* window = platform::Window::keyWindow();
        if (!window) {
            return;
        }
        dismissGuides(window);
        settleWebPages(window);
        QString file = name;
        file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
        file = QStringLiteral("%1-%2.png").arg(m_shots.size() + 1, 3, 10, QChar(u'0')).arg(file);
        window->grab().save(QDir(m_out).filePath(file));
        m_shots.append({file, title, passName});
        std::printf("%s  %s (%s)\n", qPrintable(file), qPrintable(title), qPrintable(passName));
        // What the picture shows wrong, under the screen's name.
        const QStringList findings = m_keyboard
                                         ? testsupport::layoutcheck::keyboardFindings(window)
                                         : testsupport::layoutcheck::findings(window) +
                                               testsupport::layoutcheck::keyboardFindings(window);
        for (const QString& finding : findings) {
            std::printf("    finding %s: %s\n", qPrintable(name), qPrintable(finding));
        }
        m_findings += int(findings.size());
        std::fflush(stdout);
    }

    // Pushes screen on the home tab's stack and takes its picture.
    // then: what a person does on the screen before the picture.
    void visit(platform::ViewController* screen, const QString& id, const QString& passName,
               const QString& variant = {},
               const std::function<void(platform::ViewController*)>& then = {}) {
        reset();
        auto* nav = qobject_cast<platform::NavigationController*>(page()->selectedViewController());
        if (!screen || !nav) {
            delete screen;
            return;
        }
        // A screen its openers leave untitled stays so in the picture; the caption names it.
        const QString known = ui::routeTitles().value(id);
        if (screen->title().isEmpty() && !known.isEmpty()) {
            screen->setTitle(known);
        }
        const QString title = screen->title().isEmpty() ? id : screen->title();
        ui::ScreenPush::Style style;
        style.animated = false;
        if (kPresented.contains(id)) {
            page()->presentViewController(screen, false);
        } else {
            ui::ScreenPush::push(nav, screen, style);
        }
        if (then) {
            testsupport::Monkey::settle();
            then(screen);
        }
        const QString name = variant.isEmpty() ? id : id + u'-' + variant;
        shoot(name, title + QStringLiteral(" · ") + name, passName);
    }

    void pass(const QString& passName) {
        reset();
        // The tabs as a person taps them: the message and my tabs ask a signed-out person to
        // sign in, and the centre item is the button over it with its two choices.
        for (int tab = 0; tab < 5; ++tab) {
            reset();
            QString title;
            if (tab == kCentreTab) {
                if (auto* centre = page()->findChild<platform::FloatingOptionsButton*>(
                        QStringLiteral("centerButton"))) {
                    QTest::mouseClick(centre, Qt::LeftButton);
                }
                title = QStringLiteral("中间按钮");
            } else {
                if (auto* button = page()->findChild<QAbstractButton*>(
                        QStringLiteral("tabBarButton%1").arg(tab))) {
                    QTest::mouseClick(button, Qt::LeftButton);
                }
                title = page()->viewControllers().at(tab)->tabBarItem()->title();
            }
            testsupport::Monkey::settle();
            shoot(QStringLiteral("tab%1").arg(tab),
                  QStringLiteral("标签 %1 · %2").arg(tab).arg(title), passName);
        }
        const QList<tour::Sample> samples = tour::recordSamples(*m_demo, m_hostile);
        QSet<QString> withArguments;
        for (const tour::Sample& sample : samples) {
            withArguments.insert(sample.id);
        }
        QStringList ids = platform::SceneRegistry::identifiers();
        ids.sort();
        for (const QString& id : ids) {
            if (kSkipped.contains(id) || withArguments.contains(id)) {
                continue;
            }
            visit(platform::SceneRegistry::instantiate<>(id), id, passName);
        }
        // Pages inside a container, reached as a person does.
        visit(ui::routes::evaluation(), ui::routes::evaluation.id(), passName,
              QStringLiteral("records"), [](platform::ViewController* screen) {
                  QWidget* control = screen->navigationItem()->titleView();
                  auto* records =
                      control ? control->findChild<QAbstractButton*>(QStringLiteral("segment1"))
                              : nullptr;
                  if (records && records->isVisible()) {
                      QTest::mouseClick(records, Qt::LeftButton);
                  }
              });
        const bool signedIn = core::Session::shared().isLogin;
        for (const tour::Sample& sample : samples + tour::innerSamples()) {
            if (sample.signedInOnly && !signedIn) {
                continue;
            }
            reset();
            platform::ViewController* screen = sample.make();
            if (!screen) {
                std::printf("no record for %s %s (%s)\n", qPrintable(sample.id),
                            qPrintable(sample.variant), qPrintable(passName));
                continue;
            }
            if (screen->title().isEmpty()) {
                screen->setTitle(sample.title);
            }
            visit(screen, sample.id, passName, sample.variant);
        }
    }

    void alerts(const QString& passName) {
        reset();
        platform::AlertView::showAlert(QStringLiteral("提示"),
                                       QStringLiteral("确定要取消本单交易吗"),
                                       {QStringLiteral("再考虑一下"), QStringLiteral("确定")});
        shoot(QStringLiteral("alert"), QStringLiteral("提示框"), passName);
        // The same after Tab: the application's focus ring on the button Return would press.
        QTest::keyClick(platform::Window::keyWindow()->windowHandle(), Qt::Key_Tab);
        shoot(QStringLiteral("alert-keyboard"), QStringLiteral("提示框（键盘）"), passName);
        reset();
        // A picker sheet over its mask, clicked (one band, no mark) and turned by the keys.
        auto* host = new ui::PickerSheetHost(page());
        QStringList months;
        for (int m = 1; m <= 12; ++m) {
            months << QStringLiteral("%1个月").arg(m);
        }
        host->open(ui::ZHPickView::initPickviewWithArray(months, false), nullptr);
        testsupport::Monkey::settle();
        if (ui::ZHPickView* picker = host->pickView()) {
            QListWidget* wheel = picker->pickerView()->componentView(0);
            QTest::mouseClick(wheel->viewport(), Qt::LeftButton, {},
                              wheel->visualItemRect(wheel->item(2)).center());
            shoot(QStringLiteral("picker"), QStringLiteral("选择器"), passName);
            QTest::keyClick(platform::Window::keyWindow()->windowHandle(), Qt::Key_Down);
            shoot(QStringLiteral("picker-keyboard"), QStringLiteral("选择器（键盘）"), passName);
        }
        delete host;
        reset();
        platform::Hud::showText(QStringLiteral("收藏成功"), QStringLiteral("请耐心等待审核结果"));
        shoot(QStringLiteral("hud"), QStringLiteral("提示浮层"), passName);
        reset();
        auto* sheet =
            new platform::ActionSheet(QString(), nullptr, QStringLiteral("取消"), {},
                                      {QStringLiteral("拍照"), QStringLiteral("从手机相册中选择")});
        sheet->showInView(platform::Window::keyWindow());
        shoot(QStringLiteral("sheet"), QStringLiteral("选择菜单"), passName);
        reset();
    }

    // Fields' hints up, as a refused key or paste brings them: in the password pop-up, on the
    // payment password's forms, on the order edit's amount, on the withdrawal's amount.
    void hints(const QString& passName) {
        reset();
        const auto keys = [](const QString& text) {
            for (const QChar c : text) {
                QTest::keyClick(platform::Window::keyWindow()->windowHandle(), c.toLatin1());
            }
        };
        wallet::askPayPassword(page(), [](const QString&) {});
        testsupport::Monkey::settle();
        keys(QStringLiteral("12a"));
        shoot(QStringLiteral("paypassword-hint"), QStringLiteral("支付密码弹窗（提示）"), passName);
        reset();
        // The refusal on the field: clicked into, then a key it cannot take.
        const auto refuse = [keys](const char* field, const QString& typed) {
            return [field, typed, keys](platform::ViewController* screen) {
                auto* edit = screen->findChild<QLineEdit*>(QString::fromLatin1(field));
                if (!edit || !edit->isVisible()) {
                    return;
                }
                QTest::mouseClick(edit, Qt::LeftButton);
                keys(typed);
            };
        };
        for (const QString& title :
             {QStringLiteral("设置支付密码"), QStringLiteral("重置支付密码")}) {
            for (const char* field : {"textFiled", "comfirtextFiled"}) {
                platform::ViewController* form = ui::routes::setPayPassword();
                form->setTitle(title);
                visit(form, ui::routes::setPayPassword.id(), passName,
                      QStringLiteral("%1-hint-%2")
                          .arg(title == QStringLiteral("设置支付密码") ? QStringLiteral("set")
                                                                       : QStringLiteral("reset"),
                               QString::fromLatin1(field)),
                      refuse(field, QStringLiteral("12a")));
            }
        }
        // The reset by SMS code: its notice answered first.
        for (const char* field : {"textFiled", "comfirtextFiled"}) {
            visit(new wallet::ForgotViewController, QStringLiteral("ForgotViewController"),
                  passName, QStringLiteral("hint-%1").arg(QString::fromLatin1(field)),
                  [refuse, field](platform::ViewController* screen) {
                      testsupport::ScreenFixture::answerAlert();
                      refuse(field, QStringLiteral("12a"))(screen);
                  });
        }
        // The order edit: the amount's hint makes room in the product block, above the rates.
        for (const tour::Sample& sample : tour::innerSamples()) {
            if (sample.id != QLatin1String("OrderEditViewController")) {
                continue;
            }
            platform::ViewController* edit = sample.make();
            if (edit) {
                edit->setTitle(sample.title);
            }
            visit(edit, sample.id, passName, QStringLiteral("hint"),
                  refuse("moneyD", QStringLiteral("5a")));
        }
        auto* withdrawal = new wallet::WithdrawalsViewController;
        withdrawal->setTitle(QStringLiteral("提现"));
        visit(withdrawal, QStringLiteral("WithdrawalsViewController"), passName,
              QStringLiteral("hint"), [](platform::ViewController* screen) {
                  auto* edit = screen->findChild<QLineEdit*>(QStringLiteral("tixianT"));
                  if (!edit) {
                      return;
                  }
                  QTest::mouseClick(edit, Qt::LeftButton);
                  QGuiApplication::clipboard()->setText(QStringLiteral("1 000,50"));
                  QTest::keyClick(platform::Window::keyWindow()->windowHandle(), Qt::Key_V,
                                  Qt::ControlModifier);
              });
        reset();
    }

    bool writeIndex() {
        QFile file(QDir(m_out).filePath(QStringLiteral("index.html")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return false;
        }
        QTextStream html(&file);
        html << "<!doctype html><meta charset=\"utf-8\"><title>Screen tour</title>\n"
                "<style>body{font-family:sans-serif;background:#eee}"
                "figure{display:inline-block;margin:8px;vertical-align:top;width:250px}"
                "img{width:250px;border:1px solid #ccc;background:#fff}"
                "figcaption{font-size:12px}</style>\n";
        QString current;
        for (const Shot& shot : m_shots) {
            if (shot.pass != current) {
                current = shot.pass;
                html << "<h2>" << current.toHtmlEscaped() << "</h2>\n";
            }
            html << "<figure><img src=\"" << shot.file << "\"><figcaption>"
                 << shot.title.toHtmlEscaped() << "</figcaption></figure>\n";
        }
        // Worded so that counting the lines that name a finding counts the findings only.
        std::printf("%lld pictures, layout faults: %d, index: %s\n", qlonglong(m_shots.size()),
                    m_findings, qPrintable(file.fileName()));
        return true;
    }

    QString m_out;
    bool m_hostile = false;
    bool m_keyboard = false;
    sandbox::Server m_server;
    sandbox::KitRelay m_relay;
    std::unique_ptr<sandbox::DemoService> m_demo;
    std::unique_ptr<app::AppDelegate> m_app;
    QList<Shot> m_shots;
    int m_findings = 0;
};

}  // namespace

int main(int argc, char** argv) {
    testsupport::initEnvironment();
    platform::Clock::useRealTime();
    QApplication application(argc, argv);
    QStringList args = application.arguments().mid(1);
    const bool hostile = args.removeAll(QStringLiteral("--hostile")) > 0;
    const bool keyboard = args.removeAll(QStringLiteral("--keyboard")) > 0;
    if (args.size() != 1 || (hostile && keyboard)) {
        std::fprintf(stderr, "usage: screen-tour [--hostile | --keyboard] OUTPUT_DIR\n");
        return 2;
    }
    QDir().mkpath(args.at(0));
    Tour tour(args.at(0), hostile, keyboard);
    return tour.run() ? 0 : 1;
}
