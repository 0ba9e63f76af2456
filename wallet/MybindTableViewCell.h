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

// The last row of the bank-card list: adding a card on the provider's page, or by SMS code.
class MyAddbindTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr int kHeight = 66;
    static inline const QString kIdentifier = QStringLiteral("MyAddbindTableViewCell");

    MyAddbindTableViewCell();
    QPushButton* addBtn() const { return m_addBtn; }
    QPushButton* smsBtn() const { return m_smsBtn; }

private:
    QPushButton* m_addBtn;
    QPushButton* m_smsBtn;
};

}  // namespace wallet
