/*
 * Draws one insurance order as a table row. The constructor makes the views and gives them their
 * fixed fonts and texts; setInfoDict then writes the order's values and the colours that depend on
 * its state, and ends in layoutViews. The layout is worked out by hand from the row's width and
 * the text size of the two amounts, so it runs again after new values as well as after a resize.
 */
#include "orders/InsuranceTableViewCell.h"

#include <QLabel>

#include "core/Global.h"
#include "core/JsonText.h"
#include "platform/AttributedLabel.h"
#include "platform/PlainLabel.h"
#include "ui/Theme.h"

namespace orders {

const QString InsuranceTableViewCell::kIdentifier = QStringLiteral("InsuranceCell");

namespace {

constexpr quint32 kPremium = ui::theme::kAccentViolet;  // red 0.4, green 0, blue 0.83
constexpr quint32 kCommission = ui::theme::kMoneyGold;
constexpr quint32 kBadgeGreen = ui::theme::kBadgeGreen;
constexpr quint32 kBadgeGrey = ui::theme::kSecondaryText;
constexpr quint32 kInsured = ui::theme::kInsuredGreen;  // red 0, green 0.57, blue 0.27

platform::PlainLabel* plain(QWidget* parent, const char* name, qreal size, const QColor& colour) {
    auto* l = new platform::PlainLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(ui::theme::font(size));
    l->setTextColor(colour);
    return l;
}

// Replaces the badge's whole style sheet, so the white text and the rounded corners have to be
// repeated with each new background.
void setBadge(QLabel* badge, quint32 colour) {
    badge->setStyleSheet(QStringLiteral("QLabel { color: white; border-radius: 4px;"
                                        " background: %1; }")
                             .arg(ui::theme::hex(colour).name()));
}

}  // namespace

InsuranceTableViewCell::InsuranceTableViewCell(QWidget* parent)
    : TableViewCell(kIdentifier, parent) {
    setObjectName(kIdentifier);
    setSelectionStyle(SelectionStyle::None);
    QWidget* c = contentView();
    orderIdLabel = plain(c, "orderIdLabel", 12, ui::theme::kSystemGrey);
    titleLabel = plain(c, "titleLabel", 16, Qt::black);
    moneyLabel = new platform::AttributedLabel(c);
    moneyLabel->setObjectName(QStringLiteral("moneyLabel"));
    baofeiLabel = plain(c, "baofeiLabel", 14, Qt::black);
    baofeiLabel->setText(QStringLiteral("总保费"));
    shouImageLabel = new QLabel(QStringLiteral("收"), c);
    shouImageLabel->setObjectName(QStringLiteral("shouImageLabel"));
    shouImageLabel->setAlignment(Qt::AlignCenter);
    shouImageLabel->setFont(ui::theme::font(14));
    setBadge(shouImageLabel, kBadgeGreen);
    shouMoneyLabel = new platform::AttributedLabel(c);
    shouMoneyLabel->setObjectName(QStringLiteral("shouMoneyLabel"));
    statusLabel = plain(c, "statusLabel", 16, Qt::black);
    statusLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    timeLabel = plain(c, "timeLabel", 12, ui::theme::kSystemGrey);
    timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lineHorizontalLabel =
        ui::theme::filledView(c, QStringLiteral("lineHorizontalLabel"), ui::theme::kSystemGrey);
    // The line crosses out the commission of a failed order, so it stays hidden until setInfoDict
    // meets that state.
    lineHorizontalLabel->hide();
}

void InsuranceTableViewCell::setInfoDict(const QJsonObject& order) {
    orderIdLabel->setText(QStringLiteral("订单号：%1").arg(core::jsonText(order, "orderid")));
    titleLabel->setText(core::jsonText(order, "product_title"));
    moneyLabel->setRuns(
        {platform::AttributedLabel::run(
             core::Global::countNumAndChangeformat(core::jsonText(order, "money")),
             ui::theme::font(20), kPremium),
         platform::AttributedLabel::run(QStringLiteral("元"), ui::theme::font(14), kPremium)});
    // The commission sits one level down, as "money" inside the "gains" object. Text that is not a
    // number counts as 0 and is shown from "0.00"; a value such as "12.5" is first written as
    // "12.50".
    const double gains =
        core::jsonText(order.value(QStringLiteral("gains")).toObject(), "money").toDouble();
    shouMoneyLabel->setRuns(
        {platform::AttributedLabel::run(
             core::Global::countNumAndChangeformat(QString::asprintf("%.2f", gains)),
             ui::theme::font(17), kCommission),
         platform::AttributedLabel::run(QStringLiteral("元"), ui::theme::font(14), kCommission)});
    const QString state = core::jsonText(order, "statusname");
    statusLabel->setText(state);
    timeLabel->setText(core::jsonText(order, "order_ctime"));
    // Every state sets all three, so a reused row never keeps another's look; an unknown state
    // looks like one in process.
    const bool insured = state == QStringLiteral("已承保");
    const bool failed = state == QStringLiteral("承保失败");
    statusLabel->setTextColor(insured ? ui::theme::hex(kInsured)
                                      : ui::theme::hex(ui::theme::kAlertRed));
    setBadge(shouImageLabel, failed ? kBadgeGrey : kBadgeGreen);
    lineHorizontalLabel->setVisible(failed);
    // The amounts may now be wider or narrower, and the views placed from them have to move even
    // though the row's own size is the same.
    layoutViews();
}

void InsuranceTableViewCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutViews();
}

// Everything below the premium hangs on its height. With a premium 28 high, its top at 70 gives a
// moneyBottom of 98: the caption starts at 79, the badge at 105 and the commission at 104. QRect's
// bottom() is the last row inside the rectangle, hence the + 1.
void InsuranceTableViewCell::layoutViews() {
    const int w = width();
    orderIdLabel->setGeometry(15, 15, w - 135, 20);
    titleLabel->setGeometry(15, 40, w - 30, 24);
    const QSize money = moneyLabel->sizeHint();
    moneyLabel->setGeometry(15, 70, money.width(), money.height());
    const int moneyBottom = moneyLabel->geometry().bottom() + 1;
    baofeiLabel->setGeometry(moneyLabel->geometry().right() + 6, moneyBottom - 19, 100, 20);
    shouImageLabel->setGeometry(15, moneyBottom + 7, 20, 20);
    const QSize gains = shouMoneyLabel->sizeHint();
    shouMoneyLabel->setGeometry(45, moneyBottom + 10 - 4, gains.width(), gains.height());
    const QRect g = shouMoneyLabel->geometry();
    // The line runs 5 beyond the commission on both sides: it starts at 40 against the label's 45
    // and is 10 wider. It lies 10 above the label's lower edge, so a label from 104 to 128 is
    // crossed at 118.
    lineHorizontalLabel->setGeometry(40, g.bottom() + 1 - 10, g.width() + 10, 1);
    // State and time both end 15 from the right edge. In a row 375 wide the state starts at 260,
    // and the order number, which ends at 255, stays clear of it.
    statusLabel->setGeometry(w - 115, 15, 100, 20);
    timeLabel->setGeometry(w - 155, moneyBottom + 7, 140, 20);
}

}  // namespace orders
