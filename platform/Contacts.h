#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace platform {

// The device's address book stand-in: contacts in one file of the data folder ("contacts.json",
// 0600, written atomically). The newer and the older contacts interfaces of a phone are both
// served from it.
struct ContactPhone {
    QString label;  // "mobile", "home", "work"...
    QString number;
    friend bool operator==(const ContactPhone&, const ContactPhone&) = default;
};

struct Contact {
    QString identifier;  // empty until saved
    QString namePrefix;
    QString givenName;
    QList<ContactPhone> phoneNumbers;
};

class Contacts {
public:
    static inline const QString kMobileLabel = QStringLiteral("mobile");

    static QString filePath();
    static QList<Contact> all();
    // Adds a new contact (no identifier) or replaces the one with its identifier. False, and the
    // file unchanged, when it cannot be written.
    static std::optional<Contact> save(const Contact& contact);
    // Tests: every save fails while set; removes the file.
    static void setFailSaves(bool fail);
    static void reset();

    static constexpr int kMaxContacts = 5000;
};

}  // namespace platform
