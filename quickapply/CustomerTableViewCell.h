#pragma once

#include <QJsonObject>
#include <QString>

#include "platform/TableViewCell.h"
#include "ui/Theme.h"

namespace platform {
class PlainLabel;
}

namespace quickapply {

// One customer: a round badge with a grey ring, the name (tag 10) and "共%@个订单" (tag 11).
class CustomerTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;
    static constexpr int kBadgeSize = 40;
    static constexpr quint32 kRingColor = ui::theme::kRingGrey;
    static const QString kIdentifier;  // "CustomerTableViewCell"

    explicit CustomerTableViewCell(QWidget* parent = nullptr);

    void setInfo(const QJsonObject& record);

    platform::PlainLabel* nameLabel = nullptr;
    platform::PlainLabel* countLabel = nullptr;
    QWidget* badge = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace quickapply
