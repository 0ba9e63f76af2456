/*
 * Answers image requests from memory, then disk, then the network. loadImage queues the caller in
 * m_pending and starts one piece of work per address; readFromDisk or download leads to finish,
 * which fills the memory cache and calls the waiters. File reading, decoding and storing run on
 * worker threads that get copies of what they need, while the caches, m_pending and m_generation
 * are touched only in the loader's own methods and its watcher and reply handlers. clearCache
 * bumps m_generation so that a download begun earlier does not put its file back.
 */
#include "platform/ImageLoader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFutureWatcher>
#include <QImageReader>
#include <QNetworkReply>
#include <QSaveFile>
#include <QtConcurrent>

#include "platform/Network.h"
#include "platform/Paths.h"
#include "platform/Timer.h"

namespace platform {

namespace {
// Costs are in KB, as finish computes them: an image of 1000 by 1000 at 4 bytes a pixel costs
// 3906, so 16 of them fit.
constexpr int kMemoryCacheKb = 64 * 1024;

QImage decode(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies the orientation stored in the file, so photos come out upright.
    reader.setAutoTransform(true);
    return reader.read();
}
}  // namespace

// What the worker hands back. An image can be valid with stored false, when writing the file
// failed: it is still shown, just not counted on disk.
struct ImageLoader::Decoded {
    QImage image;
    bool stored = false;
};

ImageLoader* ImageLoader::instance() {
    // The loader belongs to the application object and goes with it; the guarded pointer then
    // turns null instead of dangling.
    static QPointer<ImageLoader> loader;
    if (!loader) {
        loader = new ImageLoader(Paths::cacheDir() + QStringLiteral("/images"),
                                 QCoreApplication::instance());
    }
    return loader;
}

ImageLoader::ImageLoader(const QString& cacheDirectory, QObject* parent)
    : QObject(parent), m_disk(cacheDirectory, kDefaultMaxCacheSize) {
    m_memory.setMaxCost(kMemoryCacheKb);
}

ImageLoader::~ImageLoader() = default;

bool ImageLoader::isLoadable(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

QImage ImageLoader::cachedImage(const QUrl& url) const {
    const QImage* image = m_memory.object(url);
    return image ? *image : QImage();
}

void ImageLoader::loadLatest(const QUrl& url, const QObject* view, quint64& serial,
                             Completion done) {
    // Counted before loadImage, which may call back at once. If load 2 starts while load 1 runs,
    // the answer to load 1 finds the counter at 2 and is dropped.
    const quint64 mine = ++serial;
    // The counter is the view's member; the view being the context, it outlives the call.
    quint64* counter = &serial;
    loadImage(url, view, [counter, mine, done = std::move(done)](const QImage& image) {
        if (*counter == mine) {
            done(image);
        }
    });
}

void ImageLoader::loadImage(const QUrl& url, const QObject* context, Completion done) {
    if (!isLoadable(url)) {
        if (done) {
            done(QImage());
        }
        return;
    }
    if (const QImage* image = m_memory.object(url)) {
        m_disk.touch(url, false);
        if (done) {
            done(*image);
        }
        return;
    }
    // Read before the next line, whose operator[] creates the entry. A later caller just joins the
    // list and the running work serves it.
    const bool running = m_pending.contains(url);
    // The flag tells a context that was destroyed from one never given; the guarded pointer is
    // null in both cases.
    m_pending[url].append(Waiter{context, context != nullptr, std::move(done)});
    if (running) {
        return;
    }
    if (m_disk.contains(url)) {
        readFromDisk(url);
    } else {
        download(url);
    }
}

void ImageLoader::readFromDisk(const QUrl& url) {
    m_disk.touch(url);
    const QString path = m_disk.pathFor(url);
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, url] {
        watcher->deleteLater();
        const QImage image = watcher->result();
        if (image.isNull()) {
            // Unreadable or removed meanwhile: fetch it again.
            m_disk.remove(url);
            // The waiters are still in m_pending, so the finish after this download serves them.
            download(url);
            return;
        }
        finish(url, image);
    });
    // Set after the connect, so that finished cannot be missed.
    watcher->setFuture(QtConcurrent::run([path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? decode(file.readAll()) : QImage();
    }));
}

void ImageLoader::download(const QUrl& url) {
    QNetworkRequest request(url);
    QNetworkReply* reply = Network::manager()->get(request);
    const quint64 generation = m_generation;
    auto* idle = new Timer(reply);
    idle->setSingleShot(true);
    // An abort ends in the finished handler as an error, so the waiters get a null image.
    connect(idle, &Timer::timeout, reply, &QNetworkReply::abort);
    idle->start(kIdleTimeoutMs);
    connect(reply, &QNetworkReply::downloadProgress, this,
            [reply, idle](qint64 received, qint64 total) {
                // total is the announced size and stops a large file early; it is -1 when unknown,
                // and then received alone enforces the limit.
                if (received > kMaxDownloadSize || total > kMaxDownloadSize) {
                    reply->abort();
                    return;
                }
                // Restarted at each progress, so it limits silence, not the whole time: a slow
                // download with data every 9 seconds goes on.
                idle->start(kIdleTimeoutMs);
            });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, generation] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A missing status reads as 0 and fails. The reply's address is checked again because
        // redirects may have changed it.
        if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300 ||
            !isLoadable(reply->url())) {
            finish(url, QImage());
            return;
        }
        decodeDownload(url, reply->readAll(), generation);
    });
}

void ImageLoader::decodeDownload(const QUrl& url, const QByteArray& data, quint64 generation) {
    const QString path = m_disk.pathFor(url);
    const QString dir = m_disk.directory();
    auto* watcher = new QFutureWatcher<Decoded>(this);
    connect(watcher, &QFutureWatcher<Decoded>::finished, this,
            [this, watcher, url, generation, path] {
                watcher->deleteLater();
                const Decoded decoded = watcher->result();
                if (decoded.stored) {
                    // A clearCache since the download began makes the generations differ. The file
                    // is then dropped, but the waiters below still get their image.
                    if (generation == m_generation) {
                        m_disk.added(url);
                    } else {
                        QFile::remove(path);  // written after the cache was cleared
                    }
                }
                finish(url, decoded.image);
            });
    watcher->setFuture(QtConcurrent::run([data, path, dir] {
        Decoded result;
        result.image = decode(data);
        if (!result.image.isNull()) {
            QDir().mkpath(dir);
            // QSaveFile writes to a temporary file and renames it on commit, so a half-written
            // image never appears at path. A short write skips the commit and leaves nothing
            // there.
            QSaveFile file(path);
            result.stored =
                file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
        }
        return result;
    }));
}

void ImageLoader::finish(const QUrl& url, const QImage& image) {
    if (!image.isNull()) {
        // At least 1, since an image under 1024 bytes would otherwise cost nothing and escape the
        // limit. The cache owns the copy.
        m_memory.insert(url, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    }
    // Taken out before the callbacks run, so a callback that asks for the same address again does
    // not append to the list being walked.
    const QList<Waiter> waiters = m_pending.take(url);
    for (const Waiter& waiter : waiters) {
        if (waiter.guarded && !waiter.context) {
            continue;
        }
        if (waiter.done) {
            waiter.done(image);
        }
    }
}

qint64 ImageLoader::cacheSize() {
    return m_disk.size();
}

void ImageLoader::clearCache() {
    // Pending requests are kept: their waiters are still called when the work ends.
    ++m_generation;
    m_memory.clear();
    m_disk.clear();
}

void ImageLoader::clearMemoryCache() {
    m_memory.clear();
}

void ImageLoader::setMaxCacheSize(qint64 bytes) {
    m_disk.setMaxSize(bytes);
}

}  // namespace platform
