#pragma once

#include <QJsonObject>

#include "platform/TableViewCell.h"
#include "ui/Theme.h"

class QLabel;

namespace platform {
class AttributedLabel;
class PlainLabel;
}  // namespace platform

namespace home {

// One consultant of the declaration ranking: the rank (on a coloured badge with a crown for the
// first three), the name and the number of declarations; the signed-in consultant's own row is
// highlighted.
class RankingTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("RankingTableViewCell");
    static constexpr int kHeight = 50;
    static constexpr quint32 kOwnRow = ui::theme::kRankGold;

    explicit RankingTableViewCell(QWidget* parent = nullptr);

    // Sets every view from the row's index and entry, so a reused row keeps nothing of its
    // earlier entry.
    void setEntry(int row, const QJsonObject& entry);

    // The badge colour of a row (0 for rows without a badge) and its crown's image name.
    static quint32 badgeColor(int row);
    static QString crownImage(int row);

    platform::PlainLabel* rankTxt = nullptr;
    QWidget* rankBGTxt = nullptr;
    QLabel* king = nullptr;
    platform::PlainLabel* nameTxt = nullptr;
    platform::AttributedLabel* moneyTxt = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace home
