#pragma once

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>

#include "platform/TableViewCell.h"

class QLabel;
class QPushButton;

namespace platform {
class AttributedLabel;
class PlainLabel;
class RemoteImageView;
}  // namespace platform

namespace ui {
class LogoPlaceholder;
}

namespace products {

// One loan product in a list: logo (over the initial-letter placeholder until it loads), name,
// applications and views, the rate on its round badge, the institution, the commission mode and
// up to four tag badges. The product lists and the product choice fill it the same way.
class ProductTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ProductTableViewCell");
    static constexpr int kHeightWithTags = 153;
    static constexpr int kHeightWithoutTags = 118;
    static constexpr int kMaxBadges = 4;
    static constexpr int kBadgeTop = 114;
    static constexpr int kBadgeHeight = 23;
    static constexpr int kFirstBadgeX = 67;

    ProductTableViewCell();

    // The height of a record's row: taller when it has at least one tag.
    static int heightFor(const QJsonObject& record);
    static bool hasTags(const QJsonObject& record);

    // Fills every view from one product entry of a list reply; the views an earlier record
    // added (badges) go first.
    void setInfo(const QJsonObject& record);
    QList<QPushButton*> badges() const;
    // The product choice's mark at the right edge: the rate's badge and the texts move left to
    // make room for it. Hidden (the lists), everything keeps its place.
    void setChoiceMarkShown(bool shown);

    platform::RemoteImageView* productLogo = nullptr;
    platform::PlainLabel* productName = nullptr;
    platform::AttributedLabel* productPre = nullptr;
    platform::AttributedLabel* productMoney = nullptr;
    platform::AttributedLabel* productCp = nullptr;
    QPushButton* productCpBG = nullptr;
    platform::PlainLabel* productCpName = nullptr;
    QWidget* line = nullptr;
    platform::PlainLabel* productFanshi = nullptr;
    QLabel* selectBtn = nullptr;

    ui::LogoPlaceholder* placeholder() const { return m_placeholder; }

private:
    ui::LogoPlaceholder* m_placeholder = nullptr;
    QList<QPointer<QPushButton>> m_badges;
};

}  // namespace products
