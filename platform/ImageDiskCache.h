#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

namespace platform {

// Downloaded image files in one folder, named by a hash of their address and bounded in total
// size: when a store goes over the limit, the files used longest ago go first. Use is recorded
// as the file's modification time, so the order survives a restart. GUI thread only; the
// loader reads and writes the files themselves on worker threads and reports them here.
class ImageDiskCache {
public:
    ImageDiskCache(const QString& directory, qint64 maxSize);

    QString directory() const { return m_dir; }
    qint64 maxSize() const { return m_maxSize; }
    void setMaxSize(qint64 bytes);

    qint64 size();
    int count();
    QString pathFor(const QUrl& url) const;
    bool contains(const QUrl& url);
    // Marks the file as just used; persist also writes it to the file (a file operation, so
    // memory-cache hits leave it out).
    void touch(const QUrl& url, bool persist = true);
    // A file written at pathFor(url) by a worker: counted, marked used, then the cache trimmed.
    void added(const QUrl& url);
    void remove(const QUrl& url);
    void clear();

private:
    struct Entry {
        qint64 size = 0;
        qint64 used = 0;  // ms since the epoch
    };
    static QString keyFor(const QUrl& url);
    void scan();
    void trim();
    qint64 stamp();

    QString m_dir;
    qint64 m_maxSize;
    QHash<QString, Entry> m_entries;
    qint64 m_total = 0;
    qint64 m_lastStamp = 0;
    bool m_scanned = false;
};

}  // namespace platform
