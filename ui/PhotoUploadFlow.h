#pragma once

#include <QImage>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <functional>

namespace ui {

class WindowLoading;

// core::PhotoUpload with its screen side: the avatar form starts the loading overlay itself;
// every form, on failure, shows the alert "提示" / "上传图片失败，请检查您的网络设置，稍后重试" /
// "确定" and takes the overlay down, and the continuation does not run. On success the overlay
// stays for the caller's next step (its request, or endLoading()). Callbacks run only while
// screen lives.
class PhotoUploadFlow {
public:
    static constexpr const char* kAlertTitle = "提示";
    static constexpr const char* kAlertButton = "确定";

    // uploadImg: the avatar screens; hands on "thumburl".
    static void uploadImg(const QImage& image, const QObject* screen, WindowLoading* loading,
                          std::function<void(const QString& thumbUrl)> onSuccess);
    // uploadImg:back: consultant verification; hands on "fileurl". The caller started the
    // overlay.
    static void uploadImgBack(const QImage& image, const QObject* screen, WindowLoading* loading,
                              std::function<void(const QString& fileUrl)> onSuccess);
    // uploadImg:key: the photo forms; hands on {"key", "url"}. The caller started the overlay.
    // A form sends its photos together (PhotoSlotUpload): given current, a result that arrives
    // while current() is false (its attempt failed or was given up) runs nothing, so a set of
    // failed uploads shows one alert; onFailure runs after that alert.
    static void uploadImgKey(const QImage& image, const QString& key, const QObject* screen,
                             WindowLoading* loading,
                             std::function<void(const QJsonObject& photo)> onSuccess,
                             std::function<bool()> current = {},
                             std::function<void()> onFailure = {});

    // What every form does when its upload fails.
    static void showFailure(WindowLoading* loading);
};

}  // namespace ui
