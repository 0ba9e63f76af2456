#include "platform/PhotoScale.h"

#include <QFile>
#include <QFutureWatcher>
#include <QImageReader>
#include <QPointer>
#include <QtConcurrent>

#include "platform/Device.h"

namespace platform {

QSize PhotoScale::uploadBox() {
    return Device::screenSize() * 2;
}

QSize PhotoScale::fitted(const QSize& size, const QSize& box) {
    if (size.isEmpty() || box.isEmpty()) {
        return size;
    }
    const QSize turned = size.width() > size.height() ? box.transposed() : box;
    if (size.width() <= turned.width() && size.height() <= turned.height()) {
        return size;
    }
    return size.scaled(turned, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

namespace {

bool isPalette(QImage::Format format) {
    return format == QImage::Format_Mono || format == QImage::Format_MonoLSB ||
           format == QImage::Format_Indexed8;
}

// Qt shrinks a one-bit picture smoothly into noise and a palette one without smoothing: both
// go to true colour first. A large scan is thinned to twice the target beforehand (plain
// picking keeps its colours), so no full-size true-colour copy of it is made.
QImage trueColour(const QImage& image, const QSize& target) {
    QImage picture = image;
    const QSize twice = target * 2;
    if (picture.width() > twice.width() && picture.height() > twice.height()) {
        picture = picture.scaled(twice, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                             : QImage::Format_RGB32);
}

}  // namespace

QImage PhotoScale::fitted(const QImage& image, const QSize& box) {
    const QSize target = fitted(image.size(), box);
    const QImage picture = isPalette(image.format()) ? trueColour(image, target) : image;
    if (picture.isNull() || target == picture.size()) {
        return picture;
    }
    return picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

namespace {

// The photo's file as the decoder reads it, noting whether the decoder asked for more than the
// file holds: a photo cut short (a copy broken off, the first part of a large file). The JPEG
// decoder then fills the missing part with grey and reports no error; a complete photo never
// reads past its end.
class WatchedFile : public QFile {
public:
    using QFile::QFile;
    bool readPastEnd() const { return m_readPastEnd; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 got = QFile::readData(data, maxSize);
        if (maxSize > 0 && got == 0) {
            m_readPastEnd = true;
        }
        return got;
    }

private:
    bool m_readPastEnd = false;
};

}  // namespace

QImage PhotoScale::read(const QString& path, const QSize& box) {
    WatchedFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return {};
    }
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid()) {
        // The scaled size is the stored picture's; the EXIF turn comes after it.
        const bool turned =
            reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        const QSize upright = turned ? stored.transposed() : stored;
        const QSize target = fitted(upright, box);
        // A palette picture is small whole and is shrunk here instead, where its colours stay.
        if (target != upright && !isPalette(reader.imageFormat())) {
            reader.setScaledSize(turned ? target.transposed() : target);
        }
    }
    const QImage image = reader.read();
    if (file.readPastEnd()) {
        return {};  // decoded with an error: part of it would be made up
    }
    // A reader that did not know the size beforehand still hands on no more than the box.
    return fitted(image, box);
}

void PhotoScale::readAll(const QStringList& paths, const QSize& box, const QObject* context,
                         Done done) {
    auto* watcher = new QFutureWatcher<QImage>();
    QPointer<const QObject> guard(context);
    QObject::connect(watcher, &QFutureWatcher<QImage>::finished, watcher,
                     [watcher, guard, done = std::move(done)] {
                         watcher->deleteLater();
                         if (guard && done) {
                             // mapped() keeps the results in the order of the paths.
                             done(watcher->future().results());
                         }
                     });
    if (context) {
        // A receiver that goes first takes the delivery with it; the decoding stops early.
        QObject::connect(context, &QObject::destroyed, watcher,
                         [watcher] { watcher->future().cancel(); });
    }
    watcher->setFuture(
        QtConcurrent::mapped(paths, std::function<QImage(const QString&)>(
                                        [box](const QString& path) { return read(path, box); })));
}

QString PhotoScale::unreadableText() {
    return QStringLiteral("照片无法读取，请换一张照片。");
}

}  // namespace platform
