#include "support/Monkey.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include "core/ApiRequest.h"
#include "platform/AlertView.h"
#include "platform/Clock.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "support/Gestures.h"
#include "support/ScreenFixture.h"

namespace testsupport {

namespace {

constexpr int kKeptEvents = 40;
constexpr int kSettleRealMs = 4000;
// Past the requests' 10-second idle time-out: a stalled reply ends.
constexpr qint64 kTimeoutStepMs = 11000;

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

}  // namespace

Monkey::Monkey(quint64 seed, Hooks hooks)
    : m_rng(quint32(seed ^ (seed >> 32))), m_seed(seed), m_hooks(std::move(hooks)) {}

void Monkey::settle() {
    QElapsedTimer t;
    t.start();
    pump(10);
    while (core::ApiRequest::inFlight() > 0 && t.elapsed() < kSettleRealMs) {
        pump(20);
        if (core::ApiRequest::inFlight() > 0 && t.elapsed() > 400) {
            platform::Clock::advance(kTimeoutStepMs);
        }
    }
    pump(10);
}

QString Monkey::report() const {
    return QStringLiteral("seed %1, event %2: %3\nlast events:\n  %4")
        .arg(m_seed)
        .arg(m_done)
        .arg(m_failure, m_events.join(QStringLiteral("\n  ")));
}

void Monkey::note(const QString& event) {
    m_events.append(QStringLiteral("%1 %2").arg(m_done).arg(event));
    // A crash prints no report: BROKER_MONKEY_TRACE=1 prints every event as it happens.
    static const bool trace = qEnvironmentVariableIntValue("BROKER_MONKEY_TRACE") != 0;
    if (trace) {
        qInfo("monkey %s", qPrintable(m_events.last()));
    }
    if (m_events.size() > kKeptEvents) {
        m_events.removeFirst();
    }
}

bool Monkey::run(int count) {
    for (int i = 0; i < count; ++i) {
        step();
        ++m_done;
        settle();
        if (!check()) {
            return false;
        }
    }
    return true;
}

QWidget* Monkey::pick(const QList<QWidget*>& widgets) {
    return widgets.isEmpty() ? nullptr : widgets.at(m_rng.bounded(int(widgets.size())));
}

void Monkey::step() {
    closeDialogs();
    if (!platform::AlertView::visibleAlerts().isEmpty() && m_rng.bounded(3) != 0) {
        answerAlert();
        return;
    }
    const int roll = m_rng.bounded(100);
    if (roll < 34) {
        tapButton();
    } else if (roll < 50) {
        tapAnything();
    } else if (roll < 64) {
        typeText();
    } else if (roll < 74) {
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
