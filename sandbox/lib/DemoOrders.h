#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include "sandbox/lib/DemoModule.h"

namespace sandbox {

// The orders of the demo service: the applications the signed-in consultant sends.
//
// - "/order2/add": one product's application ("i_money" in 1/100 yuan, "i_deadline", "cp",
//   "scp", "productnum") with every photo group of the product ("imgverify") holding addresses
//   this service handed out for uploads. An amount outside the product's range, an unknown
//   product or a missing or foreign photo address is refused with a message.
// - "/quick2/createorder": the same for the products of "orderinfo" ("num,cp,scp;" each),
//   one order per product, the photo groups the product search asked for required.
// Every order starts in state "待处理"; orders() is what the order lists show.
class DemoOrders : public DemoModule {
public:
    static inline const QString kStateNew = QStringLiteral("待处理");
    static inline const QString kAmountRefused = QStringLiteral("贷款金额不在产品的额度范围内");

    QString name() const override { return QStringLiteral("orders"); }
    QStringList paths() const override;
    Response handle(const RecordedRequest& request) override;
    void attach(DemoService& service) override { service_ = &service; }

    // Orders of a user, oldest first.
    QList<QJsonObject> orders(const QString& userId) const;
    int orderCount() const { return int(orders_.size()); }

private:
    Response add(const RecordedRequest& request);
    Response createOrder(const RecordedRequest& request);
    // Empty when the product accepts the amount and the request carries its photos; else the
    // refusal's message.
    // groups: the photo groups the request must carry.
    QString check(const RecordedRequest& request, const QJsonObject& product,
                  const QJsonArray& groups) const;
    QJsonObject makeOrder(const QString& userId, const QJsonObject& product,
                          const RecordedRequest& request, const QJsonArray& groups,
                          const QString& cp, const QString& scp);

    DemoService* service_ = nullptr;
    QList<QJsonObject> orders_;
    int nextNumber_ = 1;
};

}  // namespace sandbox
