#pragma once

#include <QColor>
#include <QJsonObject>
#include <QString>

#include "platform/TableViewCell.h"
#include "ui/Theme.h"

class QLabel;

namespace platform {
class AttributedLabel;
class PlainLabel;
}  // namespace platform

namespace wallet {

// A coupon drawn as a ticket: the outline on the left holds the title, the identifier line and
// the validity; the coloured stub on the right (its rightmost 104 points) the amount in whole
// yuan and the status. Used and expired coupons are grey.
class CouponTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CouponTableViewCell");
    static constexpr int kHeight = 118;
    static constexpr int kStubWidth = 104;
    static constexpr quint32 kColour1 = ui::theme::kCouponRed;    // "typeid" "2"
    static constexpr quint32 kColour2 = ui::theme::kCouponBrown;  // "typeid" "3"
    static constexpr quint32 kColour3 = ui::theme::kMutedGrey;    // used or expired
    static constexpr quint32 kLineColour = ui::theme::kTitleText;

    CouponTableViewCell();

    // Fills every view from a coupon (a reused cell keeps nothing of its last coupon).
    void setInfo(const QJsonObject& coupon);
    // The stub image the row shows ("q1", "q2", "q3"; empty for none).
    QString stubImage() const { return m_stubImage; }
    // Whole yuan of an amount in fen ("20" for 2000).
    static QString wholeYuan(const QJsonValue& fen);

    QLabel* piaoStatu = nullptr;
    QLabel* up = nullptr;
    QLabel* down = nullptr;
    QLabel* left = nullptr;
    platform::PlainLabel* title = nullptr;
    platform::PlainLabel* type = nullptr;
    platform::PlainLabel* time = nullptr;
    platform::AttributedLabel* jine = nullptr;
    platform::PlainLabel* statu = nullptr;

private:
    QString m_stubImage;
};

}  // namespace wallet
