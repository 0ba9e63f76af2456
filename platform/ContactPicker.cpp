#include "platform/ContactPicker.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/Device.h"
#include "platform/Window.h"

namespace platform {

ContactPicker::ContactPicker(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ContactPicker"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#ContactPicker{background:white;}"));
    m_contacts = Contacts::all();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(this);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("background:#7B1AD9;"));
    bar->setFixedHeight(64);
    auto* barLayout = new QHBoxLayout(bar);
    auto* title = new QLabel(QStringLiteral("通讯录"), bar);
    title->setStyleSheet(QStringLiteral("color:white;font-size:17px;"));
    auto* cancelButton = new QPushButton(QStringLiteral("取消"), bar);
    cancelButton->setObjectName(QStringLiteral("contactPickerCancel"));
    barLayout->addWidget(title);
    barLayout->addStretch();
    barLayout->addWidget(cancelButton);
    layout->addWidget(bar);
    auto* list = new QWidget(this);
    auto* rows = new QVBoxLayout(list);
    for (int i = 0; i < m_contacts.size(); ++i) {
        const Contact& c = m_contacts.at(i);
        const QString name = (c.namePrefix + c.givenName).trimmed();
        auto* row = new QPushButton(name.isEmpty() ? QStringLiteral("无姓名") : name, list);
        row->setObjectName(QStringLiteral("contactRow%1").arg(i));
        connect(row, &QPushButton::clicked, this, [this, i] { pick(i); });
        rows->addWidget(row);
    }
    rows->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(list);
    layout->addWidget(scroll);
    connect(cancelButton, &QPushButton::clicked, this, &ContactPicker::cancel);
}

void ContactPicker::present(Done done) {
    m_done = std::move(done);
    if (Window* window = Window::keyWindow()) {
        window->addOverlay(this, OverlayKind::Sheet);
        setGeometry(QRect(QPoint(0, 0), Device::screenSize()));
        show();
        raise();
    }
}

void ContactPicker::pick(int row) {
    if (row >= 0 && row < m_contacts.size()) {
        finish(m_contacts.at(row));
    }
}

void ContactPicker::cancel() {
    finish(std::nullopt);
}

void ContactPicker::finish(const std::optional<Contact>& contact) {
    auto done = std::move(m_done);
    m_done = {};
    hide();
    deleteLater();
    if (done) {
        done(contact);
    }
}

}  // namespace platform
