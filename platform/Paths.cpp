#include "platform/Paths.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

namespace {
QString ensure(const QString& path) {
    QDir().mkpath(path);
    return path;
}
}  // namespace

QString Paths::configDir() {
    return ensure(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

QString Paths::dataDir() {
    return ensure(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString Paths::documentsDir() {
    return ensure(dataDir() + QStringLiteral("/Documents"));
}

QString Paths::cacheDir() {
    return ensure(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
}

}  // namespace platform
