#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

#include "platform/AttributedLabel.h"
#include "platform/TableViewCell.h"
#include "ui/Theme.h"

namespace platform {
class PlainLabel;
}

namespace orders {

// One loan order in the order lists: a white card with the product's name and the order's state
// at the top, the amount and term ("1,200 万元  12 月") with the commission beside them, and the
// order's date.
class OrderTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("OrderTableViewCell");
    static constexpr int kHeight = 128;
    static constexpr quint32 kStatusColour =
        ui::theme::kSecondaryText;  // the state on the page "全部"
    static constexpr quint32 kPendingColour = ui::theme::kWarningRed;
    static constexpr quint32 kDoneColour = ui::theme::kStatusGreen;

    OrderTableViewCell();

    // The colour of the state on a page of that title.
    static QColor statusColourFor(const QString& pageTitle);
    // `jine`'s runs for a list entry: "i_money" with separators (no conversion), " 万元  ",
    // "i_deadline", then the unit by "loantype".
    static QList<platform::AttributedLabel::Run> amountRuns(const QJsonObject& record);

    // Fills every view from one entry of "/order2/list"; the state takes the page's colour.
    void setInfo(const QJsonObject& record, const QColor& statusColour);

    QWidget* bg = nullptr;
    platform::AttributedLabel* jine = nullptr;
    platform::PlainLabel* money = nullptr;
    platform::PlainLabel* name = nullptr;
    platform::PlainLabel* status = nullptr;
    platform::PlainLabel* time = nullptr;
    platform::PlainLabel* cp = nullptr;
};

}  // namespace orders
