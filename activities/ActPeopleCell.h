#pragma once

#include <QJsonObject>
#include <QString>

#include "platform/TableViewCell.h"

class QLabel;

namespace platform {
class PlainLabel;
class RoundImageView;
}  // namespace platform

namespace activities {

class PersonRow;

// The participants list's row: a PersonRow (the organiser's badge on row 0 only); the whole
// row is the tap target.
class ActPeopleCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ActPeopleCell");

    explicit ActPeopleCell(QWidget* parent = nullptr);

    // Fills every view of the row (a reused row keeps nothing of its last participant).
    void setPerson(const QJsonObject& person, bool organiser);

    // The row's parts.
    platform::RoundImageView* avatarImage = nullptr;
    platform::PlainLabel* nameLabel = nullptr;
    QLabel* messageButton = nullptr;
    platform::PlainLabel* flag = nullptr;

private:
    PersonRow* m_row = nullptr;
};

}  // namespace activities
