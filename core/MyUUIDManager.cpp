#include "core/MyUUIDManager.h"

#include <QLoggingCategory>
#include <QUuid>

#include "core/MyKeyChainManager.h"

Q_LOGGING_CATEGORY(lcUuid, "broker.uuid")

namespace core {

const QString MyUUIDManager::kItemName = QStringLiteral("com.rbk.uuid");

namespace {

// The identifier this run uses when the keychain could not give or keep one. Once set it is
// returned on every later call, so the "deviceid" header and the push kit agree within a run.
QString& runIdentifier() {
    static QString identifier;
    return identifier;
}

QString newIdentifier() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

}  // namespace

QString MyUUIDManager::getUUID() {
    if (!runIdentifier().isEmpty()) {
        return runIdentifier();
    }
    const MyKeyChainManager::Loaded stored = MyKeyChainManager::loadItem(kItemName);
    if (stored.status == MyKeyChainManager::LoadStatus::Found &&
        stored.value.metaType().id() == QMetaType::QString && !stored.value.toString().isEmpty()) {
        return stored.value.toString();
    }
    const QString fresh = newIdentifier();
    if (stored.status == MyKeyChainManager::LoadStatus::Unavailable) {
        // The store did not answer: the item may well exist, so it must not be overwritten.
        qCWarning(lcUuid) << "keychain unavailable; using a device identifier for this run only";
        runIdentifier() = fresh;
        return fresh;
    }
    if (!saveUUID(fresh)) {
        // Nowhere to keep it: at least keep it for the rest of this run.
        runIdentifier() = fresh;
    }
    return fresh;
}

bool MyUUIDManager::saveUUID(const QString& uuid) {
    if (uuid.isEmpty()) {
        return false;
    }
    return MyKeyChainManager::save(kItemName, uuid);
}

void MyUUIDManager::deleteUUID() {
    MyKeyChainManager::deleteItem(kItemName);
    runIdentifier().clear();
}

void MyUUIDManager::resetForTesting() {
    runIdentifier().clear();
}

}  // namespace core
