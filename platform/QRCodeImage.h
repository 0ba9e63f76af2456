#pragma once

#include <QImage>
#include <QString>

namespace platform {

// QR codes drawn in memory (libqrencode): black modules on white with a quiet zone of four
// modules, every module a whole number of pixels so scanners read sharp edges. Nothing touches
// the network or the disk.
class QRCodeImage {
public:
    static constexpr int kQuietModules = 4;

    // The code of text's UTF-8 bytes (error correction M) as a square image of size × size
    // pixels, centred; a null image for empty text, a size below the code's modules, or text
    // too long for a QR code.
    static QImage image(const QString& text, int size);
    // The code's width in modules without the quiet zone (0 when it cannot be made).
    static int moduleCount(const QString& text);
};

}  // namespace platform
