/*
 * Draws one row of the account flow from that row's JSON. The constructor builds the labels once,
 * at places worked out from the screen's width, and setInfo then rewrites their texts each time
 * the cell is given a row. The sign and colour come from amount, a static method that needs no
 * cell: it looks at the page's title first and at the row's own type only when the title settles
 * nothing.
 */
#include "wallet/TradingTableViewCell.h"

#include "core/JsonText.h"
#include "platform/Device.h"
#include "platform/PlainLabel.h"
#include "ui/Theme.h"
#include "wallet/WalletForm.h"

namespace wallet {

namespace {

platform::PlainLabel* cellLabel(QWidget* parent, const QString& name, qreal size, quint32 colour,
                                const QRect& frame) {
    auto* label = new platform::PlainLabel(parent);
    label->setObjectName(name);
    label->setFont(ui::theme::font(size));
    label->setTextColor(colour);
    label->setGeometry(frame);
    return label;
}

}  // namespace

TradingTableViewCell::Amount TradingTableViewCell::amount(const QString& pageTitle,
                                                          const QJsonObject& row) {
    // The text has no sign yet: "money" 123456 is in fen and reads "1,234.56" here, and the return
    // puts "+" or "-" in front.
    const QString yuan = form::yuanText(row.value(QLatin1String("money")));
    bool out = false;
    if (pageTitle == QStringLiteral("充值") || pageTitle == QStringLiteral("返佣")) {
        out = false;
    } else if (pageTitle == QStringLiteral("提现")) {
        out = true;
    } else {
        // On a page with another title, type "3" gives "-1,234.56" in kExpense; a type outside
        // this list counts as money in.
        static const QStringList outTypes{QStringLiteral("2"), QStringLiteral("3"),
                                          QStringLiteral("7"), QStringLiteral("8")};
        out = outTypes.contains(core::jsonText(row, "typeid"));
    }
    return out ? Amount{QStringLiteral("-") + yuan, kExpense}
               : Amount{QStringLiteral("+") + yuan, kIncome};
}

TradingTableViewCell::TradingTableViewCell() : platform::TableViewCell(kIdentifier) {
    setObjectName(kIdentifier);
    setBackgroundColor(Qt::white);
    const int w = platform::Device::screenSize().width();
    QWidget* content = contentView();
    type = cellLabel(content, QStringLiteral("type"), 15, ui::theme::kText,
                     QRect(15, 12, w / 2 - 15, 22));
    money =
        cellLabel(content, QStringLiteral("money"), 16, kIncome, QRect(w / 2, 12, w / 2 - 15, 22));
    money->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // On a screen 375 wide the remark runs from 15 to 245 and the date from 245 to 360, so the two
    // meet without overlapping.
    remark = cellLabel(content, QStringLiteral("remark"), 12, ui::theme::kSecondaryText,
                       QRect(15, 38, w - 15 - 130, 18));
    time = cellLabel(content, QStringLiteral("time"), 12, ui::theme::kSecondaryText,
                     QRect(w - 130, 38, 115, 18));
    time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* line = ui::theme::filledView(content, QStringLiteral("line"),
                                       ui::theme::hex(ui::theme::kHairline));
    line->setGeometry(15, kHeight - 1, w - 15, 1);
}

void TradingTableViewCell::setInfo(const QString& pageTitle, const QJsonObject& row) {
    type->setText(core::jsonText(row, "typename"));
    remark->setText(core::jsonText(row, "remark"));
    time->setText(core::jsonText(row, "cdate"));
    const Amount shown = amount(pageTitle, row);
    money->setText(shown.text);
    // Set for each row along with the text, or a reused cell would keep the colour of its last
    // amount.
    money->setTextColor(shown.colour);
}

}  // namespace wallet
