/*
 * Wraps a PersonRow in a reusable table cell and exposes the row's views as its own members, which
 * point into the row.
 */
#include "activities/ActPeopleCell.h"

#include "activities/PersonRow.h"
#include "platform/Device.h"
#include "platform/PlainLabel.h"

namespace activities {

ActPeopleCell::ActPeopleCell(QWidget* parent) : platform::TableViewCell(kIdentifier, parent) {
    setObjectName(QStringLiteral("ActPeopleCell"));
    setSelectionStyle(SelectionStyle::None);
    m_row = new PersonRow(contentView());
    m_row->setGeometry(0, 0, platform::Device::screenSize().width(), PersonRow::kHeight);
    // Mouse events pass through to the cell beneath.
    m_row->setAttribute(Qt::WA_TransparentForMouseEvents);
    avatarImage = m_row->avatarImage;
    nameLabel = m_row->nameLabel;
    messageButton = m_row->messageButton;
    flag = m_row->flag;
}

void ActPeopleCell::setPerson(const QJsonObject& person, bool organiser) {
    m_row->setPerson(person, organiser);
    // Read after the row is filled, so a reused cell announces its new participant.
    setAccessibleName(nameLabel->text());
}

}  // namespace activities
