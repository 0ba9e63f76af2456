#pragma once

#include <QAbstractListModel>
#include <QCache>
#include <QPixmap>
#include <QSet>
#include <QSize>
#include <QStringList>

namespace platform {

// The photos of one folder (the album stand-in), newest first, with thumbnails decoded off the
// GUI thread on demand: only rows a view asks for are decoded, and a bounded cache keeps them.
// The row's text is its place in the selection ("1", "2"...), empty when not selected.
class PhotoAlbumModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kThumbnailSide = 150;
    enum Roles { PathRole = Qt::UserRole + 1, SelectionOrderRole };

    explicit PhotoAlbumModel(QObject* parent = nullptr);
    ~PhotoAlbumModel() override;

    // Reads the folder again (only its own files that Qt can decode, by name). Clears the
    // selection.
    void load(const QString& folder);
    void clear();
    QString folder() const { return folder_; }
    QString pathAt(int row) const { return paths_.value(row); }
    int rowOf(const QString& path) const { return paths_.indexOf(path); }

    // The selection, in the order it was made.
    QStringList selection() const { return selection_; }
    void setSelection(const QStringList& paths);
    int selectionOrder(int row) const;  // 1-based; 0 when not selected

    // True once a thumbnail is in the cache (tests wait on it).
    bool hasThumbnail(int row) const { return thumbnails_.contains(pathAt(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

Q_SIGNALS:
    void thumbnailReady(int row);

private:
    void requestThumbnail(const QString& path) const;
    void emitRowChanged(int row);

    QString folder_;
    QStringList paths_;
    QStringList selection_;
    mutable QCache<QString, QPixmap> thumbnails_;
    mutable QSet<QString> pending_;
    QPixmap placeholder_;
    quint64 generation_ = 0;  // results of an earlier load are dropped
};

}  // namespace platform
