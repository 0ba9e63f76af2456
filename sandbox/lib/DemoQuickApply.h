#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "sandbox/lib/DemoModule.h"

namespace sandbox {

class DemoAccounts;

// Quick applications and customers of the demo service.
//
// - "/apply/loan": "i_money" (1/100 yuan, more than 0), "i_month" (not empty), "productnum"
//   (empty or a product the catalogue knows). Kept under the signed-in user, or under no one
//   for a signed-out caller; the records show the amount in 万 as the service stores it.
// - "/apply/record" and "/consultant/clientlist": newest first, "size" rows; "action" "new"
//   the rows newer than "cursor", "history" those older, anything else the first page.
// - "/consultant/clientdetail": one of the signed-in user's customers by "id".
//
// The demo consultant has kDemoRecordCount applications in every state and kDemoCustomerCount
// customers; other users start with none.
class DemoQuickApply : public DemoModule {
public:
    static constexpr int kDemoRecordCount = 9;
    static constexpr int kDemoCustomerCount = 8;
    static inline const QString kStateNew = QStringLiteral("待联系");

    QString name() const override { return QStringLiteral("quickapply"); }
    QStringList paths() const override;
    Response handle(const RecordedRequest& request) override;
    void attach(DemoService& service) override;

    // A user's records and customers, newest first.
    QList<QJsonObject> records(const QString& userId) const { return records_.value(userId); }
    QList<QJsonObject> customers(const QString& userId) const { return customers_.value(userId); }
    // Puts a record in front of a user's (tests shape the list).
    void addRecord(const QString& userId, const QString& money, const QString& month,
                   const QString& state, qint64 ctime);
    void addCustomer(const QString& userId, const QString& name, int orders);

private:
    Response apply(const RecordedRequest& request);
    Response page(const QList<QJsonObject>& rows, const RecordedRequest& request) const;
    Response detail(const RecordedRequest& request) const;

    DemoService* service_ = nullptr;
    DemoAccounts* accounts_ = nullptr;
    QHash<QString, QList<QJsonObject>> records_;
    QHash<QString, QList<QJsonObject>> customers_;
    int nextCursor_ = 100;
};

}  // namespace sandbox
