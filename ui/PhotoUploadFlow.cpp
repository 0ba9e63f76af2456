/*
 * Wraps the core uploads with what the screen shows around them. Success goes to the caller's
 * continuation with the loading view left up; failure goes through showFailure(), which alerts and
 * ends the loading. Only uploadImg() begins the loading itself, and only uploadImgKey() can drop
 * results that are no longer wanted.
 */
#include "ui/PhotoUploadFlow.h"

#include "core/PhotoUpload.h"
#include "platform/AlertView.h"
#include "ui/WindowLoading.h"

namespace ui {

void PhotoUploadFlow::showFailure(WindowLoading* loading) {
    platform::AlertView::showAlert(QString::fromUtf8(kAlertTitle), core::PhotoUpload::kFailureText,
                                   {QString::fromUtf8(kAlertButton)});
    // A form without a loading view passes null and still gets the alert.
    if (loading) {
        loading->endLoading();
    }
}

void PhotoUploadFlow::uploadImg(const QImage& image, const QObject* screen, WindowLoading* loading,
                                std::function<void(const QString& thumbUrl)> onSuccess) {
    if (loading) {
        loading->beginLoading();
    }
    // The loading object belongs to the screen: reached only while the screen lives.
    core::PhotoUpload::uploadImg(image, screen, std::move(onSuccess),
                                 [loading] { showFailure(loading); });
}

void PhotoUploadFlow::uploadImgBack(const QImage& image, const QObject* screen,
                                    WindowLoading* loading,
                                    std::function<void(const QString& fileUrl)> onSuccess) {
    core::PhotoUpload::uploadImgBack(image, screen, std::move(onSuccess),
                                     [loading] { showFailure(loading); });
}

void PhotoUploadFlow::uploadImgKey(const QImage& image, const QString& key, const QObject* screen,
                                   WindowLoading* loading,
                                   std::function<void(const QJsonObject& photo)> onSuccess,
                                   std::function<bool()> current, std::function<void()> onFailure) {
    // Without a current function every result is wanted. The function is asked when a result
    // arrives, not when the upload starts.
    const auto wanted = [current] { return !current || current(); };
    core::PhotoUpload::uploadImgKey(
        image, key, screen,
        [wanted, onSuccess = std::move(onSuccess)](const QJsonObject& photo) {
            if (wanted() && onSuccess) {
                onSuccess(photo);
            }
        },
        [wanted, loading, onFailure = std::move(onFailure)] {
            // Asked before the alert: if three uploads fail and the first one's onFailure makes
            // current() false, the other two return here and one alert is shown.
            if (!wanted()) {
                return;
            }
            showFailure(loading);
            if (onFailure) {
                onFailure();
            }
        });
}

}  // namespace ui
