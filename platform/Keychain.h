#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace platform {

// Access to the system secret store (QtKeychain over the Secret Service). An item is a generic
// password whose service and account are both the item's name. The store is asynchronous, so
// the launch preloads the items it needs once; afterwards reads come from memory and writes go
// to memory at once and to the store in the background. When no secret store answers, items
// live in a 0600 file in the app's data folder instead.
class Keychain {
public:
    enum class Status { Ok, NotFound, Unavailable };
    struct Item {
        Status status = Status::NotFound;
        QByteArray data;
    };

    static Keychain& instance();

    // Reads the named items from the store, waiting for the answers (a short wait at launch).
    void preload(const QStringList& names);
    // The item from memory; an item not preloaded is read from the store first (waiting).
    Item read(const QString& name);
    // Stores data under name; returns false when neither the store nor the fallback file took it.
    bool write(const QString& name, const QByteArray& data);
    void remove(const QString& name);
    // Waits until every background write and delete has reached the store.
    void flush();

    bool usingFallbackFile() const { return m_fallback; }
    QString fallbackFilePath() const;

    // Tests: forget what is in memory; optionally force the file fallback or a store that is
    // unavailable for reads (a passing D-Bus fault).
    void resetForTesting();
    void setForceFallbackForTesting(bool on);
    void setSimulateUnavailableForTesting(bool on);

private:
    Keychain() = default;
    Item readFromStore(const QString& name);
    bool writeToStore(const QString& name, const QByteArray& data);
    QHash<QString, Item> m_cache;
    bool m_fallback = false;
    bool m_probed = false;
    bool m_forceFallback = false;
    bool m_simulateUnavailable = false;
};

}  // namespace platform
