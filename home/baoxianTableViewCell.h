#pragma once

#include <QJsonObject>

#include "platform/TableViewCell.h"

class QLabel;

namespace platform {
class AttributedLabel;
class PlainLabel;
class TableView;
}  // namespace platform

namespace home {

// One insurance product: its title, insured ages, term, starting price, three coverage items and
// a round badge with the promotion fee ratio. The texts are fixed: the list is a layout for
// products whose data the service does not send yet.
class baoxianTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("baoxiancell");
    static constexpr int kHeight = 145;

    explicit baoxianTableViewCell(QWidget* parent = nullptr);

    // A row to reuse from the table, or a new one.
    static baoxianTableViewCell* cellWithTableView(platform::TableView* tableView);

    // Keeps the record and sets the fixed texts, each coverage item as wide as its text.
    void setInfoDict(const QJsonObject& infoDict);
    QJsonObject infoDict() const { return m_infoDict; }

    QLabel* headerImage = nullptr;
    platform::PlainLabel* titleLabel = nullptr;
    platform::PlainLabel* baoxianAgeLabel = nullptr;
    platform::PlainLabel* deadlineLabel = nullptr;
    platform::AttributedLabel* moneyLabel = nullptr;
    platform::PlainLabel* buttomItemLabel1 = nullptr;
    platform::PlainLabel* buttomItemLabel2 = nullptr;
    platform::PlainLabel* buttomItemLabel3 = nullptr;
    QWidget* circleBgView = nullptr;
    platform::AttributedLabel* percentLabel = nullptr;

private:
    void setupSubviews();

    QJsonObject m_infoDict;
};

}  // namespace home
