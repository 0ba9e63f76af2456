#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// Photos are brought down to the size they are sent at while they are read, so a
// 32-megapixel picture never lives in memory whole: the album, the camera's file and the chat
// all read through here. A box is given upright; a landscape photo fits it turned.
class PhotoScale {
public:
    // What a form uploads: twice the screen's points (the phone's full-screen image).
    static QSize uploadBox();
    // What the chat sends: at most this long on either side.
    static constexpr int kChatSide = 1280;
    static QSize chatBox() { return QSize(kChatSide, kChatSide); }

    // size brought into box, keeping its shape; never enlarged.
    static QSize fitted(const QSize& size, const QSize& box);
    // The image brought into box; a one-bit or palette image comes back in true colour, so it
    // keeps its colours when it is shrunk, here or later (a thumbnail).
    static QImage fitted(const QImage& image, const QSize& box);

    // The photo at path, turned as its EXIF data says and decoded straight at its fitted size
    // (a JPEG is decoded reduced; nothing larger is allocated). Null when it cannot be read:
    // not an image, over the image allocation limit, or decoded with an error (a file cut
    // short, whose missing part the decoder would make up). Safe on any thread.
    static QImage read(const QString& path, const QSize& box);

    // Reads paths on worker threads; done gets the images in the order of paths (a null image
    // for each that cannot be read), whatever order they finish in, on context's thread and
    // only while context lives.
    using Done = std::function<void(const QList<QImage>& images)>;
    static void readAll(const QStringList& paths, const QSize& box, const QObject* context,
                        Done done);

    // The notice for a photo that cannot be read.
    static QString unreadableText();  // "照片无法读取，请换一张照片。"
};

}  // namespace platform
