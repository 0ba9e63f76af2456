/*
 * Exercises the image loader and its view against a small HTTP server running in the same process,
 * so that a test decides when a reply arrives. An image address goes through a view to the loader,
 * which serves it from memory, from disk or by a request to the server. The tests then compare the
 * server's request counts, the loader's byte count and the files on disk to tell which of these
 * happened. A test that needs a download in progress holds the path, waits until the hit count
 * shows the request has arrived, acts, and then releases the path.
 */
#include <QBuffer>
#include <QDir>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "platform/Clock.h"
#include "platform/ImageLoader.h"
#include "platform/RemoteImageView.h"
#include "support/TestEnvironment.h"

using namespace platform;

namespace {

// A fixed seed gives the same pixels on every run. For side 64 the raw colour data is 64 * 64 * 3
// = 12288 bytes, and noise barely compresses, so images from different seeds have nearly equal
// file sizes. The cache limit tests rely on that.
QByteArray pngOf(int side, quint32 seed) {
    QImage image(side, side, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            image.setPixel(x, y, random.generate());  // noise: the file stays near its raw size
        }
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// At 4 by 4 pixels a placeholder can never compare equal to a 64 by 64 image from the server.
QImage solid(QColor color) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// A minimal HTTP/1.1 server: one request per connection, replies scripted per path, and a
// path can be held until released.
class ImageServer : public QObject {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
    };
    QHash<QString, Reply> replies;
    // Counts complete requests, including held ones and those for unknown paths. Tests read it
    // with value(), which adds no entry, so its size is the number of distinct paths requested.
    QHash<QString, int> hits;
    QSet<QString> held;

    ImageServer() {
        // No port is given, so the system picks a free one; url() reads it back.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
                // The socket deletes itself once closed, which is why m_waiting holds QPointers: a
                // client that gave up leaves a null entry that release() skips.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    void release(const QString& path) {
        // Unheld first, so later requests for the path are answered at once; then the ones already
        // waiting get their reply.
        held.remove(path);
        for (const auto& [socket, p] : std::as_const(m_waiting)) {
            if (socket && p == path) {
                answer(socket, p);
            }
        }
    }

private:
    void read(QTcpSocket* socket) {
        // A request may arrive in several pieces, so bytes are gathered per socket until the blank
        // line that ends the header.
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n")) {
            return;
        }
        // The second word of the request line: "GET /a.png HTTP/1.1" gives "/a.png". It is copied
        // out before the entry is removed, because buffer refers into the hash.
        const QString path = QString::fromLatin1(buffer.split(' ').value(1));
        m_buffers.remove(socket);
        // Counted before the held check, so a test can wait for the hit and know that the request
        // is in while its reply is still pending.
        hits[path] += 1;
        if (held.contains(path)) {
            m_waiting.append({socket, path});
            return;
        }
        answer(socket, path);
    }
    void answer(QTcpSocket* socket, const QString& path) {
        const Reply reply = replies.value(path, Reply{404, QByteArray("not found")});
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) +
                          " X\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: " +
                          QByteArray::number(reply.body.size()) + "\r\n\r\n";
        socket->write(head + reply.body);
        // Closes only after the pending bytes are written, so the body is not cut short.
        socket->disconnectFromHost();
    }
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<std::pair<QPointer<QTcpSocket>, QString>> m_waiting;
};

}  // namespace

// Each test gets its own directory, loader and server from init(), so hit counts and cached files
// start at zero.
class TestImageLoader : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ImageLoader> loader;
    std::unique_ptr<ImageServer> server;
    const QByteArray a = pngOf(64, 1);
    const QByteArray b = pngOf(64, 2);
    const QByteArray c = pngOf(64, 3);

    QString cachePath() const { return dir->filePath(QStringLiteral("images")); }
    // A directory that does not exist yet lists no files and counts as 0.
    int filesOnDisk() const { return int(QDir(cachePath()).entryList(QDir::Files).size()); }

    // Loads url through a view and waits for the result.
    bool load(const QString& path, QImage* out = nullptr) {
        RemoteImageView view;
        view.setImageLoader(loader.get());
        QSignalSpy loaded(&view, &RemoteImageView::imageLoaded);
        view.setImageURL(server->url(path), solid(Qt::gray));
        // A cached image can be reported inside setImageURL(), before any waiting. wait() only
        // notices new signals, so the spy is checked first; otherwise such a load would run into
        // the five seconds and fail.
        if (loaded.isEmpty() && !loaded.wait(5000)) {
            return false;
        }
        if (out) {
            *out = view.image();
        }
        return loaded.first().first().toBool();
    }

private Q_SLOTS:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        loader = std::make_unique<ImageLoader>(cachePath());
        server = std::make_unique<ImageServer>();
        server->replies.insert(QStringLiteral("/a.png"), {200, a});
        server->replies.insert(QStringLiteral("/b.png"), {200, b});
        server->replies.insert(QStringLiteral("/c.png"), {200, c});
        server->replies.insert(QStringLiteral("/bad.png"), {200, QByteArray("<html>no image")});
        // The body is a valid PNG, so only the status 500 can make this load fail; /bad.png is the
        // reverse, status 200 with a body that does not decode.
        server->replies.insert(QStringLiteral("/error.png"), {500, a});
    }
    void cleanup() {
        // Also needed when a test on virtual time returns early from a failed check, or the next
        // test would inherit that clock.
        platform::Clock::useRealTime();
        // The loader goes before the server it talks to and the directory it writes in, which is
        // deleted along with dir.
        loader.reset();
        server.reset();
        dir.reset();
    }

    void servesRepeatsFromCache() {
        QImage image;
        QVERIFY(load(QStringLiteral("/a.png"), &image));
        QCOMPARE(image.size(), QSize(64, 64));
        QCOMPARE(server->hits.value("/a.png"), 1);
        // The size counted is that of the encoded PNG, not of the decoded pixels.
        QCOMPARE(loader->cacheSize(), qint64(a.size()));
        QCOMPARE(filesOnDisk(), 1);

        // From memory: at once, no request.
        RemoteImageView view;
        view.setImageLoader(loader.get());
        view.setImageURL(server->url(QStringLiteral("/a.png")), solid(Qt::gray));
        // No events are processed after setImageURL(), so the image must have been set within the
        // call.
        QVERIFY(!view.isLoading());
        QVERIFY(!view.isShowingPlaceholder());
        QCOMPARE(view.image(), image);

        // From disk, also after a restart.
        loader->clearMemoryCache();
        QVERIFY(load(QStringLiteral("/a.png")));
        // The new loader is constructed before the assignment destroys the old one, so it has to
        // find the files as they were left during use.
        loader = std::make_unique<ImageLoader>(cachePath());
        QCOMPARE(loader->cacheSize(), qint64(a.size()));
        QVERIFY(load(QStringLiteral("/a.png"), &image));
        QCOMPARE(image.size(), QSize(64, 64));
        QCOMPARE(server->hits.value("/a.png"), 1);
    }

    void sameAddressSharesOneDownload() {
        server->held.insert(QStringLiteral("/a.png"));
        RemoteImageView first;
        RemoteImageView second;
        for (RemoteImageView* view : {&first, &second}) {
            view->setImageLoader(loader.get());
            view->setImageURL(server->url(QStringLiteral("/a.png")), solid(Qt::gray));
            QVERIFY(view->isShowingPlaceholder());
        }
        // The path is held, so both views ask while the download is open. The count is compared
        // again at the end, where a second request would show as 2.
        QTRY_COMPARE(server->hits.value("/a.png"), 1);
        server->release(QStringLiteral("/a.png"));
        QTRY_VERIFY(!first.isLoading() && !second.isLoading());
        QVERIFY(!first.isShowingPlaceholder());
        QVERIFY(!second.isShowingPlaceholder());
        QCOMPARE(server->hits.value("/a.png"), 1);
    }

    void boundedCacheDropsLeastRecentlyUsed() {
        // With files of roughly equal size s the limit is 2.5 s: two images fit, a third does not.
        loader->setMaxCacheSize(a.size() + b.size() + c.size() / 2);
        QVERIFY(load(QStringLiteral("/a.png")));
        // Moving the clock between loads keeps the times of use clearly apart.
        Clock::advance(1000);
        QVERIFY(load(QStringLiteral("/b.png")));
        Clock::advance(1000);
        // Reading a again from disk makes b the one used longest ago.
        loader->clearMemoryCache();
        QVERIFY(load(QStringLiteral("/a.png")));
        QCOMPARE(server->hits.value("/a.png"), 1);
        Clock::advance(1000);
        // The total would reach 3 s here, so b, the one used longest ago, has to go.
        QVERIFY(load(QStringLiteral("/c.png")));

        QVERIFY(loader->cacheSize() <= loader->maxCacheSize());
        QCOMPARE(filesOnDisk(), 2);
        loader->clearMemoryCache();
        QVERIFY(load(QStringLiteral("/a.png")));
        QVERIFY(load(QStringLiteral("/c.png")));
        // This check comes last because it changes the cache: fetching b again exceeds the limit
        // and pushes out a, which was read before c. That leaves b and c on disk.
        QVERIFY(load(QStringLiteral("/b.png")));
        QCOMPARE(server->hits.value("/a.png"), 1);
        QCOMPARE(server->hits.value("/c.png"), 1);
        QCOMPARE(server->hits.value("/b.png"), 2);  // evicted, fetched again

        // The order outlives the process: after a restart a lowered limit drops the oldest (a).
        loader = std::make_unique<ImageLoader>(cachePath());
        QCOMPARE(loader->cacheSize(), qint64(b.size() + c.size()));
        // Room for 1.5 s, so one of the two files must go. c was used before b, so b remains.
        loader->setMaxCacheSize(b.size() + c.size() / 2);
        QCOMPARE(filesOnDisk(), 1);
        QCOMPARE(loader->cacheSize(), qint64(b.size()));
        QCOMPARE(loader->maxCacheSize(), qint64(b.size() + c.size() / 2));
    }

    void defaultLimitIsFiftyMegabytes() {
        QCOMPARE(loader->maxCacheSize(), qint64(50) * 1024 * 1024);
        // The shared instance chooses its own directory; this checks that it lies below the test
        // root.
        QCOMPARE(ImageLoader::instance()->cacheDirectory(),
                 QDir(testsupport::tempRoot()).filePath(QStringLiteral("cache")) +
                     QStringLiteral("/LoanBroker/LoanBrokerTest/images"));
    }

    void clearCacheEmptiesBoth() {
        QVERIFY(load(QStringLiteral("/a.png")));
        QVERIFY(load(QStringLiteral("/b.png")));
        QVERIFY(loader->cacheSize() > 0);
        loader->clearCache();
        QCOMPARE(loader->cacheSize(), 0);
        QCOMPARE(filesOnDisk(), 0);
        QVERIFY(loader->cachedImage(server->url(QStringLiteral("/a.png"))).isNull());
        QVERIFY(load(QStringLiteral("/a.png")));
        QCOMPARE(server->hits.value("/a.png"), 2);
    }

    void clearingDuringDownloadStoresNothing() {
        server->held.insert(QStringLiteral("/a.png"));
        RemoteImageView view;
        view.setImageLoader(loader.get());
        view.setImageURL(server->url(QStringLiteral("/a.png")));
        // Ensures that the clearing falls in the middle of the download, not before the request.
        QTRY_COMPARE(server->hits.value("/a.png"), 1);
        loader->clearCache();
        server->release(QStringLiteral("/a.png"));
        QTRY_VERIFY(!view.isLoading());
        QVERIFY(!view.image().isNull());  // the view still gets its image
        QCOMPARE(loader->cacheSize(), 0);
        QCOMPARE(filesOnDisk(), 0);
    }

    void failuresKeepPlaceholder_data() {
        QTest::addColumn<QString>("address");
        // Whether the server should see a request. Rows with false must fail without one.
        QTest::addColumn<bool>("requested");
        QTest::newRow("not an image") << "/bad.png" << true;
        QTest::newRow("server error") << "/error.png" << true;
        QTest::newRow("missing") << "/missing.png" << true;
        QTest::newRow("file") << "file:///etc/hostname" << false;
        QTest::newRow("custom scheme") << "myapp://image/1" << false;
        QTest::newRow("ftp") << "ftp://127.0.0.1/a.png" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("relative") << "a.png" << false;
    }
    void failuresKeepPlaceholder() {
        QFETCH(QString, address);
        QFETCH(bool, requested);
        // Only addresses starting with a slash are put on the test server; the others, including
        // the empty and the relative one, are passed as they stand.
        const QUrl url = address.startsWith('/') ? server->url(address) : QUrl(address);
        const QImage placeholder = solid(Qt::red);
        RemoteImageView view;
        view.setImageLoader(loader.get());
        QSignalSpy loaded(&view, &RemoteImageView::imageLoaded);
        view.setImageURL(url, placeholder);
        // Holds whether the failure is reported within the call or later from the event loop.
        QTRY_COMPARE(loaded.size(), 1);
        QCOMPARE(loaded.first().first().toBool(), false);
        QVERIFY(view.isShowingPlaceholder());
        QCOMPARE(view.image(), placeholder);
        QCOMPARE(loader->cacheSize(), 0);
        QCOMPARE(server->hits.size(), requested ? 1 : 0);
    }

    // A server that takes the request and never answers: the download fails once it has been
    // idle for the time-out, and the connection is let go.
    void silentServerFailsTheDownload() {
        // Switched before the download starts, so that its idle time is measured on the clock the
        // test moves.
        platform::Clock::useVirtualTime();
        server->held.insert(QStringLiteral("/a.png"));
        RemoteImageView view;
        view.setImageLoader(loader.get());
        QSignalSpy loaded(&view, &RemoteImageView::imageLoaded);
        view.setImageURL(server->url(QStringLiteral("/a.png")), solid(Qt::red));
        QTRY_COMPARE(server->hits.value("/a.png"), 1);
        // One second short of the limit; the later 2000 brings the idle time to one second past
        // it. Events are processed in between so that a time-out firing too early would be seen.
        platform::Clock::advance(ImageLoader::kIdleTimeoutMs - 1000);
        QCoreApplication::processEvents();
        QVERIFY(loaded.isEmpty());
        platform::Clock::advance(2000);
        QTRY_COMPARE(loaded.size(), 1);
        platform::Clock::useRealTime();
        QCOMPARE(loaded.first().first().toBool(), false);
        QVERIFY(view.isShowingPlaceholder());
        // The server still holds the request, so the loader must have ended the download by
        // itself.
        QVERIFY(!loader->isLoading(server->url(QStringLiteral("/a.png"))));
    }

    void goneViewIsNotCalled() {
        server->held.insert(QStringLiteral("/a.png"));
        auto view = std::make_unique<RemoteImageView>();
        view->setImageLoader(loader.get());
        bool called = false;
        view->setImageURL(server->url(QStringLiteral("/a.png")), QImage(),
                          [&](bool) { called = true; });
        // Two kinds of receiver wait for the same download: a view with a callback, and a plain
        // object passed directly to the loader. Both are destroyed before the reply is released.
        auto receiver = std::make_unique<QObject>();
        int plain = 0;
        loader->loadImage(server->url(QStringLiteral("/a.png")), receiver.get(),
                          [&](const QImage&) { ++plain; });
        QTRY_COMPARE(server->hits.value("/a.png"), 1);
        view.reset();
        receiver.reset();
        server->release(QStringLiteral("/a.png"));
        // With the view gone, the loader itself is asked when the download has ended; only then do
        // the unchanged counters prove anything.
        QTRY_VERIFY(!loader->isLoading(server->url(QStringLiteral("/a.png"))));
        QVERIFY(!called);
        QCOMPARE(plain, 0);
        QCOMPARE(loader->cacheSize(), qint64(a.size()));  // still cached for later
    }

    void laterAddressWins() {
        server->held.insert(QStringLiteral("/a.png"));
        RemoteImageView view;
        view.setImageLoader(loader.get());
        int earlier = 0;
        view.setImageURL(server->url(QStringLiteral("/a.png")), QImage(), [&](bool) { ++earlier; });
        QTRY_COMPARE(server->hits.value("/a.png"), 1);
        QImage expected;
        // A separate view brings b into the cache, so the next setImageURL() can show it at once
        // while a is still pending.
        QVERIFY(load(QStringLiteral("/b.png"), &expected));
        view.setImageURL(server->url(QStringLiteral("/b.png")));  // a reused row, another image
        QCOMPARE(view.image(), expected);
        server->release(QStringLiteral("/a.png"));
        // Waits until a has fully ended, so a late delivery would already have replaced the image
        // or run the earlier callback.
        QTRY_VERIFY(!loader->isLoading(server->url(QStringLiteral("/a.png"))));
        QCOMPARE(view.image(), expected);
        QCOMPARE(view.imageURL(), server->url(QStringLiteral("/b.png")));
        QCOMPARE(earlier, 0);
    }
};

BROKER_TEST_MAIN(TestImageLoader)
#include "tst_imageloader.moc"
