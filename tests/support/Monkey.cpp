#include "support/Monkey.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <tuple>
#include <vector>

#include "core/ApiRequest.h"
#include "platform/AlertView.h"
#include "platform/Clock.h"
#include "platform/Keychain.h"
#include "platform/Network.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "sandbox/lib/RandomStream.h"
#include "sandbox/lib/Server.h"
#include "support/Gestures.h"
#include "support/ScreenFixture.h"

namespace testsupport {

namespace {

// How long settle() waits in real time at most (then it moves the clock on anyway, and the
// trace says so: a seed may not replay past that point).
constexpr int kSettleRealMs = 30000;
// Without a service to ask: how long the requests have to come back before stalls are assumed.
constexpr int kStallGuessMs = 400;
// The stalls seen must hold this long, unchanged, before the clock moves on: a connection the
// client just gave up on, or a request on its way, shows in the meantime.
constexpr int kStallQuietMs = 60;
// How long the event loop must have had nothing to do for drain() to end.
constexpr int kIdleMs = 3;
// Past the requests' 10-second idle time-out: a stalled reply ends.
constexpr qint64 kTimeoutStepMs = 11000;
// Connections a network manager keeps to one service: with every one stalled, the rest of its
// requests wait in line.
constexpr int kConnectionsPerHost = 6;

const sandbox::Server* g_service = nullptr;
bool g_settleGaveUp = false;

const QStringList kTexts = {
    QString(),
    QStringLiteral("13800138000"),
    QStringLiteral("123456"),
    QStringLiteral("12.5"),
    QStringLiteral("0"),
    QStringLiteral("-1"),
    QStringLiteral("99999999999"),
    QStringLiteral("王建国"),
    QStringLiteral("北京市朝阳区建国路88号"),
    QStringLiteral("abc"),
    QStringLiteral("   "),
    QStringLiteral("1e308"),
    QStringLiteral("'; DROP TABLE x;--"),
    QStringLiteral("😀😀😀"),
    QString(300, QChar(u'长')),
    QStringLiteral("0.001"),
};

bool shown(const QWidget* w, const QWidget* window) {
    if (!w->isVisible() || w->width() <= 0 || w->height() <= 0) {
        return false;
    }
    // A finger reaches the middle of what it taps.
    return window->rect().contains(w->mapTo(window, w->rect().center()));
}

// Lets the event loop run for a moment of real time (replies from the local service).
void pump(int ms) {
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (t.elapsed() < ms);
}

// Runs the event loop until it has found nothing to do for a moment: what the local service and
// relay write on this thread (replies, frames, a connection's handshake) is read and handled,
// however long it takes, and a connection the system completes a moment later counts too.
void drain() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QElapsedTimer idle;
    for (int rounds = 0; dispatcher && rounds < 20000; ++rounds) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (dispatcher->processEvents(QEventLoop::AllEvents)) {
            idle.invalidate();
        } else if (!idle.isValid()) {
            idle.start();
        } else if (idle.elapsed() >= kIdleMs) {
            break;
        } else {
            QThread::usleep(200);
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The application's network managers: the shared one, the road of requests sent at most once
// with the manager of each of them, and any other made beside them. Each keeps its own
// connections to the service, so a stall holds a connection of its own manager only.
QList<QNetworkAccessManager*> networkManagers() {
    QList<QNetworkAccessManager*> out = {platform::Network::manager(),
                                         platform::Network::freshConnectionManager()};
    out += platform::Network::freshConnectionManager()->findChildren<QNetworkAccessManager*>(
        Qt::FindDirectChildrenOnly);
    for (auto* made : QCoreApplication::instance()->findChildren<QNetworkAccessManager*>(
             Qt::FindDirectChildrenOnly)) {
        if (!out.contains(made)) {
            out.append(made);
        }
    }
    return out;
}

// The paths of the application's requests still running on each manager, sorted.
QList<QStringList> runningByManager() {
    QList<QStringList> out;
    for (QNetworkAccessManager* manager : networkManagers()) {
        QStringList paths;
        for (QNetworkReply* reply :
             manager->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly)) {
            if (reply->isRunning()) {
                paths.append(reply->url().path());
            }
        }
        paths.sort();
        out.append(paths);
    }
    return out;
}

// The paths of the application's requests still running, whatever their manager, sorted.
QStringList runningRequests() {
    QStringList paths;
    for (const QStringList& running : runningByManager()) {
        paths += running;
    }
    paths.sort();
    return paths;
}

// Web pages still loading: a page's progress bar stays until its load ends.
int pagesLoading() {
    int loading = 0;
    if (platform::Window* window = platform::Window::keyWindow()) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            loading += w->inherits("ui::WebProgressBar") && !w->isHidden() ? 1 : 0;
        }
    }
    return loading;
}

// Work that goes on off the GUI thread or in another process: pictures being read, writes to
// the secret store.
bool workingAside() {
    return QThreadPool::globalInstance()->activeThreadCount() > 0 ||
           platform::Keychain::instance().pendingJobs() > 0;
}

// Requests running, work going on aside, or web pages loading.
bool busy() {
    return core::ApiRequest::inFlight() > 0 || !runningRequests().isEmpty() || workingAside() ||
           pagesLoading() > 0;
}

// What the clock waits on: the running requests and the service's stalls, sorted; empty while
// some request still goes its way (to the service, or back with a reply), is being made, or work
// goes on aside.
QString stallsOnly() {
    const QList<QStringList> running = runningByManager();
    QStringList all;
    for (const QStringList& paths : running) {
        all += paths;
    }
    all.sort();
    QStringList stalled = g_service->stalledPaths();
    stalled.sort();
    const int pages = pagesLoading();
    const QString state =
        QStringLiteral("%1|%2|%3").arg(all.join(u' '), stalled.join(u' ')).arg(pages);
    if (stalled.isEmpty() || core::ApiRequest::inFlight() > all.size() || workingAside()) {
        return QString();
    }
    // Each manager's requests wait on a stall of theirs, or in line behind as many stalls as it
    // keeps connections; a stall no request of ours holds is a loading page's.
    QStringList left = stalled;
    for (const QStringList& paths : running) {
        int held = 0;
        bool waiting = false;
        for (const QString& path : paths) {
            if (held < kConnectionsPerHost && left.removeOne(path)) {
                ++held;
            } else {
                waiting = true;
            }
        }
        if (waiting && held < kConnectionsPerHost) {
            return QString();
        }
    }
    return left.size() >= pages ? state : QString();
}

// Widgets in the order of where they stand and what they are called, not of when they were made:
// which of a window's children came first depends on when replies came and screens were built
// again, so the same draw of a seed would pick another control. Top to bottom, left to right,
// then by size, kind, names and text, and by the same of their ancestors.
void inStableOrder(QList<QWidget*>& widgets, const QWidget* window) {
    struct Keyed {
        int y, x, height, width;
        QString names;
        QWidget* widget;
    };
    const auto describe = [](const QObject* o) {
        return QStringLiteral("%1:%2:%3")
            .arg(QLatin1String(o->metaObject()->className()), o->objectName(),
                 o->isWidgetType() ? static_cast<const QWidget*>(o)->accessibleName() : QString());
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(widgets.size()));
    for (QWidget* w : std::as_const(widgets)) {
        const QPoint at = window && window->isAncestorOf(w) ? w->mapTo(window, QPoint()) : w->pos();
        QString names = describe(w) + u'=' + w->property("text").toString();
        for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
            names += u'/' + describe(p);
        }
        keyed.push_back({at.y(), at.x(), w->height(), w->width(), names, w});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return std::tie(a.y, a.x, a.height, a.width, a.names) <
               std::tie(b.y, b.x, b.height, b.width, b.names);
    });
    for (qsizetype i = 0; i < widgets.size(); ++i) {
        widgets[i] = keyed[size_t(i)].widget;
    }
}

}  // namespace

// The money operations the payment password confirms, and the confirmation itself.
const QStringList kMoneyPaths = {QStringLiteral("/withdraw/apply"),
                                 QStringLiteral("/wallet/unbind")};
const QString kPasswordCheck = QStringLiteral("/wallet/checkpaypasswd");

// Records the first key or click that reaches a control behind an open pop-up: installed on the
// window's screens only (never on an overlay) while an event is dispatched.
class BehindWatch : public QObject {
public:
    BehindWatch(platform::Window* window, QString* seen) : m_window(window), m_seen(seen) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress &&
            type != QEvent::MouseButtonDblClick) {
            return false;
        }
        if (m_window && popupUp(m_window) && m_seen->isEmpty()) {
            *m_seen =
                QStringLiteral("%1 (%2) took a %3 behind an open pop-up")
                    .arg(
                        watched->objectName(), QLatin1String(watched->metaObject()->className()),
                        type == QEvent::KeyPress ? QStringLiteral("key") : QStringLiteral("click"));
        }
        return false;
    }

public:
    // An overlay that takes touches is shown (a notice or a text HUD lets them through).
    static bool popupUp(const platform::Window* window) {
        for (QWidget* overlay : window->overlays()) {
            if (overlay->isVisible() && !overlay->testAttribute(Qt::WA_TransparentForMouseEvents) &&
                platform::Window::overlayKind(overlay) != platform::OverlayKind::Notice) {
                return true;
            }
        }
        return false;
    }

private:
    QPointer<platform::Window> m_window;
    QString* m_seen;
};

Monkey::Monkey(quint64 seed, Hooks hooks)
    : m_rng(sandbox::randomStream(seed, u"monkey")), m_seed(seed), m_hooks(std::move(hooks)) {
    m_moneyBase = moneyRequests();
    m_checkBase = passwordChecks();
}

int Monkey::moneyRequests() const {
    int count = 0;
    for (const QString& path : kMoneyPaths) {
        count += m_hooks.requestCount ? m_hooks.requestCount(path) : 0;
    }
    return count;
}

int Monkey::passwordChecks() const {
    return m_hooks.requestCount ? m_hooks.requestCount(kPasswordCheck) : 0;
}

void Monkey::watchBehindPopups(const std::function<void()>& event) {
    platform::Window* window = platform::Window::keyWindow();
    if (!window || !BehindWatch::popupUp(window)) {
        event();
        return;
    }
    BehindWatch watch(window, &m_behind);
    QList<QPointer<QWidget>> watched;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        bool inOverlay = false;
        for (QWidget* p = w; p && p != window; p = p->parentWidget()) {
            if (p->parentWidget() == window && platform::Window::isOverlay(p)) {
                inOverlay = true;
                break;
            }
        }
        if (!inOverlay) {
            w->installEventFilter(&watch);
            watched.append(w);
        }
    }
    event();
    for (const QPointer<QWidget>& w : std::as_const(watched)) {
        if (w) {
            w->removeEventFilter(&watch);
        }
    }
}

void Monkey::setService(const sandbox::Server* server) {
    g_service = server;
}

bool Monkey::settleGaveUp() {
    return g_settleGaveUp;
}

void Monkey::settle() {
    g_settleGaveUp = false;
    QElapsedTimer t;
    t.start();
    QElapsedTimer quiet;
    QString stalls;
    drain();
    while (busy()) {
        if (t.elapsed() > kSettleRealMs) {
            g_settleGaveUp = true;
            platform::Clock::advance(kTimeoutStepMs);
            drain();
            break;
        } else if (!g_service) {
            if (t.elapsed() > kStallGuessMs) {
                platform::Clock::advance(kTimeoutStepMs);
            }
        } else if (const QString now = stallsOnly(); now.isEmpty() || now != stalls) {
            stalls = now;
            quiet.start();
        } else if (quiet.elapsed() >= kStallQuietMs) {
            platform::Clock::advance(kTimeoutStepMs);
            stalls.clear();
        }
        pump(5);
        drain();
    }
}

QString Monkey::report(const QString& why) const {
    return QStringLiteral("seed %1, event %2: %3\nevents:\n  %4")
        .arg(m_seed)
        .arg(m_done)
        .arg(why.isEmpty() ? m_failure : why, m_events.join(QStringLiteral("\n  ")));
}

void Monkey::note(const QString& event) {
    m_events.append(QStringLiteral("%1 %2").arg(m_done).arg(event));
    // A crash prints no report: BROKER_MONKEY_TRACE=1 prints every event as it happens.
    static const bool trace = qEnvironmentVariableIntValue("BROKER_MONKEY_TRACE") != 0;
    if (trace) {
        qInfo("monkey %s", qPrintable(m_events.last()));
    }
}

bool Monkey::run(int count) {
    for (int i = 0; i < count; ++i) {
        step();
        settle();
        if (g_settleGaveUp) {
            note(
                QStringLiteral("(a request neither came back nor stalled in time: the clock "
                               "moved on anyway)"));
        }
        if (m_hooks.spoilt) {
            for (const QString& fault : m_hooks.spoilt()) {
                note(QStringLiteral("spoilt ") + fault);
            }
        }
        ++m_done;
        if (!check()) {
            return false;
        }
    }
    return true;
}

QWidget* Monkey::pick(QList<QWidget*> widgets) {
    if (widgets.isEmpty()) {
        return nullptr;
    }
    inStableOrder(widgets, platform::Window::keyWindow());
    return widgets.at(m_rng.bounded(int(widgets.size())));
}

void Monkey::step() {
    closeDialogs();
    if (!platform::AlertView::visibleAlerts().isEmpty() && m_rng.bounded(3) != 0) {
        answerAlert();
        return;
    }
    const int roll = m_rng.bounded(100);
    if (roll < 30) {
        watchBehindPopups([this] { tapButton(); });
    } else if (roll < 44) {
        watchBehindPopups([this] { tapAnything(); });
    } else if (roll < 56) {
        watchBehindPopups([this] { typeText(); });
    } else if (roll < 62) {
        watchBehindPopups([this] { pressKeys(); });
    } else if (roll < 64) {
        switchWindow();
    } else if (roll < 73) {
        drag();
    } else if (roll < 83) {
        back();
    } else if (roll < 90) {
        const int index = m_rng.bounded(5);
        note(QStringLiteral("tab %1").arg(index));
        if (m_hooks.tab) {
            m_hooks.tab(index);
        }
    } else if (roll < 94) {
        const qint64 ms = 500 + m_rng.bounded(15000);
        note(QStringLiteral("wait %1 ms").arg(ms));
        platform::Clock::advance(ms);
    } else {
        arrive(roll);
    }
}

void Monkey::arrive(int roll) {
    // Messages come in small bursts, as a busy chat or a push run does.
    const int count = 1 + m_rng.bounded(3);
    for (int i = 0; i < count; ++i) {
        if (roll < 96) {
            const int type = 1 + m_rng.bounded(8);
            note(QStringLiteral("push type %1").arg(type));
            if (m_hooks.push) {
                m_hooks.push(type);
            }
        } else if (roll < 99) {
            const int kind = m_rng.bounded(5);
            note(QStringLiteral("IM message kind %1").arg(kind));
            if (m_hooks.message) {
                m_hooks.message(kind);
            }
        } else {
            note(QStringLiteral("support-chat message"));
            if (m_hooks.supportMessage) {
                m_hooks.supportMessage();
            }
        }
    }
}

void Monkey::closeDialogs() {
    // A file chooser (the desktop's camera) is a window of its own: the person cancels it.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible()) {
            note(QStringLiteral("cancel dialog %1").arg(dialog->objectName()));
            dialog->reject();
        }
    }
}

void Monkey::answerAlert() {
    platform::AlertView* alert = platform::AlertView::visibleAlerts().last();
    const int index = m_rng.bounded(qMax(1, alert->numberOfButtons()));
    note(QStringLiteral("alert \"%1\" button %2").arg(alert->message().left(30)).arg(index));
    if (QAbstractButton* button = alert->buttonAt(index)) {
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

void Monkey::tapButton() {
    platform::Window* window = platform::Window::keyWindow();
    if (!window) {
        return;
    }
    QList<QWidget*> buttons;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->isEnabled() && shown(b, window)) {
            buttons.append(b);
        }
    }
    QWidget* target = pick(buttons);
    if (!target) {
        return;
    }
    const auto* button = static_cast<QAbstractButton*>(target);
    note(QStringLiteral("tap button %1 \"%2\"")
             .arg(target->objectName(),
                  button->text().isEmpty() ? button->accessibleName() : button->text()));
    ScreenFixture screen;
    screen.tapThroughWindow(target);
}

void Monkey::tapAnything() {
    platform::Window* window = platform::Window::keyWindow();
    if (!window) {
        return;
    }
    QList<QWidget*> views;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (shown(w, window) && w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) {
            views.append(w);
        }
    }
    QWidget* target = pick(views);
    if (!target) {
        return;
    }
    note(QStringLiteral("tap %1 (%2)")
             .arg(target->objectName(), QLatin1String(target->metaObject()->className())));
    ScreenFixture screen;
    screen.tapThroughWindow(target);
}

void Monkey::typeText() {
    platform::Window* window = platform::Window::keyWindow();
    if (!window) {
        return;
    }
    QList<QWidget*> fields;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const auto* line = qobject_cast<QLineEdit*>(w);
        const bool editable =
            (line && !line->isReadOnly()) ||
            (qobject_cast<QTextEdit*>(w) && !static_cast<QTextEdit*>(w)->isReadOnly()) ||
            qobject_cast<QPlainTextEdit*>(w);
        if (editable && w->isEnabled() && shown(w, window)) {
            fields.append(w);
        }
    }
    QWidget* target = pick(fields);
    if (!target) {
        return;
    }
    const QString text = kTexts.at(m_rng.bounded(int(kTexts.size())));
    note(QStringLiteral("type into %1: \"%2\"").arg(target->objectName(), text.left(20)));
    if (auto* line = qobject_cast<QLineEdit*>(target)) {
        ScreenFixture::type(line, text);
        if (m_rng.bounded(3) == 0) {
            QTest::keyClick(line, Qt::Key_Return);
        }
    } else {
        // As a keyboard's input method commits it (Chinese cannot be typed as keys).
        target->setFocus();
        QInputMethodEvent commit;
        commit.setCommitString(text.left(60));
        QCoreApplication::sendEvent(target, &commit);
    }
}

void Monkey::pressKeys() {
    platform::Window* window = platform::Window::keyWindow();
    if (!window || !window->windowHandle()) {
        return;
    }
    // Keys go to whatever has the focus, as a keyboard sends them.
    static const Qt::Key keys[] = {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Space,
                                   Qt::Key_Return};
    const int kind = m_rng.bounded(7);
    QWidget* focus = window->focusWidget();
    const QString focusName = focus ? focus->objectName() : QStringLiteral("<none>");
    if (kind < 5) {
        note(QStringLiteral("key %1 to %2").arg(int(keys[kind]), 0, 16).arg(focusName));
        if (keys[kind] == Qt::Key_Backtab) {
            QTest::keyClick(window->windowHandle(), Qt::Key_Tab, Qt::ShiftModifier);
        } else {
            QTest::keyClick(window->windowHandle(), keys[kind]);
        }
        return;
    }
    const QString text = kind == 5 ? QStringLiteral("123456") : QStringLiteral("1");
    note(QStringLiteral("keys \"%1\" to %2").arg(text, focusName));
    ScreenFixture().typeKeys(text);
}

void Monkey::switchWindow() {
    platform::Window* window = platform::Window::keyWindow();
    if (!window) {
        return;
    }
    // Another application takes the focus for a while, then gives it back.
    note(QStringLiteral("window loses and regains the focus"));
    QApplication::setActiveWindow(nullptr);
    platform::Clock::advance(m_rng.bounded(2000));
    QApplication::setActiveWindow(window);
}

void Monkey::drag() {
    platform::Window* window = platform::Window::keyWindow();
    if (!window) {
        return;
    }
    QList<QWidget*> areas;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if ((qobject_cast<QAbstractScrollArea*>(w) || w->inherits("platform::PagingScrollView")) &&
            shown(w, window)) {
            areas.append(w);
        }
    }
    QWidget* target = pick(areas);
    if (!target) {
        return;
    }
    QWidget* surface = qobject_cast<QAbstractScrollArea*>(target)
                           ? static_cast<QAbstractScrollArea*>(target)->viewport()
                           : target;
    const int w = surface->width();
    const int h = surface->height();
    const int kind = m_rng.bounded(4);
    note(QStringLiteral("drag %1 kind %2").arg(target->objectName()).arg(kind));
    switch (kind) {
        case 0:  // pull down (refresh)
            testsupport::drag(surface, QPoint(w / 2, h / 4), QPoint(w / 2, h / 4 + 200));
            break;
        case 1:  // push up (load more)
            testsupport::drag(surface, QPoint(w / 2, h * 3 / 4), QPoint(w / 2, h / 8));
            break;
        case 2:
            testsupport::swipe(surface, w * 4 / 5, w / 5);
            break;
        default:
            testsupport::swipe(surface, w / 5, w * 4 / 5);
            break;
    }
}

void Monkey::back() {
    platform::Window* window = platform::Window::keyWindow();
    if (!window) {
        return;
    }
    QList<QWidget*> backs;
    for (QAbstractButton* b :
         window->findChildren<QAbstractButton*>(QStringLiteral("backButton"))) {
        if (b->isEnabled() && shown(b, window)) {
            backs.append(b);
        }
    }
    QWidget* target = pick(backs);
    note(QStringLiteral("back%1").arg(target ? QString() : QStringLiteral(" (none)")));
    if (target) {
        ScreenFixture screen;
        screen.tapThroughWindow(target);
    }
}

bool Monkey::check() {
    platform::Window* window = platform::Window::keyWindow();
    if (!window) {
        m_failure = QStringLiteral("no window");
        return false;
    }
    if (!m_behind.isEmpty()) {
        m_failure = m_behind;
        return false;
    }
    // One password confirmation sends one money request at most.
    const int money = moneyRequests() - m_moneyBase;
    const int checks = passwordChecks() - m_checkBase;
    if (money > checks) {
        m_failure = QStringLiteral("%1 money requests for %2 password confirmations")
                        .arg(money)
                        .arg(checks);
        return false;
    }
    // A loading overlay with nothing loading blocks the person for good.
    if (core::ApiRequest::inFlight() == 0 &&
        !window->overlays(platform::OverlayKind::Loading).isEmpty()) {
        // One more moment: an overlay may go on the event after the reply.
        pump(50);
        if (core::ApiRequest::inFlight() == 0 &&
            !window->overlays(platform::OverlayKind::Loading).isEmpty()) {
            m_failure = QStringLiteral("a loading overlay stays with no request running");
            return false;
        }
    }
    // An alert whose buttons a finger cannot reach blocks the window for good.
    for (platform::AlertView* alert : platform::AlertView::visibleAlerts()) {
        for (int i = 0; i < alert->numberOfButtons(); ++i) {
            const QAbstractButton* button = alert->buttonAt(i);
            if (button && !window->rect().contains(window->mapFromGlobal(
                              button->mapToGlobal(button->rect().center())))) {
                m_failure = QStringLiteral("the alert \"%1\" has a button outside the window")
                                .arg(alert->message().left(30));
                return false;
            }
        }
    }
    // A shown screen with nothing on it.
    for (platform::ViewController* screen : window->findChildren<platform::ViewController*>()) {
        if (!shown(screen, window)) {
            continue;
        }
        m_seen.insert(QLatin1String(screen->metaObject()->className()));
        bool anything = false;
        for (QWidget* child : screen->findChildren<QWidget*>()) {
            if (child->isVisible()) {
                anything = true;
                break;
            }
        }
        if (!anything) {
            m_failure = QStringLiteral("%1 shows nothing").arg(screen->objectName());
            return false;
        }
    }
    return true;
}

}  // namespace testsupport
