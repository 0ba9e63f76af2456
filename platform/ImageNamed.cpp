#include "platform/ImageNamed.h"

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
    QPixmap pixmap(imagePath(name));
    if (pixmap.isNull()) {
        qCWarning(lcImages) << "no image named" << name;
    }
    return pixmap;
}

}  // namespace platform
