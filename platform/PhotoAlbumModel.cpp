/*
 * Lists the pictures of a folder for a view and has their thumbnails decoded on worker threads.
 * load() fills the paths; when a view asks data() for a decoration, it gets the cached thumbnail,
 * or a grey placeholder while a decode is started. The end of that decode stores the result and
 * announces the row as changed, so the view asks again. Workers touch no member of the model, so
 * its containers need no lock.
 */
#include "platform/PhotoAlbumModel.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageReader>
#include <QPainter>
#include <QtConcurrent>

namespace platform {

namespace {

// At four bytes a pixel a 150 by 150 thumbnail costs 90,000, so about 745 of them fit.
constexpr int kCacheBytes = 64 * 1024 * 1024;

// QDir matches name filters without regard to case by default, so "*.png" finds "A.PNG" too.
QStringList imageNameFilters() {
    QStringList filters;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        filters << QStringLiteral("*.") + QString::fromLatin1(format);
    }
    return filters;
}

// Runs on a worker thread: a scaled decode, never the full picture.
QImage decodeThumbnail(const QString& path, int side) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // This is the size before any rotation. The target is square, so a quarter turn still covers
    // it. With side 150, a 4000x3000 picture is read at 200x150 and the crop below takes the
    // middle 150, from x = 25.
    const QSize size = reader.size();
    if (size.isValid() && !size.isEmpty()) {
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatioByExpanding));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return image;
    }
    if (image.width() > side || image.height() > side) {
        const int w = qMin(side, image.width());
        const int h = qMin(side, image.height());
        image = image.copy((image.width() - w) / 2, (image.height() - h) / 2, w, h);
    }
    return image;
}

}  // namespace

PhotoAlbumModel::PhotoAlbumModel(QObject* parent) : QAbstractListModel(parent) {
    thumbnails_.setMaxCost(kCacheBytes);
    QPixmap blank(kThumbnailSide, kThumbnailSide);
    blank.fill(QColor(0xE5, 0xE5, 0xE5));
    placeholder_ = blank;
}

PhotoAlbumModel::~PhotoAlbumModel() = default;

void PhotoAlbumModel::load(const QString& folder) {
    beginResetModel();
    // Decodes still running carry the old number and are ignored when they end.
    ++generation_;
    folder_ = folder;
    paths_.clear();
    selection_.clear();
    thumbnails_.clear();
    pending_.clear();
    QFileInfoList files =
        QDir(folder).entryInfoList(imageNameFilters(), QDir::Files | QDir::Readable, QDir::NoSort);
    // Equal times fall back to the name, so the order does not depend on how the folder is listed.
    std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const QDateTime ta = a.lastModified();
        const QDateTime tb = b.lastModified();
        return ta != tb ? ta > tb : a.fileName() < b.fileName();
    });
    for (const QFileInfo& file : files) {
        paths_.append(file.absoluteFilePath());
    }
    endResetModel();
}

void PhotoAlbumModel::clear() {
    beginResetModel();
    ++generation_;
    folder_.clear();
    paths_.clear();
    selection_.clear();
    thumbnails_.clear();
    pending_.clear();
    endResetModel();
}

void PhotoAlbumModel::setSelection(const QStringList& paths) {
    const QStringList before = selection_;
    selection_.clear();
    for (const QString& path : paths) {
        if (paths_.contains(path) && !selection_.contains(path)) {
            selection_.append(path);
        }
    }
    // Old and new paths are both announced: going from A, B, C to B, C, A loses its number and B
    // turns from 2 into 1.
    for (const QString& path : before + selection_) {
        emitRowChanged(rowOf(path));
    }
}

int PhotoAlbumModel::selectionOrder(int row) const {
    return int(selection_.indexOf(pathAt(row))) + 1;
}

int PhotoAlbumModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(paths_.size());
}

QVariant PhotoAlbumModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= paths_.size()) {
        return {};
    }
    const QString& path = paths_.at(index.row());
    const int order = selectionOrder(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return order > 0 ? QString::number(order) : QString();
        case Qt::DecorationRole:
            if (const QPixmap* thumbnail = thumbnails_.object(path)) {
                return *thumbnail;
            }
            requestThumbnail(path);
            return placeholder_;
        case Qt::AccessibleTextRole:
            return order > 0 ? tr("照片 %1，已选第%2张").arg(index.row() + 1).arg(order)
                             : tr("照片 %1").arg(index.row() + 1);
        case Qt::ToolTipRole:
            return QFileInfo(path).fileName();
        case PathRole:
            return path;
        case SelectionOrderRole:
            return order;
        default:
            return {};
    }
}

// Repaints ask again and again; pending_ keeps it to one decode per path at a time.
void PhotoAlbumModel::requestThumbnail(const QString& path) const {
    if (pending_.contains(path)) {
        return;
    }
    pending_.insert(path);
    auto* self = const_cast<PhotoAlbumModel*>(this);
    auto* watcher = new QFutureWatcher<QImage>(self);
    const quint64 generation = generation_;
    // Connected before setFuture(), so a decode that ends at once is not missed.
    connect(watcher, &QFutureWatcher<QImage>::finished, self, [self, watcher, path, generation] {
        watcher->deleteLater();
        // A stale result must leave pending_ alone: the new load may be waiting for the same path.
        if (generation != self->generation_) {
            return;
        }
        self->pending_.remove(path);
        const QImage image = watcher->result();
        // An unreadable file caches the placeholder, or each repaint would start another decode.
        QPixmap* pixmap =
            new QPixmap(image.isNull() ? self->placeholder_ : QPixmap::fromImage(image));
        // The cache owns the pixmap from here on and may delete it to make room.
        self->thumbnails_.insert(path, pixmap,
                                 qMax<qsizetype>(1, pixmap->width() * pixmap->height() * 4));
        const int row = self->rowOf(path);
        self->emitRowChanged(row);
        Q_EMIT self->thumbnailReady(row);
    });
    watcher->setFuture(QtConcurrent::run(decodeThumbnail, path, kThumbnailSide));
}

void PhotoAlbumModel::emitRowChanged(int row) {
    if (row >= 0 && row < paths_.size()) {
        const QModelIndex at = index(row);
        Q_EMIT dataChanged(at, at);
    }
}

}  // namespace platform
