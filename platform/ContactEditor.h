#pragma once

#include <functional>
#include <optional>
#include "platform/SystemSheet.h"

#include "platform/Contacts.h"

class QLabel;

namespace platform {

// The new-contact editor stand-in: shows a contact's name and numbers with "保存" / "取消". Saving
// writes it to the address book; the completion gets the saved contact, or nothing when the
// person cancelled or the save failed.
class ContactEditor : public SystemSheet {
    Q_OBJECT
public:
    using Done = std::function<void(const std::optional<Contact>&)>;
    explicit ContactEditor(const Contact& contact, QWidget* parent = nullptr);
    void present(Done done);
    void saveContact();
    void cancel();
    const Contact& contact() const { return m_contact; }

private:
    void finish(const std::optional<Contact>& contact);
    Contact m_contact;
    Done m_done;
};

}  // namespace platform
