#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace platform {

struct Notification {
    QString name;
    QVariant object;
    QVariantMap userInfo;
    const QObject* sender = nullptr;
};

// Named notifications on the GUI thread. An observer's handlers are dropped when it is destroyed.
// Handlers run in the order they were added; a handler may add or remove observers, or post.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;
    static NotificationCenter& defaultCenter();

    // An empty name observes every notification.
    void addObserver(const QObject* observer, const QString& name, Handler handler);
    // Removes the observer's handlers for name, or all of them when name is empty.
    void removeObserver(const QObject* observer, const QString& name = {});
    void postNotification(const QString& name, const QVariant& object = {},
                          const QVariantMap& userInfo = {}, const QObject* sender = nullptr);

private:
    NotificationCenter() = default;
    void prune();
    bool isRegistered(quint64 id) const;
    struct Entry {
        QPointer<const QObject> observer;
        QString name;
        Handler handler;
        quint64 id;
    };
    std::vector<Entry> m_entries;
    quint64 m_nextId = 1;
};

}  // namespace platform
