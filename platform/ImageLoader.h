#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>

#include "platform/ImageDiskCache.h"

namespace platform {

// Loads images from http(s) addresses through the application's network manager, decodes them
// on worker threads, and keeps them in a memory cache and a size-bounded disk cache under
// Paths::cacheDir()/images. Requests for the same address while one is running share it.
class ImageLoader : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kDefaultMaxCacheSize = 50 * 1024 * 1024;
    static constexpr qint64 kMaxDownloadSize = 20 * 1024 * 1024;
    // A download that receives nothing for this long (platform clock) fails: a server that
    // never answers does not hold one of the few connections to its host for good.
    static constexpr int kIdleTimeoutMs = 10000;

    // The application's loader.
    static ImageLoader* instance();

    explicit ImageLoader(const QString& cacheDirectory, QObject* parent = nullptr);
    ~ImageLoader() override;

    using Completion = std::function<void(const QImage& image)>;
    // Calls done with the image, or a null image when the address is not http(s), the download
    // fails or stays idle for kIdleTimeoutMs, or the data is no image. A memory-cache hit calls
    // back at once; otherwise later, on the GUI thread, and not at all once context is destroyed
    // (nullptr: no receiver to wait for, for callers that live as long as the application).
    void loadImage(const QUrl& url, const QObject* context, Completion done);
    // The same for a view that shows one image at a time: serial, the view's own counter, counts
    // its loads (and a local image set meanwhile bumps it), and done runs only while no later
    // load came after this one.
    void loadLatest(const QUrl& url, const QObject* view, quint64& serial, Completion done);
    // The decoded image when it is in the memory cache.
    QImage cachedImage(const QUrl& url) const;
    bool isLoading(const QUrl& url) const { return m_pending.contains(url); }

    // Bytes the disk cache holds (the settings screen shows it).
    qint64 cacheSize();
    // Empties the memory and the disk cache; running downloads are not stored.
    void clearCache();
    void clearMemoryCache();
    qint64 maxCacheSize() const { return m_disk.maxSize(); }
    void setMaxCacheSize(qint64 bytes);
    QString cacheDirectory() const { return m_disk.directory(); }

    static bool isLoadable(const QUrl& url);

private:
    struct Waiter {
        QPointer<const QObject> context;
        bool guarded = false;
        Completion done;
    };
    struct Decoded;
    void readFromDisk(const QUrl& url);
    void download(const QUrl& url);
    void decodeDownload(const QUrl& url, const QByteArray& data, quint64 generation);
    void finish(const QUrl& url, const QImage& image);

    ImageDiskCache m_disk;
    QCache<QUrl, QImage> m_memory;
    QHash<QUrl, QList<Waiter>> m_pending;
    quint64 m_generation = 0;  // bumped by clearCache; late writes of an older one are dropped
};

}  // namespace platform
