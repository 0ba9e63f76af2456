#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "sandbox/lib/DemoModule.h"

namespace sandbox {

class DemoAccounts;

// Insurance orders of the demo service. "/insurance/orderlist" pages the signed-in user's
// orders newest first by "searchstatus" ("all", "doing" 处理中, "success" 已承保, "faild"
// 承保失败): "history" the ten after "cursor", anything else the first ten.
// "/insurance/getproductdetailurl" answers the partner's page of one's own order ("producturl"
// holds the order id) at "/h5/insurance.html", which this module serves too. The demo
// consultant has kDemoCount orders; other users none.
class DemoInsurance : public DemoModule {
public:
    static constexpr int kDemoCount = 14;

    QString name() const override { return QStringLiteral("insurance"); }
    QStringList paths() const override;
    Response handle(const RecordedRequest& request) override;
    void attach(DemoService& service) override;

    QList<QJsonObject> orders(const QString& userId) const { return orders_.value(userId); }

private:
    Response list(const RecordedRequest& request, const QString& userId) const;
    Response pageUrl(const RecordedRequest& request, const QString& userId) const;

    DemoService* service_ = nullptr;
    DemoAccounts* accounts_ = nullptr;
    QHash<QString, QList<QJsonObject>> orders_;  // newest first
};

}  // namespace sandbox
