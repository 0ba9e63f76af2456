#pragma once

#include "valuation/evaluationTableViewCell.h"

namespace valuation {

// The row of a valued request: the valuation and the pre-approved credit in 万元 (as the
// service writes them), then "查看订单" when an order was made from it, else "立即预约".
class evaluationEndTableViewCell : public evaluationTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("evaluationEndcell");
    static constexpr int kCardHeight = 165;
    static constexpr int kRowHeight = 175;

    static evaluationEndTableViewCell* cellWithTableView(platform::TableView* tableView);

    explicit evaluationEndTableViewCell(QWidget* parent = nullptr);
    void setModel(const evaluationModel& model) override;

    QLabel* valuationNumberLabel = nullptr;
    QLabel* expectNumberLabel = nullptr;
    QPushButton* checkOrderButton = nullptr;
    QPushButton* connectButton = nullptr;
};

}  // namespace valuation
