#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace platform {

namespace {
// The application's own folders hold the user's settings, databases and pictures: the owner
// only may enter them, however they were made (also by an earlier version).
QString ensure(const QString& path) {
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                    QFileDevice::WriteUser | QFileDevice::ExeUser);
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
