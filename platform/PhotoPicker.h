#pragma once

#include <QImage>
#include <QList>
#include <QStringList>
#include <QWidget>

#include "platform/PhotoScale.h"

class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;

namespace platform {

class PhotoAlbumModel;

// The photo picker: the album (a folder stands in for it), a selection limit, a preselection
// and a preview. A page widget the screens present in the window's overlay or push; it emits
// didFinishPicking with the chosen photos decoded, in the order they were chosen, or didCancel.
// Photos are decoded off the GUI thread at the photo box's size (PhotoScale), never whole; one
// that cannot be read is left out and an alert "提示" / PhotoScale::unreadableText() says so.
//
// The album folder is setAlbumDirectory()'s, else the environment's BROKER_ALBUM_DIR, else the
// user's Pictures folder. With the photo-library permission refused the picker reads nothing
// and shows the notice only.
class PhotoPicker : public QWidget {
    Q_OBJECT
public:
    explicit PhotoPicker(int maxImagesCount = 9, QWidget* parent = nullptr);
    ~PhotoPicker() override;

    static QString albumDirectory();
    static void setAlbumDirectory(const QString& folder);  // empty: back to the default

    int maxImagesCount() const { return maxImagesCount_; }
    void setMaxImagesCount(int count);  // at least 1
    // Photos chosen earlier (their paths, as didFinishPicking gave them), selected again.
    void setSelectedAssets(const QStringList& paths);
    QStringList selectedAssets() const;
    int assetCount() const;
    QString assetAt(int row) const;
    PhotoAlbumModel* model() const { return model_; }
    // The box the chosen photos are decoded into (PhotoScale::uploadBox() unless told).
    void setPhotoBox(const QSize& box);
    QSize photoBox() const { return photoBox_; }

    // Rereads the album folder (also done on construction); keeps the selection that is left.
    void reload();

    // What the controls do; public so screens and tests can drive them.
    void toggleSelection(int row);
    void previewSelection();    // the selected photos, first to last
    void previewFrom(int row);  // the whole album from row
    void showPreviewPage(int position);
    void closePreview();
    void done();
    void cancel();

    bool isPreviewing() const;
    int previewRow() const;  // album row shown in the preview; -1 when none

    // Notices (tests read them from noticeLabel too).
    static QString limitText(int max);
    static QString deniedText();
    static QString emptyText();

Q_SIGNALS:
    void didFinishPicking(const QList<QImage>& photos, const QStringList& assets);
    void didCancel();
    void selectionChanged();
    void selectionLimitReached(int max);

private:
    void buildAlbumPage();
    void buildPreviewPage();
    void updateControls();
    void showNotice(const QString& text);

    int maxImagesCount_ = 9;
    bool finishing_ = false;
    QSize photoBox_ = PhotoScale::uploadBox();
    PhotoAlbumModel* model_ = nullptr;
    QList<int> previewRows_;
    int previewPosition_ = -1;

    QStackedWidget* pages_ = nullptr;
    QPushButton* cancelButton = nullptr;
    QLabel* titleLabel = nullptr;
    QPushButton* doneButton = nullptr;
    QListView* albumView = nullptr;
    QLabel* noticeLabel = nullptr;
    QPushButton* previewButton = nullptr;
    QPushButton* previewBackButton = nullptr;
    QLabel* previewIndexLabel = nullptr;
    QPushButton* previewSelectButton = nullptr;
    QLabel* previewImage = nullptr;
    QPushButton* previewPrevButton = nullptr;
    QPushButton* previewNextButton = nullptr;
    QPushButton* previewDoneButton = nullptr;
};

}  // namespace platform
