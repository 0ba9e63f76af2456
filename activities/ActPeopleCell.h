#pragma once

#include <QJsonObject>
#include <QString>

#include "platform/TableViewCell.h"

class QLabel;

namespace platform {
class PlainLabel;
class RemoteImageView;
}  // namespace platform

namespace activities {

// A participant's row: the round avatar with its ring (the "add" picture without one), the
// nickname, the organiser's badge (row 0 only) and the chat icon; the whole row is the tap
// target.
class ActPeopleCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ActPeopleCell");

    explicit ActPeopleCell(QWidget* parent = nullptr);

    // Fills every view of the row (a reused row keeps nothing of its last participant).
    void setPerson(const QJsonObject& person, bool organiser);

    platform::RemoteImageView* avatarImage = nullptr;
    platform::PlainLabel* nameLabel = nullptr;
    QLabel* messageButton = nullptr;
    platform::PlainLabel* flag = nullptr;

private:
    QWidget* m_ring = nullptr;
};

}  // namespace activities
