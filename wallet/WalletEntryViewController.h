#pragma once

#include <QJsonObject>

#include "platform/ViewController.h"

class QLabel;
class QPushButton;

namespace wallet {

// The wallet's entry until its home page comes: the balance, and the withdrawal, the bank
// cards and the payment password, opened without the home page's gates.
class WalletEntryViewController : public platform::ViewController {
    Q_OBJECT
public:
    explicit WalletEntryViewController(QWidget* parent = nullptr);
    ~WalletEntryViewController() override;

    void setMoneyInfo(const QJsonObject& info);
    QJsonObject moneyInfo() const { return m_moneyInfo; }

    void withdraw();
    void bankCards();
    void payPassword();

protected:
    void viewDidLoad() override;

private:
    QPushButton* entry(const QString& name, const QString& title, int y);

    QLabel* money = nullptr;
    QJsonObject m_moneyInfo;
};

}  // namespace wallet
