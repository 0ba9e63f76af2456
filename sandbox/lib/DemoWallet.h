#pragma once

#include <QHash>
#include <QJsonArray>
#include <QSet>

#include "sandbox/lib/DemoModule.h"

namespace sandbox {

// The wallet side of the demo service: the wallet home's figures of the signed-in user, from
// the balance the accounts keep ("money" of the user's record), and the payment password, kept
// per user as the MD5 the application sends (the service never sees the digits), the bound
// cards (two demo cards per user, one without a branch), the withdrawals, the account flow
// (about thirty movements per user; a new user has no withdrawal yet, and each withdrawal adds
// one), the coupons and the payment provider's account. The wallet's replies give amounts in
// fen; the accounts keep the balance in yuan ("money").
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
    // Whether the profile's records ("/user2/profile", "/userbase/getuserinfo") carry the
    // "paypassword" flag (they do at first; the sign-in record always does). The demo's switch:
    // GET kProfileFlagSwitch?shown=0 (or 1).
    void setFlagInProfile(bool shown);
    static inline const QString kProfileFlagSwitch = QStringLiteral("/demo/wallet/profileflag");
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

    // DemoWalletFlow.cpp: the account flow, the coupons and the provider's registration.
    // The provider's registration page ("/chinapnr/regist" names it): its button opens the
    // user's provider account ("ischinapnr" "1").
    static inline const QString kRegistPage = QStringLiteral("/demo/chinapnr/regist");
    // The demo desk of coupons: GET lists every user's usable coupons with a button marking
    // one used (POST kCouponDesk + "/use?userid=..&orderid=..").
    static inline const QString kCouponDesk = QStringLiteral("/demo/coupons");
    // The user's movements, newest first ("id", "cursor", "typename", "typeid", "remark",
    // "money" in fen, "cdate").
    QJsonArray flow(const QString& userId);
    void setFlow(const QString& userId, const QJsonArray& rows) { flows_.insert(userId, rows); }
    // The user's coupons ("status", "typeid", "title", "orderid", "end", "money" in fen).
    QJsonArray coupons(const QString& userId);
    void setCoupons(const QString& userId, const QJsonArray& list) {
        coupons_.insert(userId, list);
    }
    // Marks one coupon used ("status" "2"); false when the user has no such coupon.
    bool useCoupon(const QString& userId, const QString& orderId);
    bool hasProviderAccount(const QString& userId) const {
        return providerAccounts_.contains(userId);
    }
    void setProviderAccount(const QString& userId, bool open);
    // Which movements a flow tab lists: "0" all; "1" top-ups; "2" withdrawals and their fees;
    // "3" commissions; "4" partner income.
    static bool inFlowTab(const QString& tab, const QString& rowType);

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
    // DemoWalletFlow.cpp
    static QStringList flowPaths();
    Response flowHandle(const QString& userId, const RecordedRequest& request);
    Response flowPage(const QString& userId, const RecordedRequest& request);
    Response flowDetail(const QString& userId, const RecordedRequest& request);
    Response providerRegist(const QString& userId, const RecordedRequest& request);
    Response registPage(const RecordedRequest& request);
    Response registDone(const RecordedRequest& request);
    Response couponDesk() const;
    Response couponDeskUse(const RecordedRequest& request);
    void addFlow(const QString& userId, const QString& typeId, const QString& typeName,
                 const QString& remark, qlonglong fen);

    DemoService* service_ = nullptr;
    QHash<QString, QString> payPasswords_;  // user id -> MD5 of the payment password
    QHash<QString, QJsonArray> cards_;
    QHash<QString, QJsonArray> withdrawals_;
    QHash<QString, QString> pageTickets_;  // the provider page's ticket -> user id
    int nextCardId_ = 200;
    QHash<QString, PendingBind> pendingBinds_;  // "/sms/bind"'s id -> the card to add
    QHash<QString, QJsonArray> flows_;
    QHash<QString, QJsonArray> coupons_;
    QSet<QString> providerAccounts_;
    QHash<QString, QString> registTickets_;  // the registration page's ticket -> user id
    int nextFlowCursor_ = 1000;
};

}  // namespace sandbox
