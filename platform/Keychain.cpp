#include "platform/Keychain.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "platform/Clock.h"
#include "platform/Paths.h"

namespace platform {

namespace {

// The longest a blocking call waits for the store (real time: the store is another process).
constexpr int kStoreTimeoutMs = 5000;

bool sessionBusExists() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return true;
    }
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus"));
}

// Answers of one blocking batch of reads; jobs that finish after the wait gave up still find it.
struct ReadBatch {
    int remaining = 0;
    QHash<QString, Keychain::Item> results;
    QHash<QString, QKeychain::Error> errors;
    QEventLoop* loop = nullptr;

    // One job answered; the last one ends the wait.
    void answered() {
        if (--remaining == 0 && loop) {
            loop->quit();
        }
    }

    // Until every job answered, or kStoreTimeoutMs passed.
    void wait() {
        if (remaining > 0) {
            QEventLoop waitLoop;
            loop = &waitLoop;
            QTimer::singleShot(kStoreTimeoutMs, &waitLoop, &QEventLoop::quit);
            waitLoop.exec();
            loop = nullptr;
        }
    }
};

}  // namespace

Keychain& Keychain::instance() {
    static Keychain keychain;
    return keychain;
}

QString Keychain::fallbackFilePath() const {
    return QDir(Paths::dataDir()).filePath(QStringLiteral("keychain-fallback.json"));
}

void Keychain::ensureProbed() {
    if (m_probed) {
        return;
    }
    m_probed = true;
    if (m_forceFallback || !sessionBusExists()) {
        useFallbackFile();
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
    const QKeychain::Error error = batch->errors.value(probe, QKeychain::OtherError);
    if (error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented) {
        useFallbackFile();
    }
}

void Keychain::useFallbackFile() {
    m_fallback = true;
    m_fileItems.clear();
    const QString path = fallbackFilePath();
    QFile file(path);
    if (!file.exists()) {
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Keychain: cannot read" << path << file.errorString();
        return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    file.close();
    if (!document.isObject()) {
        // Kept for inspection rather than overwritten by the next write.
        const QString aside = path + QStringLiteral(".corrupt-") +
                              Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"));
        QFile::rename(path, aside);
        qWarning().noquote() << "Keychain: unreadable fallback file moved to" << aside;
        return;
    }
    const QJsonObject items = document.object();
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it.value().isString()) {
            m_fileItems.insert(it.key(), QByteArray::fromBase64(it.value().toString().toLatin1()));
        }
    }
}

bool Keychain::saveFallbackFile() {
    QJsonObject items;
    for (auto it = m_fileItems.cbegin(); it != m_fileItems.cend(); ++it) {
        items.insert(it.key(), QString::fromLatin1(it.value().toBase64()));
    }
    const QString path = fallbackFilePath();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "Keychain: cannot write" << path << file.errorString();
        return false;
    }
    // Restricted before the first byte of a secret is written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(items).toJson(QJsonDocument::Compact));
    if (!file.commit()) {
        qWarning().noquote() << "Keychain: cannot write" << path << file.errorString();
        return false;
    }
    return true;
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
    const auto cached = m_cache.constFind(name);
    if (cached != m_cache.constEnd()) {
        return cached.value();
    }
    const Item item = readFromStore(name);
    if (item.status != Status::Unavailable && !m_cache.contains(name)) {
        m_cache.insert(name, item);
    }
    return m_cache.value(name, item);
}

bool Keychain::write(const QString& name, const QByteArray& data) {
    m_cache.insert(name, Item{Status::Ok, data});
    return writeToStore(name, data);
}

void Keychain::remove(const QString& name) {
    m_cache.insert(name, Item{Status::NotFound, {}});
    removeFromStore(name);
}

Keychain::Item Keychain::readFromStore(const QString& name) {
    return readManyFromStore({name}).value(name, Item{Status::Unavailable, {}});
}

QHash<QString, Keychain::Item> Keychain::readManyFromStore(const QStringList& names) {
    ensureProbed();
    QHash<QString, Item> results;
    if (m_simulateUnavailable) {
        for (const QString& name : names) {
            results.insert(name, Item{Status::Unavailable, {}});
        }
        return results;
    }
    if (m_fallback) {
        for (const QString& name : names) {
            const auto found = m_fileItems.constFind(name);
            results.insert(name, found != m_fileItems.constEnd() ? Item{Status::Ok, found.value()}
                                                                 : Item{Status::NotFound, {}});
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
    for (const QString& name : names) {
        results.insert(name, batch->results.value(name, Item{Status::Unavailable, {}}));
    }
    return results;
}

bool Keychain::writeToStore(const QString& name, const QByteArray& data) {
    ensureProbed();
    if (m_fallback) {
        m_fileItems.insert(name, data);
        return saveFallbackFile();
    }
    auto* job = new QKeychain::WritePasswordJob(name);
    job->setKey(name);
    job->setBinaryData(data);
    ++m_pendingJobs;
    QObject::connect(job, &QKeychain::Job::finished, job, [this, name](QKeychain::Job* done) {
        if (done->error() != QKeychain::NoError) {
            qWarning().noquote() << "Keychain: writing" << name << "failed:" << done->errorString();
        }
        jobDone(done->error() == QKeychain::NoError);
    });
    job->start();
    return true;
}

void Keychain::removeFromStore(const QString& name) {
    ensureProbed();
    if (m_fallback) {
        if (m_fileItems.remove(name) > 0) {
            saveFallbackFile();
        }
        return;
    }
    auto* job = new QKeychain::DeletePasswordJob(name);
    job->setKey(name);
    ++m_pendingJobs;
    QObject::connect(job, &QKeychain::Job::finished, job, [this, name](QKeychain::Job* done) {
        const bool ok =
            done->error() == QKeychain::NoError || done->error() == QKeychain::EntryNotFound;
        if (!ok) {
            qWarning().noquote() << "Keychain: deleting" << name
                                 << "failed:" << done->errorString();
        }
        jobDone(ok);
    });
    job->start();
}

void Keychain::jobDone(bool ok) {
    --m_pendingJobs;
    if (!ok) {
        m_jobFailed = true;
    }
    if (m_pendingJobs == 0) {
        for (QEventLoop* loop : m_flushWaiters) {
            loop->quit();
        }
    }
}

bool Keychain::flush() {
    if (m_pendingJobs > 0) {
        QEventLoop loop;
        m_flushWaiters.push_back(&loop);
        QTimer::singleShot(kStoreTimeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        std::erase(m_flushWaiters, &loop);
    }
    const bool ok = m_pendingJobs == 0 && !m_jobFailed;
    m_jobFailed = false;
    return ok;
}

void Keychain::resetForTesting() {
    flush();
    m_cache.clear();
    m_fileItems.clear();
    m_probed = false;
    m_fallback = false;
}

void Keychain::setForceFallbackForTesting(bool on) {
    m_forceFallback = on;
    resetForTesting();
}

void Keychain::setSimulateUnavailableForTesting(bool on) {
    m_simulateUnavailable = on;
}

}  // namespace platform
