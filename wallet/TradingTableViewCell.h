#pragma once

#include <QColor>
#include <QJsonObject>
#include <QString>

#include "platform/TableViewCell.h"
#include "ui/Theme.h"

namespace platform {
class PlainLabel;
}

namespace wallet {

// One movement of the account flow: its type and remark on the left, the signed amount in its
// colour and the date on the right.
class TradingTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TradingTableViewCell");
    static constexpr int kHeight = 66;
    static constexpr quint32 kIncome = ui::theme::kStatusGreen;
    static constexpr quint32 kExpense = ui::theme::kWarningRed;

    struct Amount {
        QString text;  // "+1,234.56" / "-1,234.56"
        quint32 colour;
    };
    // The amount of row as a page titled pageTitle shows it: the top-up and commission pages
    // count everything in, the withdrawal page everything out, the others go by the row's
    // "typeid" ("2", "3", "7", "8" out).
    static Amount amount(const QString& pageTitle, const QJsonObject& row);

    TradingTableViewCell();

    // Fills every label from a row (a reused cell keeps nothing of its last row).
    void setInfo(const QString& pageTitle, const QJsonObject& row);

    platform::PlainLabel* type = nullptr;
    platform::PlainLabel* remark = nullptr;
    platform::PlainLabel* time = nullptr;
    platform::PlainLabel* money = nullptr;
};

}  // namespace wallet
