#include "platform/ContactEditor.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Device.h"
#include "platform/Window.h"

namespace platform {

ContactEditor::ContactEditor(const Contact& contact, QWidget* parent)
    : QWidget(parent), m_contact(contact) {
    setObjectName(QStringLiteral("ContactEditor"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#ContactEditor{background:white;}"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(this);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("background:#7B1AD9;"));
    bar->setFixedHeight(64);
    auto* barLayout = new QHBoxLayout(bar);
    auto* cancelButton = new QPushButton(QStringLiteral("取消"), bar);
    cancelButton->setObjectName(QStringLiteral("contactEditorCancel"));
    auto* saveButton = new QPushButton(QStringLiteral("保存"), bar);
    saveButton->setObjectName(QStringLiteral("contactEditorSave"));
    barLayout->addWidget(cancelButton);
    barLayout->addStretch();
    barLayout->addWidget(saveButton);
    layout->addWidget(bar);
    auto* name = new QLabel((contact.namePrefix + contact.givenName).trimmed(), this);
    name->setObjectName(QStringLiteral("contactName"));
    name->setTextFormat(Qt::PlainText);
    name->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(name);
    for (const ContactPhone& phone : contact.phoneNumbers) {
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
    if (Window* window = Window::keyWindow()) {
        window->addOverlay(this, OverlayKind::Sheet);
        setGeometry(QRect(QPoint(0, 0), Device::screenSize()));
        show();
        raise();
    }
}

void ContactEditor::saveContact() {
    finish(Contacts::save(m_contact));
}

void ContactEditor::cancel() {
    finish(std::nullopt);
}

void ContactEditor::finish(const std::optional<Contact>& contact) {
    auto done = std::move(m_done);
    m_done = {};
    hide();
    deleteLater();
    if (done) {
        done(contact);
    }
}

}  // namespace platform
