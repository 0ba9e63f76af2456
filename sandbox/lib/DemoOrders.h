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
// Every order starts in state "待处理", its commission the product's calculation for the
// amount and rates sent; orders() is what the order lists show.
// - "/order2/list": the signed-in user's orders, newest first, six ("size") at a time after the
//   row whose "cursor" comes with "history"; "searchstatus" "1" those in process, "2" the
//   completed ones, else all (cancelled and refused ones only there). "i_money" in 万.
// - "/order2/detail" and "/neworder/detail": the whole order record of one of the user's
//   orders; any other id is refused.
// - "/order2/edit": amount, term, rates and photo groups of an order that may be edited; an
//   amount or term outside its product's bounds, or a photo address this service did not hand
//   out (nor the order hold), is refused with a message. The commission ("money", and the
//   amounts of its breakdown) is then the product's calculation for the new amount and rates.
// - "/neworder/cancel": cancels an order ("status" -2) unless it can no longer be cancelled.
// - "/product/calcrebate": the order edit's lowest rates, as the product detail's calculation.
// With demo orders, the demo consultant (DemoAccounts::kDemoMobile) starts with kDemoOrderCount
// orders in every state, their photos served here; a new user has none.
class DemoOrders : public DemoModule {
public:
    static inline const QString kStateNew = QStringLiteral("待处理");
    static inline const QString kStateDone = QStringLiteral("已完成");
    static inline const QString kStateCancelled = QStringLiteral("已取消");
    static inline const QString kStateRefused = QStringLiteral("已拒绝");
    static inline const QString kAmountRefused = QStringLiteral("贷款金额不在产品的额度范围内");
    static inline const QString kTermRefused = QStringLiteral("贷款期限不在产品的期限范围内");
    static inline const QString kUnknownOrder = QStringLiteral("订单不存在");
    static inline const QString kCannotCancel = QStringLiteral("该订单已无法取消");
    static inline const QString kCannotEdit = QStringLiteral("该订单已无法修改");
    static constexpr int kDemoOrderCount = 16;

    // withDemoOrders: the demo consultant's orders are there from the start (the running demo).
    explicit DemoOrders(bool withDemoOrders = false) : withDemoOrders_(withDemoOrders) {}

    QString name() const override { return QStringLiteral("orders"); }
    QStringList paths() const override;
    Response handle(const RecordedRequest& request) override;
    void attach(DemoService& service) override { service_ = &service; }

    // Orders of a user, oldest first.
    QList<QJsonObject> orders(const QString& userId) const;
    int orderCount() const { return int(orders_.size()); }
    // How many orders the user has, the demo consultant's first ones included ("ordercount" of
    // the user's records).
    int orderCount(const QString& userId);

    // The order record "/order2/detail" answers for one of the user's orders; empty if none.
    QJsonObject detail(const QString& userId, const QString& orderid) const;

private:
    Response add(const RecordedRequest& request);
    Response list(const RecordedRequest& request);
    Response detailReply(const RecordedRequest& request);
    Response edit(const RecordedRequest& request);
    Response cancel(const RecordedRequest& request);
    Response calcrebate(const RecordedRequest& request);
    QJsonObject* find(const QString& userId, const QString& orderid);
    void seedDemoOrders();
    QString photoAddress(int index) const;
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
    int nextCursor_ = 1000;
    bool withDemoOrders_ = false;
    bool seeded_ = false;
};

}  // namespace sandbox
