/*
 * Lists the address book as buttons in a scroll area and hands the chosen contact to a completion.
 * The constructor reads the contacts once, and each row carries its index into that copy. present
 * stores the completion, then pick or cancel leads to finish, which closes the sheet and reports.
 */
#include "platform/ContactPicker.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/Device.h"
#include "platform/Window.h"

namespace platform {

ContactPicker::ContactPicker(QWidget* parent)
    : SystemSheet(QStringLiteral("ContactPicker"), parent) {
    // This copy stays as it is while the sheet is open, so row indexes remain right even if the
    // file changes.
    m_contacts = Contacts::all();
    addBarTitle(QStringLiteral("通讯录"), Qt::white);
    addBarStretch();
    auto* cancelButton =
        addBarButton(QStringLiteral("取消"), QStringLiteral("contactPickerCancel"));
    auto* list = new QWidget(this);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (int i = 0; i < m_contacts.size(); ++i) {
        const Contact& c = m_contacts.at(i);
        const QString name = (c.namePrefix + c.givenName).trimmed();
        auto* row = new QPushButton(name.isEmpty() ? QStringLiteral("无姓名") : name, list);
        row->setObjectName(QStringLiteral("contactRow%1").arg(i));
        row->setFlat(true);
        row->setStyleSheet(QStringLiteral(
            "QPushButton{border:none;border-bottom:1px solid #E5E5E5;background:white;"
            "text-align:left;padding:12px;font-size:16px;color:black;}"
            "QPushButton:pressed{background:#D9D9D9;}"));
        // i is captured by value; the loop variable is gone by the time a row is clicked.
        connect(row, &QPushButton::clicked, this, [this, i] { pick(i); });
        rows->addWidget(row);
    }
    // Takes up the spare height, so a short list stays at the top instead of spreading out.
    rows->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // as the lists: the wheel scrolls
    list->setObjectName(QStringLiteral("contactList"));
    list->setAttribute(Qt::WA_StyledBackground);
    list->setStyleSheet(QStringLiteral("#contactList{background:white;}"));
    scroll->setWidget(list);
    content()->addWidget(scroll);
    connect(cancelButton, &QPushButton::clicked, this, &ContactPicker::cancel);
}

void ContactPicker::present(Done done) {
    m_done = std::move(done);
    showOverWindow();
}

void ContactPicker::pick(int row) {
    // An index out of range is ignored and the sheet stays open.
    if (row >= 0 && row < m_contacts.size()) {
        finish(m_contacts.at(row));
    }
}

void ContactPicker::cancel() {
    finish(std::nullopt);
}

void ContactPicker::finish(const std::optional<Contact>& contact) {
    // Emptied before the call, so the completion runs at most once for each present.
    auto done = std::move(m_done);
    m_done = {};
    hide();
    deleteLater();
    if (done) {
        done(contact);
    }
}

}  // namespace platform
