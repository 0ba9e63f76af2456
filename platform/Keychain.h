#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class QEventLoop;

namespace platform {

// Access to the system secret store (QtKeychain over the Secret Service). An item is a generic
// password whose service and account are both the item's name. The store is asynchronous, so
// the launch preloads the items it needs once; afterwards reads come from memory and writes go
// to memory at once and to the store in the background. When no secret store answers, items
// live in a 0600 file in the app's data folder instead. GUI thread only.
//
// A read that the store could not answer reports Unavailable and is not remembered, so a
// passing fault is never taken for a missing item.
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
    // Stores data under name: memory at once, the store in the background. Returns false when
    // the fallback file could not be written; a store that fails later is reported by flush().
    bool write(const QString& name, const QByteArray& data);
    void remove(const QString& name);
    // Waits until every background write and delete has reached the store (with a safety
    // time-out). Returns false when one of them failed since the last flush.
    bool flush();

    bool usingFallbackFile() const { return m_fallback; }
    QString fallbackFilePath() const;

    // Tests: forget what is in memory; optionally force the file fallback or a store that is
    // unavailable for reads (a passing D-Bus fault).
    void resetForTesting();
    void setForceFallbackForTesting(bool on);
    void setSimulateUnavailableForTesting(bool on);

private:
    Keychain() = default;
    void ensureProbed();
    void useFallbackFile();
    bool saveFallbackFile();
    Item readFromStore(const QString& name);
    QHash<QString, Item> readManyFromStore(const QStringList& names);
    bool writeToStore(const QString& name, const QByteArray& data);
    void removeFromStore(const QString& name);
    void jobDone(bool ok);
    QHash<QString, Item> m_cache;
    QHash<QString, QByteArray> m_fileItems;  // the fallback file's items
    int m_pendingJobs = 0;
    bool m_jobFailed = false;
    std::vector<QEventLoop*> m_flushWaiters;
    bool m_fallback = false;
    bool m_probed = false;
    bool m_forceFallback = false;
    bool m_simulateUnavailable = false;
};

}  // namespace platform
