/*
 * Keeps an index of the folder's files, with their sizes and last uses, and deletes the least
 * recently used ones when the total passes the limit. scan fills the index from disk once, and the
 * methods that use the index call it first; afterwards added, remove and trim adjust it so that
 * m_total stays the sum of the entries' sizes. clear drops the index, and the next use scans
 * again.
 */
#include "platform/ImageDiskCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "platform/Clock.h"

namespace platform {

ImageDiskCache::ImageDiskCache(const QString& directory, qint64 maxSize)
    : m_dir(directory), m_maxSize(maxSize) {}

// The SHA-1 in hex gives a name of fixed length, free of the slashes and other characters an
// address may hold.
QString ImageDiskCache::keyFor(const QUrl& url) {
    return QString::fromLatin1(
        QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha1).toHex());
}

QString ImageDiskCache::pathFor(const QUrl& url) const {
    return m_dir + QLatin1Char('/') + keyFor(url);
}

void ImageDiskCache::scan() {
    if (m_scanned) {
        return;
    }
    m_scanned = true;
    QDir().mkpath(m_dir);
    m_entries.clear();
    m_total = 0;
    const QFileInfoList files = QDir(m_dir).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : files) {
        Entry e{info.size(), info.lastModified().toMSecsSinceEpoch()};
        m_entries.insert(info.fileName(), e);
        m_total += e.size;
    }
}

// With the clock at 1000 for two calls, the first returns 1000 and the second 1001. A clock set
// back does not reorder uses either.
qint64 ImageDiskCache::stamp() {
    // Strictly increasing, so two uses in the same millisecond keep their order.
    m_lastStamp = std::max(Clock::nowMs(), m_lastStamp + 1);
    return m_lastStamp;
}

qint64 ImageDiskCache::size() {
    scan();
    return m_total;
}

int ImageDiskCache::count() {
    scan();
    return int(m_entries.size());
}

void ImageDiskCache::setMaxSize(qint64 bytes) {
    // A negative limit counts as 0, which empties the cache in the trim that follows.
    m_maxSize = std::max<qint64>(0, bytes);
    trim();
}

bool ImageDiskCache::contains(const QUrl& url) {
    scan();
    return m_entries.contains(keyFor(url));
}

void ImageDiskCache::touch(const QUrl& url, bool persist) {
    scan();
    auto it = m_entries.find(keyFor(url));
    if (it == m_entries.end()) {
        return;
    }
    it->used = stamp();
    if (!persist) {
        return;
    }
    QFile file(pathFor(url));
    // Setting the time needs an open file; ReadWrite keeps the contents, where WriteOnly alone
    // would truncate them.
    if (file.open(QIODevice::ReadWrite)) {
        file.setFileTime(QDateTime::fromMSecsSinceEpoch(it->used),
                         QFileDevice::FileModificationTime);
    }
}

void ImageDiskCache::added(const QUrl& url) {
    scan();
    const QString key = keyFor(url);
    const QFileInfo info(pathFor(url));
    if (!info.exists()) {
        return;
    }
    // The file may be counted already, from an earlier store or by the scan above. Replacing 300
    // bytes by 500 takes a total of 1000 to 700, then 1200.
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        m_total -= it->size;
    }
    m_entries.insert(key, Entry{info.size(), 0});
    m_total += info.size();
    // Has to come before trim: with its use still 0 the new file would be the first to go.
    touch(url);
    trim();
}

void ImageDiskCache::remove(const QUrl& url) {
    scan();
    const QString key = keyFor(url);
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        m_total -= it->size;
        m_entries.erase(it);
    }
    QFile::remove(pathFor(url));
}

void ImageDiskCache::clear() {
    scan();
    // Lists the folder, not the index, so files not yet reported through added go too.
    const QFileInfoList files = QDir(m_dir).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : files) {
        QFile::remove(info.absoluteFilePath());
    }
    m_entries.clear();
    m_total = 0;
    // Whatever arrives in the folder from now on is counted at the next look.
    m_scanned = false;
}

void ImageDiskCache::trim() {
    scan();
    if (m_total <= m_maxSize) {
        return;
    }
    // Sorted copies of the keys, oldest use first, as entries are removed along the way. With a
    // limit of 100 and sizes 60, 30 and 40 in that order, dropping the 60 leaves 70 and ends the
    // loop. A file larger than the limit is itself removed, even when just added.
    std::vector<std::pair<qint64, QString>> byUse;
    byUse.reserve(size_t(m_entries.size()));
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        byUse.emplace_back(it->used, it.key());
    }
    std::sort(byUse.begin(), byUse.end());
    for (const auto& [used, key] : byUse) {
        if (m_total <= m_maxSize) {
            break;
        }
        m_total -= m_entries.value(key).size;
        m_entries.remove(key);
        QFile::remove(m_dir + QLatin1Char('/') + key);
    }
}

}  // namespace platform
