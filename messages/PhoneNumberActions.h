#pragma once

#include <QObject>
#include <QString>

#include "platform/Contacts.h"

namespace messages {

class ConversationViewController;

// What the chat offers for a shown number: call it, write a text message to it, or save it in
// the contacts (a new contact, or added to an existing one), through the newer contacts road
// on system versions above 9 and the older one otherwise.
class PhoneNumberActions : public QObject {
    Q_OBJECT
public:
    explicit PhoneNumberActions(ConversationViewController* screen);

    // The choice alert.
    void PhoneBack();
    void call();
    void sendText();
    void addToContacts();
    void createNewContact();
    void addToExistingContact();

    // Puts the number into the contact: a new one gets the peer's name as its prefix and the
    // number alone; an existing one keeps its numbers (and their labels) and gets it last.
    void setValue4Contact(platform::Contact& contact, bool existContect) const;

    QString number() const;
    QString peerName() const;
    static bool usesNewerContacts();

Q_SIGNALS:
    void contactSaved(const platform::Contact& contact);

private:
    void openEditor(const platform::Contact& contact);

    ConversationViewController* m_screen;
};

}  // namespace messages
