#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QEventLoop;
class QObject;

namespace platform {

// Access to the system secret store (QtKeychain over the Secret Service). An item is a generic
// password whose service and account are both the item's name. The store is asynchronous, so
// the launch preloads the items it needs once; afterwards reads come from memory and writes go
// to memory at once and to the store in the background. GUI thread only.
//
// When no secret store answers, items live in memory for this run only: nothing is ever
// written to a file instead. A read that the store could not answer (no store, a passing
// fault, or a locked store whose unlock prompt was cancelled) reports Unavailable and is not
// remembered, so it is never taken for a missing item.
class Keychain {
public:
    enum class Status { Ok, NotFound, Unavailable };
    struct Item {
        Status status = Status::NotFound;
        QByteArray data;
    };
    using Writes = QList<QPair<QString, QByteArray>>;

    static Keychain& instance();

    // Whether a secret store answers (asked once per run).
    bool hasStore();

    // Reads the named items from the store, waiting for the answers (a short wait at launch).
    void preload(const QStringList& names);
    // The item from memory; an item not preloaded is read from the store first (waiting).
    Item read(const QString& name);
    // Stores data under name: memory at once, the store in the background. Returns false when
    // there is no store (memory only); a store that fails later is reported by flush().
    bool write(const QString& name, const QByteArray& data);
    void remove(const QString& name);
    // Writes and removes items together, memory at once. done(true) once every one of them
    // reached the store; done(false) when any did not, or there is no store. done runs later,
    // never inside this call, and not once context is gone.
    void store(const Writes& writes, const QStringList& removals, QObject* context,
               std::function<void(bool stored)> done);
    // Waits until every background write and delete has reached the store (with a safety
    // time-out). Returns false when one of them failed since the last flush.
    bool flush();
    // Background writes and deletes the store has not answered yet.
    int pendingJobs() const { return m_pendingJobs; }

    // Where earlier versions kept secrets in a file when no store answered. The first use of
    // the keychain in a run deletes it.
    static QString legacyFallbackFilePath();

    // Tests: forget what is in memory (and whether a store answers); act as if no store
    // answered; or as if the store were unavailable for reads (a passing D-Bus fault).
    void resetForTesting();
    void setForceNoStoreForTesting(bool on);
    void setSimulateUnavailableForTesting(bool on);

private:
    using Done = std::function<void(bool ok)>;

    Keychain() = default;
    void ensureProbed();
    // The probe's part that needs no store (no session bus, forced off); true when it found
    // there is none.
    bool probeWithoutStore();
    static void warnNoStore();
    QHash<QString, Item> readManyFromStore(const QStringList& names);
    void writeToStore(const QString& name, const QByteArray& data, Done done);
    void removeFromStore(const QString& name, Done done);
    void jobDone(bool ok);
    QHash<QString, Item> m_cache;
    int m_pendingJobs = 0;
    bool m_jobFailed = false;
    std::vector<QEventLoop*> m_flushWaiters;
    bool m_noStore = false;
    bool m_probed = false;
    bool m_forceNoStore = false;
    bool m_simulateUnavailable = false;
};

}  // namespace platform
