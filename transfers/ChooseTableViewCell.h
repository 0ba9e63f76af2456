#pragma once

#include <QString>

#include "platform/TableViewCell.h"

class QLabel;
class QPushButton;

namespace platform {
class PlainLabel;
class RemoteImageView;
}  // namespace platform

namespace transfers {

// One taker of one's own transfer: the choice mark (choosing only), the round avatar, the
// name, when they took it, their step and the message button.
class ChooseTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("chooseReuse");
    static constexpr int kHeight = 89;

    ChooseTableViewCell();

    QLabel* selectImageView = nullptr;
    QWidget* backView = nullptr;
    platform::RemoteImageView* avatarImageView = nullptr;
    platform::PlainLabel* nameLabel = nullptr;
    platform::PlainLabel* tTime = nullptr;
    platform::PlainLabel* status = nullptr;
    QPushButton* messageButton = nullptr;
};

}  // namespace transfers
