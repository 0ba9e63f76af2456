/*
 * Stores one value per named keychain item, wrapping it as JSON on the way in and checking that
 * wrapping on the way out. save() writes what archive() builds, loadItem() undoes it and reports
 * why nothing came back, and load() reduces that report to the bare value. No state is kept here
 * between calls, and the log lines carry the item's name but not its value.
 */
#include "core/MyKeyChainManager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>

#include "platform/Keychain.h"

Q_LOGGING_CATEGORY(lcKeyChain, "broker.keychain")

namespace core {

QVariantMap MyKeyChainManager::getKeychainQuery(const QString& service) {
    return QVariantMap{
        {QStringLiteral("class"), QStringLiteral("genericPassword")},
        {QStringLiteral("service"), service},
        {QStringLiteral("account"), service},
        {QStringLiteral("accessible"), QStringLiteral("afterFirstUnlock")},
    };
}

QByteArray MyKeyChainManager::archive(const QVariant& data) {
    return QJsonDocument(QJsonArray{QJsonValue::fromVariant(data)}).toJson(QJsonDocument::Compact);
}

bool MyKeyChainManager::save(const QString& service, const QVariant& data) {
    const bool stored = platform::Keychain::instance().write(service, archive(data));
    if (!stored) {
        qCWarning(lcKeyChain) << "Could not store keychain item" << service;
    }
    return stored;
}

MyKeyChainManager::Loaded MyKeyChainManager::loadItem(const QString& service) {
    const platform::Keychain::Item item = platform::Keychain::instance().read(service);
    switch (item.status) {
        case platform::Keychain::Status::NotFound:
            return {LoadStatus::NotFound, {}};
        case platform::Keychain::Status::Unavailable:
            qCWarning(lcKeyChain) << "Keychain unavailable reading" << service;
            return {LoadStatus::Unavailable, {}};
        case platform::Keychain::Status::Ok:
            break;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(item.data, &error);
    QString reason;
    if (error.error != QJsonParseError::NoError) {
        reason = error.errorString();
    } else if (!document.isArray() || document.array().size() != 1) {
        // archive() writes exactly one element, so other well-formed JSON did not come from it and
        // counts as unreadable.
        reason = QStringLiteral("not an archive");
    }
    if (!reason.isEmpty()) {
        qCWarning(lcKeyChain).noquote()
            << QStringLiteral("Unarchive of %1 failed: %2").arg(service, reason);
        return {LoadStatus::Unreadable, {}};
    }
    // Found vouches only for the wrapping; the value's type is for the caller to check, as
    // MyUUIDManager::getUUID does.
    return {LoadStatus::Found, document.array().at(0).toVariant()};
}

QVariant MyKeyChainManager::load(const QString& service) {
    // All failures look alike here, so code that would replace a missing item needs loadItem() to
    // avoid overwriting one the store merely failed to hand over.
    return loadItem(service).value;
}

void MyKeyChainManager::deleteItem(const QString& service) {
    platform::Keychain::instance().remove(service);
}

}  // namespace core
