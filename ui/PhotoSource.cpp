/*
 * Carries one photo choice from the sheet to the screen's callback. show() stores the callback and
 * puts up the sheet, whose button index leads to openCamera() or openAlbum(); both paths end in
 * deliver(), which calls the stored callback with the photos and their origin. The sheet and the
 * picker are held by guarded pointers, which also tell whether a choice is still on the window.
 */
#include "ui/PhotoSource.h"

#include <QWidget>

#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Permissions.h"
#include "platform/PhotoPicker.h"
#include "platform/Window.h"
#include "ui/Overlays.h"

namespace ui {

QImage centreSquare(const QImage& photo) {
    const int side = qMin(photo.width(), photo.height());
    if (side <= 0) {
        return photo;
    }
    // The longer side loses the same amount at both ends: 400 x 300 gives side 300, copied from x
    // = 50, y = 0.
    return photo.copy((photo.width() - side) / 2, (photo.height() - side) / 2, side, side);
}

const QString PhotoSource::kCameraTitle = QStringLiteral("拍照");
const QString PhotoSource::kAlbumTitle = QStringLiteral("从手机相册中选择");
const QString PhotoSource::kCancelTitle = QStringLiteral("取消");
const QString PhotoSource::kCameraRefused =
    QStringLiteral("请在设备的<设置-隐私-相机>中允许访问相机。");
const QString PhotoSource::kCameraFailed = QStringLiteral("发生未知错误请重试。");
const QString PhotoSource::kAlbumRefused =
    QStringLiteral("请在设备的<设置-隐私-照片>中允许访问照片。");

namespace {

void refusedAlert(const QString& message) {
    platform::AlertView::showAlert(QStringLiteral("提示"), message, {QStringLiteral("确定")});
}

}  // namespace

PhotoSource::PhotoSource(QWidget* screen, const QString& cameraTitle, const QString& albumTitle)
    : QObject(screen), m_screen(screen), m_cameraTitle(cameraTitle), m_albumTitle(albumTitle) {}

PhotoSource::~PhotoSource() {
    if (m_sheet) {
        // The sheet's delegate is this object, already being destroyed, so the link is cut before
        // the sheet is deleted.
        m_sheet->setDelegate(nullptr);
        delete m_sheet.data();
    }
    if (m_album) {
        delete m_album.data();
    }
}

platform::ActionSheet* PhotoSource::sheet() const {
    return m_sheet;
}

platform::PhotoPicker* PhotoSource::album() const {
    return m_album;
}

void PhotoSource::setMaxCount(int maxCount) {
    // 0 or a negative count becomes 1, so the picker is never built with less.
    m_maxCount = qMax(1, maxCount);
}

void PhotoSource::setPreselected(const QStringList& assets) {
    m_preselected = assets;
}

void PhotoSource::show(Picked picked) {
    // Returning before m_picked is assigned leaves the running choice with its own callback.
    if (!m_screen || (m_sheet && m_sheet->isVisible()) || m_album) {
        return;  // one choice at a time
    }
    m_picked = std::move(picked);
    auto* sheet = new platform::ActionSheet(QString(), this, kCancelTitle, QString(),
                                            {m_cameraTitle, m_albumTitle});
    sheet->setObjectName(QStringLiteral("photoSheet"));
    m_sheet = sheet;
    sheet->showInView(m_screen);
}

void PhotoSource::clickedButtonAtIndex(platform::ActionSheet* actionSheet, int buttonIndex) {
    Q_UNUSED(actionSheet);
    // The indexes follow the order of the titles given to the sheet in show(): camera 0, album 1.
    // Other indexes do nothing.
    if (buttonIndex == 0) {
        openCamera();
    } else if (buttonIndex == 1) {
        openAlbum();
    }
}

void PhotoSource::openCamera() {
    if (platform::Permissions::isRefused(platform::Permissions::camera())) {
        refusedAlert(kCameraRefused);
        return;
    }
    if (!m_screen) {
        return;
    }
    // The camera answers through a callback that may outlive this object; the guarded pointer is
    // null by then and the photo is dropped.
    QPointer<PhotoSource> self(this);
    platform::Camera::takePhoto(m_screen, [self](const QImage& photo) {
        if (!self) {
            return;
        }
        // A camera that gives no picture fills nothing.
        if (photo.isNull()) {
            refusedAlert(kCameraFailed);
            return;
        }
        self->deliver({Photo{photo, QString()}}, Origin::Camera);
    });
}

void PhotoSource::takePhoto(Picked picked) {
    if (!m_screen || (m_sheet && m_sheet->isVisible()) || m_album) {
        return;
    }
    m_picked = std::move(picked);
    openCamera();
}

void PhotoSource::openAlbum() {
    if (platform::Permissions::isRefused(platform::Permissions::photoLibrary())) {
        refusedAlert(kAlbumRefused);
        return;
    }
    if (!m_screen || m_album) {
        return;
    }
    // The limit and the preselection are read here, so a later setMaxCount() or setPreselected()
    // counts for the next picker, not for one already open.
    auto* album = new platform::PhotoPicker(m_maxCount);
    album->setObjectName(QStringLiteral("imagePicker"));
    album->setSelectedAssets(m_preselected);
    m_album = album;
    connect(album, &platform::PhotoPicker::didFinishPicking, this,
            [this](const QList<QImage>& images, const QStringList& assets) {
                // The picker goes first, so album() is already null when the screen hears of the
                // photos.
                closeAlbum();
                QList<Photo> photos;
                for (int i = 0; i < images.size(); ++i) {
                    // value() gives an empty string past the end: with three images and two
                    // assets, the third photo has an empty asset instead of an out-of-range read.
                    photos.append(Photo{images.at(i), assets.value(i)});
                }
                deliver(photos, Origin::Album);
            });
    connect(album, &platform::PhotoPicker::didCancel, this, &PhotoSource::closeAlbum);
    windowOf(m_screen)->addOverlay(album, platform::OverlayKind::Sheet);
    album->setGeometry(QRect(QPoint(0, 0), platform::Device::screenSize()));
    album->show();
}

void PhotoSource::closeAlbum() {
    platform::PhotoPicker* album = m_album;
    // Cleared before the picker is taken off, so the source counts as free whenever the widget
    // itself is destroyed.
    m_album.clear();
    takeOffWindow(album);
}

void PhotoSource::deliver(const QList<Photo>& photos, Origin origin) {
    // Calling an empty std::function throws, and openCamera() and openAlbum() can be called before
    // any callback was stored. An empty list is not reported, so a callback can rely on at least
    // one photo.
    if (m_picked && !photos.isEmpty()) {
        m_picked(photos, origin);
    }
}

}  // namespace ui
