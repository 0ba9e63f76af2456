/*
 * Keeps named secrets in the system's secret store through QtKeychain, behind a cache in memory
 * that answers first. Writes and removals change the cache at once and then run as background
 * jobs; reads the cache cannot answer start jobs and wait for them in a local event loop, for a
 * limited time. Other calls may run during such a wait, so the cache is checked again after it.
 * The first call that needs the store finds out whether there is one; without it the cache alone
 * holds the secrets. flush() waits for writes and removals still running and reports failures.
 */
#include "platform/Keychain.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "platform/Paths.h"
#include "platform/SecretServiceLock.h"

namespace platform {

namespace {

// The longest a blocking call waits for the store (real time: the store is another process).
constexpr int kStoreTimeoutMs = 5000;

// Looks for signs of a bus without connecting to it. An unset address does not settle it: the
// socket in the runtime directory counts too.
bool sessionBusExists() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return true;
    }
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus"));
}

// Answers of one blocking batch of reads; jobs that finish after the wait gave up still find it.
struct ReadBatch {
    // Set to the number of jobs before the first one starts; each job takes one off.
    int remaining = 0;
    QHash<QString, Keychain::Item> results;
    QHash<QString, QKeychain::Error> errors;
    // Points at the loop on wait()'s stack and is null outside it, so a job that answers after the
    // timeout does not touch a dead loop.
    QEventLoop* loop = nullptr;

    // One job answered; the last one ends the wait.
    void answered() {
        if (--remaining == 0 && loop) {
            loop->quit();
        }
    }

    // Until every job answered, or kStoreTimeoutMs passed.
    void wait() {
        // With all answers already in, nobody would quit the loop and the wait would last the full
        // timeout.
        if (remaining > 0) {
            QEventLoop waitLoop;
            loop = &waitLoop;
            QTimer::singleShot(kStoreTimeoutMs, &waitLoop, &QEventLoop::quit);
            waitLoop.exec();
            loop = nullptr;
        }
    }
};

// The answers of one store() call.
struct WriteBatch {
    int remaining = 0;
    bool ok = true;
    QPointer<QObject> context;
    std::function<void(bool)> done;

    void answered(bool jobOk) {
        // One failed job makes the whole batch false, but done still waits for the last one. A
        // context destroyed meanwhile drops the call.
        ok = ok && jobOk;
        if (--remaining == 0 && context && done) {
            done(ok);
        }
    }
};

}  // namespace

Keychain& Keychain::instance() {
    static Keychain keychain;
    return keychain;
}

QString Keychain::legacyFallbackFilePath() {
    return QDir(Paths::dataDir()).filePath(QStringLiteral("keychain-fallback.json"));
}

bool Keychain::hasStore() {
    ensureProbed();
    return !m_noStore;
}

// Settles what can be known without asking the store: true means there is none, false means only a
// real read can tell.
bool Keychain::probeWithoutStore() {
    m_probed = true;
    // Secrets an earlier version kept in a plain file when no store answered.
    const QString legacy = legacyFallbackFilePath();
    if (QFileInfo::exists(legacy) && !QFile::remove(legacy)) {
        qWarning().noquote() << "Keychain: cannot delete" << legacy;
    }
    if (m_forceNoStore || !sessionBusExists()) {
        m_noStore = true;
        warnNoStore();
        return true;
    }
    return false;
}

void Keychain::warnNoStore() {
    qWarning("Keychain: no secret store; secrets are kept for this run only");
}

void Keychain::ensureProbed() {
    if (m_probed || probeWithoutStore()) {
        return;
    }
    // Any item name will do: a working store answers "not found".
    const QString probe = QCoreApplication::applicationName() + QStringLiteral(".keychain-probe");
    auto batch = std::make_shared<ReadBatch>();
    batch->remaining = 1;
    auto* job = new QKeychain::ReadPasswordJob(probe);
    job->setKey(probe);
    QObject::connect(job, &QKeychain::Job::finished, job, [batch, probe](QKeychain::Job* done) {
        batch->errors.insert(probe, done->error());
        batch->answered();
    });
    job->start();
    batch->wait();
    // A probe that timed out has no entry and counts as OtherError. Only the two errors below mean
    // there is no store; a slow or failing one is still used for later calls.
    const QKeychain::Error error = batch->errors.value(probe, QKeychain::OtherError);
    if (error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented) {
        m_noStore = true;
    }
    if (m_noStore) {
        warnNoStore();
    }
}

void Keychain::preload(const QStringList& names) {
    QStringList missing;
    for (const QString& name : names) {
        if (!m_cache.contains(name) && !missing.contains(name)) {
            missing.append(name);
        }
    }
    if (missing.isEmpty()) {
        return;
    }
    const QHash<QString, Item> items = readManyFromStore(missing);
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        // Another call may have written the item while this one waited: memory wins.
        if (it.value().status != Status::Unavailable && !m_cache.contains(it.key())) {
            m_cache.insert(it.key(), it.value());
        }
    }
}

Keychain::Item Keychain::read(const QString& name) {
    // A cached NotFound is an answer too and saves asking the store. Unavailable is not cached, so
    // the next read tries again.
    const auto cached = m_cache.constFind(name);
    if (cached != m_cache.constEnd()) {
        return cached.value();
    }
    const Item item = readManyFromStore({name}).value(name, Item{Status::Unavailable, {}});
    if (item.status != Status::Unavailable && !m_cache.contains(name)) {
        m_cache.insert(name, item);
    }
    // An item written during the wait is returned instead of what the store said; the fallback is
    // for an Unavailable result, which was not cached.
    return m_cache.value(name, item);
}

bool Keychain::write(const QString& name, const QByteArray& data) {
    // Cached before the probe, which may run an event loop: a read made during that wait already
    // gets the new data.
    m_cache.insert(name, Item{Status::Ok, data});
    ensureProbed();
    if (m_noStore) {
        return false;
    }
    writeToStore(name, data, {});
    // True says only that the job was started; whether it succeeded shows in flush().
    return true;
}

void Keychain::remove(const QString& name) {
    // Kept as NotFound, not erased: a read before the job ends would otherwise fetch the old item
    // from the store again.
    m_cache.insert(name, Item{Status::NotFound, {}});
    ensureProbed();
    if (!m_noStore) {
        removeFromStore(name, {});
    }
}

void Keychain::store(const Writes& writes, const QStringList& removals, QObject* context,
                     std::function<void(bool stored)> done) {
    for (const auto& [name, data] : writes) {
        m_cache.insert(name, Item{Status::Ok, data});
    }
    for (const QString& name : removals) {
        m_cache.insert(name, Item{Status::NotFound, {}});
    }
    ensureProbed();
    auto batch = std::make_shared<WriteBatch>();
    batch->context = context ? context : QCoreApplication::instance();
    batch->done = std::move(done);
    if (m_noStore || (writes.isEmpty() && removals.isEmpty())) {
        const bool ok = !m_noStore;
        // Posted, so done runs after store() has returned, as a caller may rely on. Without a
        // store the result is false, even for an empty call; an empty call with a store gives
        // true.
        QTimer::singleShot(0, batch->context.data(), [batch, ok] {
            if (batch->done) {
                batch->done(ok);
            }
        });
        return;
    }
    // The full count comes before any job starts, so an early answer cannot reach zero and report
    // too soon: 2 writes and 1 removal wait for 3 answers.
    batch->remaining = static_cast<int>(writes.size() + removals.size());
    for (const auto& [name, data] : writes) {
        writeToStore(name, data, [batch](bool ok) { batch->answered(ok); });
    }
    for (const QString& name : removals) {
        removeFromStore(name, [batch](bool ok) { batch->answered(ok); });
    }
}

QHash<QString, Keychain::Item> Keychain::readManyFromStore(const QStringList& names) {
    // The first reads also tell whether a store answers at all: no probe of its own first.
    const bool probing = !m_probed;
    // m_probed was read into probing first because this call sets it.
    if (probing) {
        probeWithoutStore();
    }
    QHash<QString, Item> results;
    if (m_simulateUnavailable || m_noStore) {
        for (const QString& name : names) {
            results.insert(name, Item{Status::Unavailable, {}});
        }
        return results;
    }
    // All reads start at once and are waited for together.
    auto batch = std::make_shared<ReadBatch>();
    batch->remaining = static_cast<int>(names.size());
    for (const QString& name : names) {
        auto* job = new QKeychain::ReadPasswordJob(name);
        job->setKey(name);
        QObject::connect(job, &QKeychain::Job::finished, job, [batch, name](QKeychain::Job* done) {
            const auto* readJob = static_cast<QKeychain::ReadPasswordJob*>(done);
            switch (done->error()) {
                case QKeychain::NoError:
                    batch->results.insert(name, Item{Status::Ok, readJob->binaryData()});
                    break;
                case QKeychain::EntryNotFound:
                    batch->results.insert(name, Item{Status::NotFound, {}});
                    break;
                case QKeychain::NoBackendAvailable:
                case QKeychain::NotImplemented:
                    batch->errors.insert(name, done->error());
                    batch->results.insert(name, Item{Status::Unavailable, {}});
                    break;
                default:
                    qWarning().noquote()
                        << "Keychain: reading" << name << "failed:" << done->errorString();
                    batch->results.insert(name, Item{Status::Unavailable, {}});
                    break;
            }
            batch->answered();
        });
        job->start();
    }
    batch->wait();
    // errors holds only the two "no backend" answers. If 2 of 3 first reads give one and the third
    // times out, the store still counts as there.
    if (probing && batch->errors.size() == names.size()) {
        m_noStore = true;
        warnNoStore();
    }
    bool anyNotFound = false;
    bool anyRead = false;
    for (const QString& name : names) {
        // A name whose job has not answered in time has no result and becomes Unavailable.
        const Item item = batch->results.value(name, Item{Status::Unavailable, {}});
        anyNotFound = anyNotFound || item.status == Status::NotFound;
        anyRead = anyRead || item.status == Status::Ok;
        results.insert(name, item);
    }
    // A locked store whose unlock prompt was cancelled answers "not found" for every item:
    // nothing can be said about them then. One item read proves the store unlocked.
    if (anyNotFound && !anyRead && SecretServiceLock::defaultCollectionLocked().value_or(false)) {
        qWarning("Keychain: the secret store is locked");
        // As Unavailable they stay out of the cache; cached as NotFound, they would look missing
        // for the rest of the run, even after an unlock.
        for (Item& item : results) {
            if (item.status == Status::NotFound) {
                item.status = Status::Unavailable;
            }
        }
    }
    return results;
}

void Keychain::writeToStore(const QString& name, const QByteArray& data, Done done) {
    auto* job = new QKeychain::WritePasswordJob(name);
    job->setKey(name);
    job->setBinaryData(data);
    ++m_pendingJobs;
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [this, name, done = std::move(done)](QKeychain::Job* finished) {
                         const bool ok = finished->error() == QKeychain::NoError;
                         if (!ok) {
                             qWarning().noquote() << "Keychain: writing" << name
                                                  << "failed:" << finished->errorString();
                         }
                         // Counted off before done runs, so a done that calls flush() does not
                         // wait for its own job.
                         jobDone(ok);
                         if (done) {
                             done(ok);
                         }
                     });
    job->start();
}

void Keychain::removeFromStore(const QString& name, Done done) {
    auto* job = new QKeychain::DeletePasswordJob(name);
    job->setKey(name);
    ++m_pendingJobs;
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [this, name, done = std::move(done)](QKeychain::Job* finished) {
                         // An item that was not there is as good as deleted, so this is no
                         // failure.
                         const bool ok = finished->error() == QKeychain::NoError ||
                                         finished->error() == QKeychain::EntryNotFound;
                         if (!ok) {
                             qWarning().noquote() << "Keychain: deleting" << name
                                                  << "failed:" << finished->errorString();
                         }
                         jobDone(ok);
                         if (done) {
                             done(ok);
                         }
                     });
    job->start();
}

void Keychain::jobDone(bool ok) {
    --m_pendingJobs;
    if (!ok) {
        m_jobFailed = true;
    }
    if (m_pendingJobs == 0) {
        // Several flush() calls can be waiting, one nested in another; each has its own loop to
        // quit.
        for (QEventLoop* loop : m_flushWaiters) {
            loop->quit();
        }
    }
}

bool Keychain::flush() {
    // Waits until no write or removal is pending or the timeout passes. True needs both: nothing
    // pending and no failure since the last flush(). The failure is reported once: after a failed
    // write the first flush() gives false, the next true if nothing else failed. A job that
    // outlasts the timeout counts for a later call.
    if (m_pendingJobs > 0) {
        QEventLoop loop;
        m_flushWaiters.push_back(&loop);
        QTimer::singleShot(kStoreTimeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        // The loop dies with this block, so its pointer must leave the list whether a job or the
        // timeout ended the wait.
        std::erase(m_flushWaiters, &loop);
    }
    const bool ok = m_pendingJobs == 0 && !m_jobFailed;
    m_jobFailed = false;
    return ok;
}

void Keychain::resetForTesting() {
    // Comes before the cache is cleared: a read after the reset goes to the store, which should
    // have the pending writes by then. It also clears the failure flag.
    flush();
    m_cache.clear();
    m_probed = false;
    m_noStore = false;
}

void Keychain::setForceNoStoreForTesting(bool on) {
    // Takes effect through the reset: the next call that needs the store probes again and sees the
    // new setting.
    m_forceNoStore = on;
    resetForTesting();
}

void Keychain::setSimulateUnavailableForTesting(bool on) {
    // Changes reads from the store only: names already cached are still answered, and writes go on
    // as before.
    m_simulateUnavailable = on;
}

}  // namespace platform
