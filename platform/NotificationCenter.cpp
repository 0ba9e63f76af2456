/*
 * Keeps a flat list of handlers, each tied to an observer through a guarded pointer, and calls the
 * matching ones synchronously within postNotification(). Entries of destroyed observers are
 * dropped when the list is next used, not at the moment of destruction.
 */
#include "platform/NotificationCenter.h"

#include <QDebug>
#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const QObject* observer, const QString& name,
                                     Handler handler) {
    if (!observer || !handler) {
        qWarning("NotificationCenter::addObserver without an observer or handler: ignored");
        return;
    }
    prune();
    // Ids only grow and are not reused, so one identifies this very registration even if the same
    // observer is removed and added again.
    m_entries.push_back(Entry{observer, name, std::move(handler), m_nextId++});
}

// A handler registered under the empty name goes only when name is empty here too; a given name
// does not match it. Dead entries are cleared along the way.
void NotificationCenter::removeObserver(const QObject* observer, const QString& name) {
    std::erase_if(m_entries, [&](const Entry& entry) {
        return entry.observer.isNull() ||
               (entry.observer == observer && (name.isEmpty() || entry.name == name));
    });
}

void NotificationCenter::postNotification(const QString& name, const QVariant& object,
                                          const QVariantMap& userInfo, const QObject* sender) {
    prune();
    const Notification notification{name, object, userInfo, sender};
    // Handlers may add or remove observers (or destroy them) while this runs: work from a
    // copy, and before each call check that the entry is still registered and alive.
    struct Pending {
        quint64 id;
        QPointer<const QObject> observer;
        Handler handler;
    };
    // A handler added during this post is not in the copy and first hears the next one.
    std::vector<Pending> pending;
    for (const Entry& entry : m_entries) {
        if (entry.name.isEmpty() || entry.name == name) {
            pending.push_back(Pending{entry.id, entry.observer, entry.handler});
        }
    }
    for (const Pending& call : pending) {
        // If the first handler removes the second observer, the second is still in the copy, but
        // its id is no longer registered and it is skipped.
        if (call.observer.isNull() || !isRegistered(call.id)) {
            continue;
        }
        call.handler(notification);
    }
}

void NotificationCenter::prune() {
    std::erase_if(m_entries, [](const Entry& entry) { return entry.observer.isNull(); });
}

bool NotificationCenter::isRegistered(quint64 id) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [id](const Entry& entry) { return entry.id == id; });
}

}  // namespace platform
