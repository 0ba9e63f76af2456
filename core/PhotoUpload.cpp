/*
 * Encodes an image to JPEG on a worker thread, posts it as a multipart body written out by hand,
 * and turns the reply into one success or failure callback. The three uploadImg variants only name
 * the field they need and reshape the data. They all go through upload(), which waits for the
 * request gate and starts the encoding, and then send(), which builds the body and has refusal()
 * judge the reply. The alive() check made in upload() is carried through both asynchronous steps
 * and asked again after each.
 */
#include "core/PhotoUpload.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QImageWriter>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QPointer>
#include <QUuid>
#include <QtConcurrent>
#include <exception>

#include "core/ApiRequest.h"
#include "core/Envelope.h"
#include "core/GuardedCall.h"
#include "core/RequestGate.h"

Q_LOGGING_CATEGORY(lcUpload, "broker.upload")

namespace core {

const QString PhotoUpload::kPath = QStringLiteral("/upload/static");
const QString PhotoUpload::kFailureText =
    QStringLiteral("上传图片失败，请检查您的网络设置，稍后重试");

namespace {

// Why a reply is not a usable upload, or an empty text when it is.
QString refusal(const ApiReply& reply, const QString& requiredField) {
    // The checks go from the outside in, and each rests on the one before: the document is read as
    // an envelope only when the outcome is Json, and "data" is looked into only after a success
    // code.
    if (reply.outcome != ApiReply::Outcome::Json) {
        return QStringLiteral("transfer failed");
    }
    const Envelope envelope = Envelope::read(reply.document);
    if (!envelope.isObject()) {
        return QStringLiteral("reply is not an object");
    }
    if (!envelope.isSuccess()) {
        return QStringLiteral("refused by the service");
    }
    // toObject() makes an empty object of any other kind of "data", so this one test catches a
    // missing "data", a missing field, a number in its place and an empty text.
    const QJsonValue address = envelope.data().toObject().value(requiredField);
    if (!address.isString() || address.toString().isEmpty()) {
        return QStringLiteral("reply has no %1").arg(requiredField);
    }
    return QString();
}

}  // namespace

QByteArray PhotoUpload::jpegData(const QImage& image) {
    // A null image gives the same empty bytes as a failed write, so send() needs a single test for
    // both.
    if (image.isNull()) {
        return {};
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kJpegQuality);
    // A failed write may leave part of a picture in bytes, so that part is dropped rather than
    // returned.
    if (!writer.write(image)) {
        return {};
    }
    return bytes;
}

void PhotoUpload::upload(const QImage& image, const QString& requiredField, const QObject* receiver,
                         Success onSuccess, Failure onFailure) {
    // While the gate is closed the whole call is put off. The closure copies the image, the field
    // name and both callbacks, and upload() runs again from its top when the gate opens, so
    // nothing is encoded before then.
    if (!RequestGate::isOpen()) {
        // The launch has not restored the session's header fields yet.
        RequestGate::whenOpen(
            receiver, [=] { upload(image, requiredField, receiver, onSuccess, onFailure); });
        return;
    }
    // A null receiver and a destroyed one both leave target null, so bound records which case it
    // was. Without a receiver alive() stays true; with one it turns false on destruction.
    QPointer<const QObject> target(receiver);
    const bool bound = receiver != nullptr;
    auto alive = [target, bound] { return !bound || !target.isNull(); };

    // The JPEG is made off the GUI thread; the request goes once it is ready, if its receiver
    // is still there.
    ApiRequest::beginPreparing();
    // The watcher has no parent and frees itself in its finished handler.
    auto* watcher = new QFutureWatcher<QByteArray>();
    QObject::connect(watcher, &QFutureWatcher<QByteArray>::finished, watcher,
                     [watcher, alive, target, requiredField, onSuccess = std::move(onSuccess),
                      onFailure = std::move(onFailure)]() mutable {
                         // Deletion waits for the event loop, so result() can still be read
                         // further down.
                         watcher->deleteLater();
                         // This comes before the alive() test so that beginPreparing() is matched
                         // even when the receiver has gone.
                         ApiRequest::endPreparing();
                         if (!alive()) {
                             return;
                         }
                         send(watcher->result(), requiredField, target.data(), std::move(alive),
                              std::move(onSuccess), std::move(onFailure));
                     });
    // The future is set after the connection is made, so the finished signal cannot be missed even
    // if the encoding is very quick. The worker gets its own QImage copy, independent of the
    // caller's.
    watcher->setFuture(QtConcurrent::run(&PhotoUpload::jpegData, image));
}

void PhotoUpload::send(const QByteArray& jpeg, const QString& requiredField,
                       const QObject* receiver, std::function<bool()> alive, Success onSuccess,
                       Failure onFailure) {
    // No request has been made yet, so this failure is reported from here and not from the reply
    // handler.
    if (jpeg.isEmpty()) {
        qCWarning(lcUpload) << "image could not be encoded";
        if (onFailure) {
            runGuarded(lcUpload, "upload", onFailure);
        }
        return;
    }

    // One form-data part, written out here so that the upload goes on the request road like any
    // other (a photo upload goes out at most once).
    const QByteArray boundary = "boundary_.oOo._" + QUuid::createUuid().toByteArray(QUuid::Id128);
    QByteArray body;
    // The line break before the closing delimiter belongs to the delimiter and not to the JPEG.
    // The empty line after Content-Type ends the part's headers; without it the picture would be
    // read as header text.
    body += "--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"upfile\"; filename=\"image.jpg\"\r\n";
    body += "Content-Type: image/jpeg\r\n\r\n";
    body += jpeg;
    body += "\r\n--" + boundary + "--\r\n";

    QNetworkRequest request = ApiRequest::request(ApiRequest::url(kPath), /*withCityCode=*/false);
    // The header names the boundary without the leading "--" that the body puts before it; the
    // rest must be identical, or the part cannot be found.
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArray("multipart/form-data; boundary=\"" + boundary + '"'));
    QNetworkReply* reply = ApiRequest::post(kPath, request, body);

    ApiRequest::watch(
        reply, [alive = std::move(alive), requiredField, onSuccess = std::move(onSuccess),
                onFailure = std::move(onFailure)](const ApiReply& result) {
            // The receiver can go away while the request is under way, and then neither callback
            // runs.
            if (!alive()) {
                return;
            }
            const QString why = refusal(result, requiredField);
            if (!why.isEmpty()) {
                qCInfo(lcUpload) << "upload failed:" << why;
                if (onFailure) {
                    runGuarded(lcUpload, "upload", onFailure);
                }
                return;
            }
            // refusal() has passed, so "data" is an object with a non-empty text in requiredField.
            const QJsonObject data = Envelope::read(result.document).data().toObject();
            if (onSuccess) {
                runGuarded(lcUpload, "upload", [&] { onSuccess(data); });
            }
        });
    ApiRequest::cancelWithOwner(reply, receiver);
}

void PhotoUpload::uploadImg(const QImage& image, const QObject* receiver,
                            std::function<void(const QString&)> onSuccess, Failure onFailure) {
    // The field read in the callback is the one named as requiredField, so it is known to be
    // non-empty; change both together.
    upload(
        image, QStringLiteral("thumburl"), receiver,
        [onSuccess = std::move(onSuccess)](const QJsonObject& data) {
            if (onSuccess) {
                onSuccess(data.value(QStringLiteral("thumburl")).toString());
            }
        },
        std::move(onFailure));
}

void PhotoUpload::uploadImgBack(const QImage& image, const QObject* receiver,
                                std::function<void(const QString&)> onSuccess, Failure onFailure) {
    upload(
        image, QStringLiteral("fileurl"), receiver,
        [onSuccess = std::move(onSuccess)](const QJsonObject& data) {
            if (onSuccess) {
                onSuccess(data.value(QStringLiteral("fileurl")).toString());
            }
        },
        std::move(onFailure));
}

void PhotoUpload::uploadImgKey(const QImage& image, const QString& key, const QObject* receiver,
                               std::function<void(const QJsonObject&)> onSuccess,
                               Failure onFailure) {
    // The key is not sent. The closure keeps it during the upload and pairs it with the address,
    // so several photos can finish in any order and still be told apart.
    upload(
        image, QStringLiteral("fileurl"), receiver,
        [key, onSuccess = std::move(onSuccess)](const QJsonObject& data) {
            if (onSuccess) {
                onSuccess(
                    QJsonObject{{QStringLiteral("key"), key},
                                {QStringLiteral("url"), data.value(QStringLiteral("fileurl"))}});
            }
        },
        std::move(onFailure));
}

}  // namespace core
