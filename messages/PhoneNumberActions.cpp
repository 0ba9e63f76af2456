/*
 * Leads from a phone number shown in a chat to a call, a text message or a contact entry.
 * PhoneBack asks which one, and the contact choice asks again whether to make a new contact or
 * extend an existing one; both of those end in openEditor, which reports a saved contact through
 * contactSaved. The number and the peer's name are read from the chat screen at each use, so they
 * follow the screen's present state. Pickers, editors and composers answer later, so their
 * handlers check that their objects are still alive.
 */
#include "messages/PhoneNumberActions.h"

#include <QPointer>

#include "messages/ConversationViewController.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/ContactEditor.h"
#include "platform/ContactPicker.h"
#include "platform/Device.h"
#include "platform/PhoneCall.h"
#include "platform/SmsComposer.h"
#include "platform/UrlOpener.h"

namespace messages {

// The screen is also the parent, so this object is deleted with it and m_screen is used without a
// null check.
PhoneNumberActions::PhoneNumberActions(ConversationViewController* screen)
    : QObject(screen), m_screen(screen) {
    platform::PhoneCall::install();
    platform::SmsComposer::answerSmsUrls();
}

QString PhoneNumberActions::number() const {
    return m_screen->phoneNum.isNull() ? QStringLiteral("") : m_screen->phoneNum;
}

// Leaves out the first two characters and keeps the rest, so "与 Ann " gives "Ann " with its
// closing space. A title of two characters or fewer gives an empty name.
QString PhoneNumberActions::peerName() const {
    // The title is "与 <name> ".
    return m_screen->title().mid(2);
}

bool PhoneNumberActions::usesNewerContacts() {
    return platform::Device::systemVersion().toDouble() > 9;
}

void PhoneNumberActions::PhoneBack() {
    QPointer<PhoneNumberActions> self(this);
    // The handler's index follows the button list: 0 is the cancel button and does nothing, 1
    // calls, 2 writes a text, 3 goes on to the contacts.
    platform::AlertView::showAlert(QStringLiteral("%1\n这是个电话，你可以").arg(number()),
                                   QString(),
                                   {QStringLiteral("取消"), QStringLiteral("打电话"),
                                    QStringLiteral("发短信"), QStringLiteral("添加到通讯录")},
                                   this, [this](int index) {
                                       if (index == 1) {
                                           call();
                                       } else if (index == 2) {
                                           sendText();
                                       } else if (index == 3) {
                                           addToContacts();
                                       }
                                   });
}

void PhoneNumberActions::call() {
    // Only a valid number makes an address; the call prompt answers it. No web view.
    const QUrl url = platform::UrlOpener::telUrl(number());
    if (url.isValid()) {
        platform::UrlOpener::open(url);
    }
}

void PhoneNumberActions::sendText() {
    // Below version 8 the number goes out as an SMS address, and nothing happens when that address
    // is not valid. From 8 on the composer is used, after a check that the device can send texts.
    if (platform::Device::systemVersion().toDouble() < 8) {
        const QUrl url = platform::UrlOpener::smsUrl(number());
        if (url.isValid()) {
            platform::UrlOpener::open(url);
        }
        return;
    }
    if (!platform::SmsComposer::canSendText()) {
        platform::AlertView::showAlert(QStringLiteral("提示"), QStringLiteral("设备没有短信功能!"),
                                       {QStringLiteral("确定")});
        return;
    }
    auto* composer = new platform::SmsComposer;
    composer->setRecipients({number()});
    composer->setBody(QStringLiteral(""));
    // The composer has no parent, so the handler disposes of it. deleteLater is used because the
    // composer may still be running the code that called the handler; the guard covers a composer
    // that was destroyed earlier.
    QPointer<platform::SmsComposer> guard(composer);
    composer->present([guard](platform::SmsComposer::Result) {
        if (guard) {
            guard->hide();
            guard->deleteLater();
        }
    });
}

void PhoneNumberActions::addToContacts() {
    auto* sheet = new platform::ActionSheet(
        number(), nullptr, QStringLiteral("取消"), QString(),
        {QStringLiteral("创建新联系人"), QStringLiteral("添加到现有联系人")});
    // The index counts the two contact choices from 0, unlike in PhoneBack, where 0 is the cancel
    // button. Other values do nothing.
    sheet->setHandler(this, [this](int index) {
        if (index == 0) {
            createNewContact();
        } else if (index == 1) {
            addToExistingContact();
        }
    });
    sheet->showInView(m_screen);
}

void PhoneNumberActions::setValue4Contact(platform::Contact& contact, bool existContect) const {
    if (!existContect) {
        contact.namePrefix = peerName();
    }
    const platform::ContactPhone entry{platform::Contacts::kMobileLabel, number()};
    // A contact with two numbers ends up with three, the new one last. A contact without numbers,
    // new or existing, gets a list of just this one.
    if (existContect && !contact.phoneNumbers.isEmpty()) {
        contact.phoneNumbers.append(entry);
    } else {
        contact.phoneNumbers = {entry};
    }
}

void PhoneNumberActions::createNewContact() {
    platform::Contact contact;
    if (usesNewerContacts()) {
        setValue4Contact(contact, false);
    } else {
        // The older road builds the record itself: name prefix and one mobile number.
        contact.namePrefix = peerName();
        contact.phoneNumbers = {{platform::Contacts::kMobileLabel, number()}};
    }
    openEditor(contact);
}

void PhoneNumberActions::addToExistingContact() {
    auto* picker = new platform::ContactPicker;
    QPointer<PhoneNumberActions> self(this);
    picker->present([self](const std::optional<platform::Contact>& picked) {
        // The picker does not belong to this object, so the chat may have closed before the answer
        // comes. An empty answer means that no contact was picked.
        if (!self || !picked) {
            return;
        }
        // The picked contact is const, so the number is added to a copy; the editor gets that
        // copy.
        platform::Contact contact = *picked;
        // Both roads keep the labels of the numbers the contact had (the older one used to
        // relabel them all as mobile).
        self->setValue4Contact(contact, true);
        self->openEditor(contact);
    });
}

void PhoneNumberActions::openEditor(const platform::Contact& contact) {
    auto* editor = new platform::ContactEditor(contact);
    // Guards the signal below: the editor may answer after the chat, and this object with it, has
    // gone.
    QPointer<PhoneNumberActions> self(this);
    editor->present([self](const std::optional<platform::Contact>& saved) {
        // A failed save changes nothing and reports nothing.
        if (self && saved) {
            Q_EMIT self->contactSaved(*saved);
        }
    });
}

}  // namespace messages
