/*
 * Draws the row of a valued request: two captioned amounts under a separator and one button below
 * the base row's content. The constructor builds and places everything once, and setModel then
 * changes only texts and visibility, so a reused row needs no new layout. Presses go to the
 * delegate with the data of the record the row holds at that moment.
 */
#include "valuation/evaluationEndTableViewCell.h"

#include <QLabel>
#include <QPushButton>

#include "platform/Device.h"
#include "platform/TableView.h"
#include "ui/Theme.h"
#include "valuation/evaluationCellDelegate.h"

namespace valuation {

evaluationEndTableViewCell* evaluationEndTableViewCell::cellWithTableView(
    platform::TableView* table) {
    // The cast gives null both when no cell is waiting and when the waiting one is of another
    // class; a new cell is made in either case.
    if (auto* cell = qobject_cast<evaluationEndTableViewCell*>(
            table->dequeueReusableCellWithIdentifier(kIdentifier))) {
        return cell;
    }
    return new evaluationEndTableViewCell;
}

evaluationEndTableViewCell::evaluationEndTableViewCell(QWidget* parent)
    : evaluationTableViewCell(kIdentifier, parent) {
    setObjectName(QStringLiteral("evaluationEndTableViewCell"));
    const int w = platform::Device::screenSize().width();
    card->resize(w, kCardHeight);
    // Starts 15 from the left and is 15 narrower than the screen, so it runs to the right edge.
    ui::theme::filledView(card, QStringLiteral("separator"), ui::theme::hex(ui::theme::kBackground))
        ->setGeometry(15, 110, w - 15, 1);
    const QColor grey = ui::theme::hex(ui::theme::kCaption);
    const QColor red = ui::theme::hex(ui::theme::kAlertRed);
    QLabel* valuationCaption =
        label(QStringLiteral("valuationCaption"), 13, grey, Qt::AlignLeft | Qt::AlignVCenter);
    valuationCaption->setText(QStringLiteral("估值"));
    valuationCaption->setGeometry(15, 120, 70, 18);
    // Captions cover x 15 to 85 and the amounts begin at 85. The second line sits at 138, directly
    // under the first, which is 18 high from 120.
    valuationNumberLabel =
        label(QStringLiteral("valuationNumberLabel"), 13, red, Qt::AlignLeft | Qt::AlignVCenter);
    valuationNumberLabel->setGeometry(85, 120, 100, 18);
    QLabel* creditCaption =
        label(QStringLiteral("creditCaption"), 13, grey, Qt::AlignLeft | Qt::AlignVCenter);
    creditCaption->setText(QStringLiteral("预授信值"));
    creditCaption->setGeometry(15, 138, 70, 18);
    expectNumberLabel =
        label(QStringLiteral("expectNumberLabel"), 13, red, Qt::AlignLeft | Qt::AlignVCenter);
    expectNumberLabel->setGeometry(85, 138, 100, 18);
    checkOrderButton = actionButton(QStringLiteral("checkOrderButton"), QStringLiteral("查看订单"));
    // The order id is read at the press, not when the button is made, so a reused row reports its
    // current record.
    connect(checkOrderButton, &QPushButton::clicked, this, [this] {
        if (m_delegate) {
            m_delegate->lookMyOrderInfo(m_model.orderid);
        }
    });
    connectButton = actionButton(QStringLiteral("connectButton"), QStringLiteral("立即预约"));
    connect(connectButton, &QPushButton::clicked, this, [this] {
        if (m_delegate) {
            m_delegate->contactService(m_model);
        }
    });
}

void evaluationEndTableViewCell::setModel(const evaluationModel& model) {
    evaluationTableViewCell::setModel(model);
    valuationNumberLabel->setText(QStringLiteral("%1万元").arg(model.valuation));
    expectNumberLabel->setText(QStringLiteral("%1万元").arg(model.creditvalue));
    // Both buttons are set on every call, so exactly one is meant to show and a row reused for a
    // record without an order loses the order button again.
    const bool ordered = !model.orderid.isEmpty();
    checkOrderButton->setVisible(ordered);
    connectButton->setVisible(!ordered);
}

}  // namespace valuation
