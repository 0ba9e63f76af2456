/*
 * Shows one contact as plain labels and hands the outcome to a completion. present stores the
 * completion and shows the sheet; saving and cancelling both end in finish, which closes the sheet
 * and reports.
 */
#include "platform/ContactEditor.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Device.h"
#include "platform/Window.h"

namespace platform {

ContactEditor::ContactEditor(const Contact& contact, QWidget* parent)
    : SystemSheet(QStringLiteral("ContactEditor"), parent), m_contact(contact) {
    auto* cancelButton =
        addBarButton(QStringLiteral("取消"), QStringLiteral("contactEditorCancel"));
    addBarStretch();
    auto* saveButton = addBarButton(QStringLiteral("保存"), QStringLiteral("contactEditorSave"));
    QVBoxLayout* layout = content();
    auto* name = new QLabel((contact.namePrefix + contact.givenName).trimmed(), this);
    name->setObjectName(QStringLiteral("contactName"));
    // Keeps markup typed into a name from being rendered as rich text.
    name->setTextFormat(Qt::PlainText);
    name->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(name);
    for (const ContactPhone& phone : contact.phoneNumbers) {
        // Both values go in with one arg call, so a "%2" inside the label is not replaced by the
        // number.
        auto* row = new QLabel(QStringLiteral("%1  %2").arg(phone.label, phone.number), this);
        row->setTextFormat(Qt::PlainText);
        row->setContentsMargins(12, 4, 12, 4);
        layout->addWidget(row);
    }
    layout->addStretch();
    connect(cancelButton, &QPushButton::clicked, this, &ContactEditor::cancel);
    connect(saveButton, &QPushButton::clicked, this, &ContactEditor::saveContact);
}

void ContactEditor::present(Done done) {
    m_done = std::move(done);
    showOverWindow();
}

void ContactEditor::saveContact() {
    finish(Contacts::save(m_contact));
}

void ContactEditor::cancel() {
    finish(std::nullopt);
}

void ContactEditor::finish(const std::optional<Contact>& contact) {
    // Taken out before it runs, so a second finish finds nothing to call.
    auto done = std::move(m_done);
    m_done = {};
    hide();
    // Deferred, because the button whose click led here is still emitting.
    deleteLater();
    if (done) {
        done(contact);
    }
}

}  // namespace platform
