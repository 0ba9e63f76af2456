#pragma once

#include "valuation/evaluationTableViewCell.h"

namespace valuation {

// The row of a failed request: the reason, measured to fit (the card grows past 165 points when
// the reason needs it, and shrinks back when a reused row gets a short one), and "编辑评估".
class evaluationFailTableViewCell : public evaluationTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("evaluationFailCell");
    static constexpr int kCardHeight = 165;
    static constexpr int kReasonTop = 120;
    static constexpr int kReasonMaxHeight = 200;

    static evaluationFailTableViewCell* cellWithTableView(platform::TableView* tableView);

    explicit evaluationFailTableViewCell(QWidget* parent = nullptr);
    void setModel(const evaluationModel& model) override;

    // The row's height for its reason: 175, or the reason's bottom + 10.
    double cellHeight = 175;
    // The height the reason takes (Global::heightForContent, ui::theme::font(14), W − 170 by 200).
    static int reasonHeight(const QString& reason);

    QLabel* descriptionLabel = nullptr;
    QPushButton* rightButton = nullptr;
    QWidget* contentBGView() const { return card; }
};

}  // namespace valuation
