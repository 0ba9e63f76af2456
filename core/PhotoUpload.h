#pragma once

#include <QImage>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <functional>

namespace core {

// Uploads one photo to "/upload/static" before the form that refers to it is sent: a multipart
// POST with one part "upfile" ("image.jpg", "image/jpeg", JPEG quality 70), the device and user
// headers (no "citycode") and a 10-second time-out.
//
// A reply counts only when its envelope "code" is 0 and its "data" holds the address the caller
// needs; anything else (transfer failure, HTTP error, non-JSON, another code, a missing address)
// is a failure, so a form never goes on with an empty address. Exactly one callback runs, and
// only while receiver is alive; when receiver is destroyed the upload is aborted. Showing
// kFailureText and taking the loading overlay down on failure is the caller's part. The JPEG is
// made off the GUI thread; the answer comes through the event loop, never inside upload().
class PhotoUpload {
public:
    using Success = std::function<void(const QJsonObject& data)>;
    using Failure = std::function<void()>;

    static const QString kPath;  // "/upload/static"
    static const QString kFailureText;  // "上传图片失败，请检查您的网络设置，稍后重试"
    static constexpr int kJpegQuality = 70;

    // The one request. requiredField names the "data" field that must be a non-empty text
    // ("fileurl" or "thumburl"); success receives the whole "data".
    static void upload(const QImage& image, const QString& requiredField, const QObject* receiver,
                       Success onSuccess, Failure onFailure);

    // The avatar screens: the thumbnail's address ("thumburl").
    static void uploadImg(const QImage& image, const QObject* receiver,
                          std::function<void(const QString& thumbUrl)> onSuccess,
                          Failure onFailure);
    // Consultant verification: the file's address ("fileurl").
    static void uploadImgBack(const QImage& image, const QObject* receiver,
                              std::function<void(const QString& fileUrl)> onSuccess,
                              Failure onFailure);
    // The photo forms: {"key": key, "url": "fileurl"} for the form's list of uploaded photos.
    static void uploadImgKey(const QImage& image, const QString& key, const QObject* receiver,
                             std::function<void(const QJsonObject& photo)> onSuccess,
                             Failure onFailure);

    // The JPEG bytes the upload sends; empty for an image that cannot be encoded. Safe on any
    // thread: upload() makes them on a worker.
    static QByteArray jpegData(const QImage& image);

private:
    static void send(const QByteArray& jpeg, const QString& requiredField, const QObject* receiver,
                     std::function<bool()> alive, Success onSuccess, Failure onFailure);
};

}  // namespace core
