#pragma once

#include <QHash>
#include <QJsonArray>

#include "sandbox/lib/DemoModule.h"

namespace sandbox {

// The wallet side of the demo service: the wallet home's figures of the signed-in user, from
// the balance the accounts keep ("money" of the user's record), and the payment password, kept
// per user as the MD5 the application sends (the service never sees the digits), the bound
// cards (two demo cards per user, one without a branch) and the withdrawals. The wallet's
// replies give amounts in fen; the accounts keep the balance in yuan ("money").
class DemoWallet : public DemoModule {
public:
    QString name() const override { return QStringLiteral("wallet"); }
    QStringList paths() const override;
    Response handle(const RecordedRequest& request) override;
    void attach(DemoService& service) override { service_ = &service; }

    // The stored MD5 of a user's payment password; empty when none is set.
    QString payPasswordHash(const QString& userId) const { return payPasswords_.value(userId); }
    // Sets it (tests; the accounts' "paypassword" becomes "1").
    void setPayPasswordHash(const QString& userId, const QString& md5);
    // The user's bound cards ("id", "bankname", "jbankaccount", "bankaccount", "icon",
    // "bankaddress"), the demo ones until changed.
    QJsonArray cards(const QString& userId);
    void setCards(const QString& userId, const QJsonArray& cards) { cards_.insert(userId, cards); }
    // The provider's binding page ("/chinapnr/bind" names it, on the service's own origin): its
    // button adds a demo card to the user's list and hands the application the result text.
    static inline const QString kProviderPage = QStringLiteral("/demo/chinapnr/bindcard");
    // The banks "/wallet/support" lists: "name" and "key" (the "paykey" "/sms/bind" takes).
    static QJsonArray supportedBanks();
    // The withdrawals applied for, newest last ("money" in fen, "bid", "bankaddress").
    QJsonArray withdrawals(const QString& userId) const { return withdrawals_.value(userId); }

private:
    Response myWallet(const RecordedRequest& request);
    Response update(const QString& userId, const RecordedRequest& request);
    Response checkPassword(const QString& userId, const RecordedRequest& request);
    Response sendPasswordCode(const QString& userId);
    Response resetPassword(const QString& userId, const RecordedRequest& request);
    Response myBind(const QString& userId);
    Response withdraw(const QString& userId, const RecordedRequest& request);
    Response unbind(const QString& userId, const RecordedRequest& request);
    Response providerBind(const QString& userId, const RecordedRequest& request);
    Response providerPage(const RecordedRequest& request);
    Response providerAddCard(const RecordedRequest& request);
    Response sendBindCode(const QString& userId, const RecordedRequest& request);
    Response bindVerify(const QString& userId, const RecordedRequest& request);
    void addCard(const QString& userId, const QString& bank, const QString& number,
                 const QString& branch);
    struct PendingBind {
        QString userId;
        QString mobile;
        QString bank;
        QString number;
    };
    double balanceFen(const QString& userId) const;

    DemoService* service_ = nullptr;
    QHash<QString, QString> payPasswords_;  // user id -> MD5 of the payment password
    QHash<QString, QJsonArray> cards_;
    QHash<QString, QJsonArray> withdrawals_;
    QHash<QString, QString> pageTickets_;  // the provider page's ticket -> user id
    int nextCardId_ = 200;
    QHash<QString, PendingBind> pendingBinds_;  // "/sms/bind"'s id -> the card to add
};

}  // namespace sandbox
