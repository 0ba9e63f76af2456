/*
 * Keeps Tab, Backtab and Escape within a set of widgets by filtering the whole application's key
 * presses while the object lives. The constructor installs the filter and places the focus, the
 * destructor removes the filter. The first stop stands for the scope: its window decides which
 * presses count, and once it is deleted the filter lets everything through.
 */
#include "platform/KeyScope.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

#include "platform/Window.h"

namespace platform {

KeyScope::KeyScope(const QList<QWidget*>& stops, std::function<void()> close, QObject* parent)
    : QObject(parent), m_close(std::move(close)) {
    for (QWidget* stop : stops) {
        if (stop) {
            m_stops.append(stop);
        }
    }
    qApp->installEventFilter(this);
    QWidget* focus = QApplication::focusWidget();
    const bool inside = std::any_of(m_stops.cbegin(), m_stops.cend(), [focus](const auto& stop) {
        return stop && focus && (stop == focus || stop->isAncestorOf(focus));
    });
    if (!inside && !m_stops.isEmpty() && m_stops.first()) {
        m_stops.first()->setFocus(Qt::OtherFocusReason);
    }
}

KeyScope::~KeyScope() {
    qApp->removeEventFilter(this);
}

bool KeyScope::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || m_stops.isEmpty() ||
        !m_stops.first()) {
        return false;
    }
    QWidget* first = m_stops.first();
    auto* window = qobject_cast<Window*>(first->window());
    auto* target = static_cast<QWidget*>(watched);
    // Keys for another window, or for a pop-up up over this part, are not this part's.
    if (!window || target->window() != window || !window->popupLayer().isEmpty()) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift; both go back.
    const bool back = key->key() == Qt::Key_Backtab ||
                      (key->key() == Qt::Key_Tab && key->modifiers() & Qt::ShiftModifier);
    if (key->key() == Qt::Key_Tab || back) {
        QList<QWidget*> stops;
        for (const auto& stop : m_stops) {
            if (stop && stop->isVisible() && stop->isEnabled()) {
                stops.append(stop);
            }
        }
        if (!stops.isEmpty()) {
            const int at = int(stops.indexOf(QApplication::focusWidget()));
            const int count = int(stops.size());
            // Adding count - 1 steps back without a negative remainder: with 3 stops, back from 0
            // gives (0 + 2) % 3 = 2. A focus that is not itself a stop gives -1 and starts at the
            // first.
            const int next = at < 0 ? 0 : (at + (back ? count - 1 : 1)) % count;
            stops.at(next)->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        }
        // The key ends here even when no stop can take the focus; passed on, it could move the
        // focus out.
        return true;
    }
    if (key->key() == Qt::Key_Escape && m_close) {
        m_close();
        return true;
    }
    return false;
}

}  // namespace platform
