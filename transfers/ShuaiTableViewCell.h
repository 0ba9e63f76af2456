#pragma once

#include <QJsonObject>
#include <QString>

#include "platform/TableViewCell.h"

class QLabel;

namespace platform {
class AttributedLabel;
class PlainLabel;
class RemoteImageView;
}  // namespace platform

namespace transfers {

// One transfer in a list (the market, my lists, saved transfers): the publisher's round
// avatar, the business type, the time, the amount in 万, house and car icons, the publisher,
// the place and the status in its colour.
class ShuaiTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ShuaiTableViewCell");
    static constexpr int kHeight = 100;

    ShuaiTableViewCell();

    // Fills every view from a list row (a reused cell shows nothing of its last row).
    void setInfo(const QJsonObject& record);
    // My lists also show the customer's occupation.
    void setShowsOccupation(bool shows);

    platform::PlainLabel* statusLabel = nullptr;      // status text in the status colour
    platform::RemoteImageView* avatarView = nullptr;  // round, in a grey ring
    platform::PlainLabel* catLabel = nullptr;
    platform::PlainLabel* timeLabel = nullptr;
    platform::AttributedLabel* moneyLabel = nullptr;
    QLabel* houseIcon = nullptr;
    QLabel* carIcon = nullptr;
    platform::PlainLabel* nameLabel = nullptr;
    platform::PlainLabel* placeLabel = nullptr;
    platform::PlainLabel* occupationLabel = nullptr;  // hidden unless shown
};

}  // namespace transfers
