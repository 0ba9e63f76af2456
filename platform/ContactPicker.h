#pragma once

#include <functional>
#include <optional>
#include "platform/SystemSheet.h"

#include "platform/Contacts.h"

namespace platform {

// The contact picker stand-in: the address book's contacts as rows and "取消". Gives back the
// picked contact, or nothing on cancel.
class ContactPicker : public SystemSheet {
    Q_OBJECT
public:
    using Done = std::function<void(const std::optional<Contact>&)>;
    explicit ContactPicker(QWidget* parent = nullptr);
    // Covers the key window.
    void present(Done done);
    void pick(int row);
    void cancel();
    QList<Contact> contacts() const { return m_contacts; }

private:
    void finish(const std::optional<Contact>& contact);
    QList<Contact> m_contacts;
    Done m_done;
};

}  // namespace platform
