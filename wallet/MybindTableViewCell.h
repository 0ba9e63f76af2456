#pragma once

#include "platform/TableViewCell.h"

class QLabel;
class QPushButton;

namespace wallet {

// A bound card in the bank-card list: the bank, and the number in groups of four from the right.
class MybindTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr int kHeight = 120;
    static inline const QString kIdentifier = QStringLiteral("MybindTableViewCell");

    MybindTableViewCell();
    void setCard(const QString& bankName, const QString& bankAccount);

private:
    QLabel* bankName;
    QLabel* bankNum;
};

// The last row of the bank-card list: the button that adds a card.
class MyAddbindTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr int kHeight = 66;
    static inline const QString kIdentifier = QStringLiteral("MyAddbindTableViewCell");

    MyAddbindTableViewCell();
    QPushButton* addBtn() const { return m_addBtn; }

private:
    QPushButton* m_addBtn;
};

}  // namespace wallet
