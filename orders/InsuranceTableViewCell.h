#pragma once

#include <QJsonObject>

#include "platform/TableViewCell.h"

class QLabel;

namespace platform {
class AttributedLabel;
class PlainLabel;
}  // namespace platform

namespace orders {

// One insurance order: number, product, premium with "总保费", the commission beside its "收"
// badge, state and time. setInfoDict fills and styles every view, so a reused row keeps nothing
// of the row it showed before.
class InsuranceTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr int kHeight = 130;
    static const QString kIdentifier;  // "InsuranceCell"

    explicit InsuranceTableViewCell(QWidget* parent = nullptr);
    void setInfoDict(const QJsonObject& order);

    platform::PlainLabel* orderIdLabel = nullptr;
    platform::PlainLabel* titleLabel = nullptr;
    platform::AttributedLabel* moneyLabel = nullptr;
    platform::PlainLabel* baofeiLabel = nullptr;
    QLabel* shouImageLabel = nullptr;
    platform::AttributedLabel* shouMoneyLabel = nullptr;
    platform::PlainLabel* statusLabel = nullptr;
    platform::PlainLabel* timeLabel = nullptr;
    QWidget* lineHorizontalLabel = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutViews();
};

}  // namespace orders
