#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace core {

// Keeps one archived value per keychain item; the item's service and account are both its
// name. The archive is JSON (the value wrapped in a one-element array, so a bare string
// archives too).
class MyKeyChainManager {
public:
    enum class LoadStatus {
        Found,        // value holds the unarchived object
        NotFound,     // no such item
        Unreadable,   // the item exists but its data does not unarchive
        Unavailable,  // the secret store did not answer; says nothing about the item
    };
    struct Loaded {
        LoadStatus status = LoadStatus::NotFound;
        QVariant value;
    };

    // The item's attributes (class, service, account, accessibility), without its data.
    static QVariantMap getKeychainQuery(const QString& service);

    // The archive of an object, as items hold it.
    static QByteArray archive(const QVariant& data);
    // Replaces the item with the archived object. False when nothing could store it.
    static bool save(const QString& service, const QVariant& data);
    // The unarchived object, or an invalid QVariant when the item is missing, unreadable (logged
    // as "Unarchive of <name> failed: <reason>", never with the data) or the store is away.
    static QVariant load(const QString& service);
    // load() that tells the four cases apart.
    static Loaded loadItem(const QString& service);
    static void deleteItem(const QString& service);
};

}  // namespace core
