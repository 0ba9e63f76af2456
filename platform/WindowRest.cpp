/*
 * Pauses timers while the window their owner sits on is out of sight or under an alert, and lets
 * them go on afterwards. One watcher, made at the first registration, filters the events of the
 * whole application, so windows need not report to it. It keeps weak pairs of timer and owner, and
 * sets the hold again when the owner's window changes state or the owner is moved to another
 * parent. An application object must exist before a timer is registered.
 */
#include "platform/WindowRest.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/Timer.h"
#include "platform/Window.h"

namespace platform {

namespace {

// Follows the top-level windows' showing, hiding and minimizing for the held timers.
class RestWatcher : public QObject {
public:
    static RestWatcher& instance() {
        static auto* watcher = new RestWatcher(QCoreApplication::instance());
        return *watcher;
    }

    void add(Timer* timer, QWidget* owner) {
        std::erase_if(m_entries, [](const Entry& e) { return !e.timer || !e.owner; });
        m_entries.push_back({timer, owner});
        // A window already at rest may send no further event for a long while, so the present
        // state is applied here and not left to the filter.
        if (restsAt(owner)) {
            timer->setHeld(true);
        }
    }

protected:
    // Returns false on each path, so the watcher only looks on and the events still reach their
    // receivers.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::ParentChange && watched->isWidgetType()) {
            moved(static_cast<QWidget*>(watched));
            return false;
        }
        if ((type == QEvent::WindowStateChange || type == QEvent::Show || type == QEvent::Hide) &&
            watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow()) {
                update(widget);
            } else if (type != QEvent::WindowStateChange && Window::isOverlay(widget) &&
                       Window::overlayKind(widget) == OverlayKind::Alert) {
                // An alert lies inside the window it covers, so its showing or hiding is handled
                // as a change of that window.
                update(widget->window());
            }
        }
        return false;
    }

private:
    explicit RestWatcher(QObject* parent) : QObject(parent) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    struct Entry {
        QPointer<Timer> timer;
        QPointer<QWidget> owner;
    };

    // A window minimized already holds at once; one not shown yet is decided when it shows (the
    // owner may still move to another window before then).
    static bool restsAt(const QWidget* owner) {
        const QWidget* window = owner->window();
        return window->isMinimized() || (window->isVisible() && WindowRest::isResting(window));
    }

    // A screen's content laid out apart and then placed on a window takes that window's state.
    void moved(const QWidget* widget) {
        for (const Entry& entry : m_entries) {
            // Moving a container takes the owners inside it along, so they are matched through
            // their ancestor too.
            if (entry.timer && entry.owner &&
                (entry.owner == widget || widget->isAncestorOf(entry.owner))) {
                entry.timer->setHeld(restsAt(entry.owner));
            }
        }
    }

    void update(QWidget* window) {
        const bool resting = WindowRest::isResting(window);
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (!it->timer || !it->owner) {
                // A timer that outlives its owner is let go before its entry is erased, because
                // nothing here could reach it afterwards.
                if (it->timer) {
                    it->timer->setHeld(false);
                }
                it = m_entries.erase(it);
                continue;
            }
            if (it->owner->window() == window) {
                it->timer->setHeld(resting);
            }
            ++it;
        }
    }

    std::vector<Entry> m_entries;
};

}  // namespace

void WindowRest::holdWhileHidden(Timer* timer, QWidget* owner) {
    if (timer && owner && QCoreApplication::instance()) {
        RestWatcher::instance().add(timer, owner);
    }
}

bool WindowRest::isResting(const QWidget* widget) {
    const QWidget* window = widget->window();
    if (!window->isVisible() || window->isMinimized()) {
        return true;
    }
    if (const auto* platformWindow = qobject_cast<const Window*>(window)) {
        // Overlays of other kinds do not count, nor does an alert that is listed but not visible.
        const QList<QWidget*> alerts = platformWindow->overlays(OverlayKind::Alert);
        return std::any_of(alerts.cbegin(), alerts.cend(),
                           [](const QWidget* alert) { return alert->isVisible(); });
    }
    return false;
}

}  // namespace platform
