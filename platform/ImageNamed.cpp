#include "platform/ImageNamed.h"

#include <QImageReader>
#include <QLoggingCategory>

namespace platform {

namespace {
Q_LOGGING_CATEGORY(lcImages, "broker.platform.images")
}

QString imagePath(const QString& name) {
    const QString file = name.endsWith(QLatin1String(".png")) ? name : name + QLatin1String(".png");
    return QStringLiteral(":/images/") + file;
}

QPixmap imageNamed(const QString& name) {
    // Every named image is a PNG, read by Qt's own PNG reader: letting it detect the format
    // would load every image format plugin to ask it first, at the first image of a run.
    QImageReader reader(imagePath(name), "png");
    reader.setAutoDetectImageFormat(false);
    QPixmap pixmap = QPixmap::fromImage(reader.read());
    if (pixmap.isNull()) {
        qCWarning(lcImages) << "no image named" << name;
    }
    return pixmap;
}

}  // namespace platform
