/*
 * Draws the row of a failed request, whose height depends on the length of the reason. setModel
 * measures the text, sizes the label and the card, and stores the result in cellHeight, so that
 * value fits the record only after setModel has run. The edit button tells the delegate which form
 * the record needs.
 */
#include "valuation/evaluationFailTableViewCell.h"

#include <QLabel>
#include <QPushButton>
#include <QtMath>

#include "core/Global.h"
#include "platform/Device.h"
#include "platform/TableView.h"
#include "ui/Theme.h"
#include "valuation/evaluationCellDelegate.h"

namespace valuation {

evaluationFailTableViewCell* evaluationFailTableViewCell::cellWithTableView(
    platform::TableView* table) {
    // Null when there is no waiting cell or it is of another class; a new one is made then.
    if (auto* cell = qobject_cast<evaluationFailTableViewCell*>(
            table->dequeueReusableCellWithIdentifier(kIdentifier))) {
        return cell;
    }
    return new evaluationFailTableViewCell;
}

evaluationFailTableViewCell::evaluationFailTableViewCell(QWidget* parent)
    : evaluationTableViewCell(kIdentifier, parent) {
    setObjectName(QStringLiteral("evaluationFailTableViewCell"));
    const int w = platform::Device::screenSize().width();
    numberLabel->resize(w - 30, numberLabel->height());
    card->resize(w, kCardHeight);
    ui::theme::filledView(card, QStringLiteral("separator"), ui::theme::hex(ui::theme::kBackground))
        ->setGeometry(15, 110, w - 15, 1);
    QLabel* caption = label(QStringLiteral("reasonCaption"), 13,
                            ui::theme::hex(ui::theme::kDarkGrey), Qt::AlignLeft | Qt::AlignVCenter);
    caption->setText(QStringLiteral("失败原因"));
    caption->setGeometry(15, 120, 55, 18);
    descriptionLabel = label(QStringLiteral("descriptionLabel"), 13,
                             ui::theme::hex(ui::theme::kCaption), Qt::AlignLeft | Qt::AlignTop);
    descriptionLabel->setWordWrap(true);
    rightButton = actionButton(QStringLiteral("rightButton"), QStringLiteral("编辑评估"));
    connect(rightButton, &QPushButton::clicked, this, [this] {
        if (m_delegate) {
            // A record with at least one photo entry asks for the photo form, one with none for
            // the address form.
            m_delegate->pushToViewController(!m_model.imgs.isEmpty(), m_model.acode);
        }
    });
}

int evaluationFailTableViewCell::reasonHeight(const QString& reason) {
    const int w = platform::Device::screenSize().width();
    // Rounded up, so a fractional height does not cut the last line. On a screen 375 wide the text
    // is measured 205 wide, the same width setModel gives the label.
    return qCeil(core::Global::heightForContent(reason, ui::theme::font(14),
                                                QSizeF(w - 170, kReasonMaxHeight))
                     .height());
}

void evaluationFailTableViewCell::setModel(const evaluationModel& model) {
    evaluationTableViewCell::setModel(model);
    const int w = platform::Device::screenSize().width();
    const int h = reasonHeight(model.faildremarks);
    descriptionLabel->setText(model.faildremarks);
    const int bottom = kReasonTop + h;
    // The card grows once the reason is higher than 45. A height of 60 gives a bottom of 180, a
    // card of 180 and a row of 190; a height of 45 ends exactly at 165 and keeps the row at 175.
    // The grown label also starts 2 higher, at 118.
    if (bottom > kCardHeight) {
        descriptionLabel->setGeometry(75, kReasonTop - 2, w - 170, h);
        card->resize(w, bottom);
        cellHeight = bottom + 10;
    } else {
        descriptionLabel->setGeometry(75, kReasonTop, w - 170, h);
        card->resize(w, kCardHeight);
        cellHeight = kCardHeight + 10;
    }
}

}  // namespace valuation
