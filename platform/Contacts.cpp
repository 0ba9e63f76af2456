/*
 * Keeps the address book as a JSON array in one file, with no copy held in memory. Every all()
 * reads the file again, and save reads the whole list, changes one entry and writes everything
 * back. The only state is the switch that makes saves fail.
 */
#include "platform/Contacts.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUuid>

#include "platform/Paths.h"

namespace platform {

namespace {
bool g_failSaves = false;

QJsonObject contactToJson(const Contact& c) {
    QJsonArray phones;
    for (const ContactPhone& p : c.phoneNumbers) {
        phones.append(
            QJsonObject{{QStringLiteral("label"), p.label}, {QStringLiteral("number"), p.number}});
    }
    return {{QStringLiteral("identifier"), c.identifier},
            {QStringLiteral("namePrefix"), c.namePrefix},
            {QStringLiteral("givenName"), c.givenName},
            {QStringLiteral("phoneNumbers"), phones}};
}

Contact contactFromJson(const QJsonObject& o) {
    Contact c;
    c.identifier = o.value(QStringLiteral("identifier")).toString();
    c.namePrefix = o.value(QStringLiteral("namePrefix")).toString();
    c.givenName = o.value(QStringLiteral("givenName")).toString();
    for (const QJsonValue& v : o.value(QStringLiteral("phoneNumbers")).toArray()) {
        const QJsonObject p = v.toObject();
        c.phoneNumbers.append({p.value(QStringLiteral("label")).toString(),
                               p.value(QStringLiteral("number")).toString()});
    }
    return c;
}
}  // namespace

QString Contacts::filePath() {
    return QDir(Paths::dataDir()).filePath(QStringLiteral("contacts.json"));
}

QList<Contact> Contacts::all() {
    QList<Contact> list;
    QFile file(filePath());
    // A file that is absent, unreadable or above 16 MiB yields an empty list.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 16 * 1024 * 1024) {
        return list;
    }
    // Malformed JSON gives a null document, whose array is empty, so the loop simply does not run.
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    for (const QJsonValue& v : doc.array()) {
        // Entries that are not objects or have no identifier are skipped, since save could not
        // match them later.
        if (v.isObject() &&
            !v.toObject().value(QStringLiteral("identifier")).toString().isEmpty()) {
            list.append(contactFromJson(v.toObject()));
        }
    }
    return list;
}

std::optional<Contact> Contacts::save(const Contact& contact) {
    if (g_failSaves) {
        return std::nullopt;
    }
    QList<Contact> list = all();
    Contact saved = contact;
    bool replaced = false;
    if (!saved.identifier.isEmpty()) {
        for (Contact& c : list) {
            if (c.identifier == saved.identifier) {
                c = saved;
                replaced = true;
            }
        }
    }
    // Also reached when the given identifier is not in the file: the contact is then added under a
    // fresh UUID, not its old identifier.
    if (!replaced) {
        // The cap applies to additions only; with 5000 contacts stored, replacing one still works.
        if (list.size() >= kMaxContacts) {
            return std::nullopt;
        }
        saved.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
        list.append(saved);
    }
    QJsonArray array;
    for (const Contact& c : list) {
        array.append(contactToJson(c));
    }
    // QSaveFile writes to a temporary file and replaces the real one on commit, so a failed write
    // leaves the old contacts in place.
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly)) {
        return std::nullopt;
    }
    // Set before the data is written, so the contents are readable by the owner only from the
    // start.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(array).toJson(QJsonDocument::Compact));
    if (!file.commit()) {
        return std::nullopt;
    }
    // Returns the copy, which carries the new identifier; the caller's contact is left as it was.
    return saved;
}

void Contacts::setFailSaves(bool fail) {
    g_failSaves = fail;
}

void Contacts::reset() {
    g_failSaves = false;
    QFile::remove(filePath());
}

}  // namespace platform
