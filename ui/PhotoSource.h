#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/ActionSheetDelegate.h"

class QWidget;

namespace platform {
class ActionSheet;
class PhotoPicker;
}  // namespace platform

namespace ui {

// The photo as a square editing frame leaves it: the centre square.
QImage centreSquare(const QImage& photo);

// Where a screen's photos come from: a sheet with the screen's own texts ("拍照" and
// "从手机相册中选择", or "拍照" and "相册") over "取消", then the camera or the album picker, both
// on the window's overlay. A refused permission shows "提示" / "请在设备的<设置-隐私-相机>中允许
// 访问相机。" (or "...<设置-隐私-照片>中允许访问照片。") / "确定" and opens nothing. A camera photo
// reaches the screen in memory only: it is never written to the album or any other shared
// folder.
class PhotoSource : public QObject, public platform::ActionSheetDelegate {
    Q_OBJECT
public:
    static const QString kCameraTitle;  // "拍照"
    static const QString kAlbumTitle;   // "从手机相册中选择"
    static const QString kCancelTitle;  // "取消"
    static const QString kCameraRefused;  // "请在设备的<设置-隐私-相机>中允许访问相机。"
    static const QString kAlbumRefused;  // "请在设备的<设置-隐私-照片>中允许访问照片。"
    static const QString kCameraFailed;  // "发生未知错误请重试。": the camera gave no picture

    struct Photo {
        QImage image;
        QString asset;  // the album file it was picked from; empty for a camera photo
    };
    enum class Origin { Camera, Album };
    // One camera photo, or the album's photos in the order they were chosen. Nothing is heard
    // when the person cancels.
    using Picked = std::function<void(const QList<Photo>& photos, Origin origin)>;

    // screen presents the sheet, the camera and the album, and owns the source: nothing is
    // heard once it is gone.
    explicit PhotoSource(QWidget* screen, const QString& cameraTitle = kCameraTitle,
                         const QString& albumTitle = kAlbumTitle);
    ~PhotoSource() override;

    QString cameraTitle() const { return m_cameraTitle; }
    QString albumTitle() const { return m_albumTitle; }

    // The album's rule for the next choice: at most maxCount photos (at least 1), the
    // preselected album files among them.
    void setMaxCount(int maxCount);
    int maxCount() const { return m_maxCount; }
    void setPreselected(const QStringList& assets);

    // Shows the sheet (named "photoSheet"); picked hears what comes of it.
    void show(Picked picked);
    // The sheet's two choices, also for screens that offer only one of them.
    void openCamera();
    void openAlbum();
    // The camera alone, without the sheet (slots that take no album photos).
    void takePhoto(Picked picked);
    void clickedButtonAtIndex(platform::ActionSheet* actionSheet, int buttonIndex) override;

    // While on the window, else null.
    platform::ActionSheet* sheet() const;
    platform::PhotoPicker* album() const;  // named "imagePicker"

private:
    void closeAlbum();
    void deliver(const QList<Photo>& photos, Origin origin);

    QPointer<QWidget> m_screen;
    QString m_cameraTitle;
    QString m_albumTitle;
    int m_maxCount = 1;
    QStringList m_preselected;
    Picked m_picked;
    QPointer<platform::ActionSheet> m_sheet;
    QPointer<platform::PhotoPicker> m_album;
};

}  // namespace ui
