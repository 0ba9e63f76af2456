#pragma once

#include <QString>

#include "platform/TableViewCell.h"

class QPushButton;

namespace platform {
class PlainLabel;
}

namespace wallet {

// The wallet home's one row: the balance on the purple band, the bound cards and the coupons
// side by side, the account flow, and the provider account's entry while there is none. It
// shows what the screen sets; it has no behaviour of its own.
class MymoneyTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("MymoneyTableViewCell");
    static constexpr int kHeight = 380;

    MymoneyTableViewCell();

    QWidget* titleBG = nullptr;
    platform::PlainLabel* moneyNum = nullptr;
    platform::PlainLabel* bankNum = nullptr;
    platform::PlainLabel* piaoNum = nullptr;
    QPushButton* bankBtn = nullptr;
    QPushButton* piaoBtn = nullptr;
    QPushButton* liushuiBtn = nullptr;
    QPushButton* huifuBtn = nullptr;
};

}  // namespace wallet
