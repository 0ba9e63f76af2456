#include "platform/QRCodeImage.h"

#include <qrencode.h>

#include <QPainter>
#include <memory>

namespace platform {

namespace {

struct QRcodeFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};
using QRcodePtr = std::unique_ptr<QRcode, QRcodeFree>;

QRcodePtr encode(const QString& text) {
    if (text.isEmpty()) {
        return {};
    }
    const QByteArray bytes = text.toUtf8();
    // 8-bit mode over the byte length, so a NUL inside the text cannot cut it short.
    return QRcodePtr(QRcode_encodeData(int(bytes.size()),
                                       reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                                       QR_ECLEVEL_M));
}

}  // namespace

int QRCodeImage::moduleCount(const QString& text) {
    const QRcodePtr code = encode(text);
    return code ? code->width : 0;
}

QImage QRCodeImage::image(const QString& text, int size) {
    const QRcodePtr code = encode(text);
    if (!code || size < code->width) {
        return {};
    }
    const int modules = code->width;
    // The quiet zone shrinks only when the size leaves no room for it at one pixel a module.
    int quiet = kQuietModules;
    while (quiet > 0 && size < modules + 2 * quiet) {
        --quiet;
    }
    const int scale = size / (modules + 2 * quiet);
    const int offset = (size - modules * scale) / 2;
    QImage out(size, size, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // The lowest bit of each byte is the module's colour: 1 is dark.
            if (code->data[y * modules + x] & 1) {
                painter.fillRect(offset + x * scale, offset + y * scale, scale, scale, Qt::black);
            }
        }
    }
    return out;
}

}  // namespace platform
