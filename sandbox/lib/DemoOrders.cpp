#include "sandbox/lib/DemoOrders.h"

#include <QDateTime>

#include "sandbox/lib/DemoProducts.h"
#include "sandbox/lib/DemoService.h"

namespace sandbox {

namespace {

const QString kAddPath = QStringLiteral("/order2/add");
const QString kCreatePath = QStringLiteral("/quick2/createorder");

QString orderText(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() ? QString::number(v.toDouble(), 'f', -1) : v.toString();
}

}  // namespace

QStringList DemoOrders::paths() const {
    return {kAddPath, kCreatePath};
}

Response DemoOrders::handle(const RecordedRequest& request) {
    if (request.path == kAddPath) {
        return add(request);
    }
    if (request.path == kCreatePath) {
        return createOrder(request);
    }
    return Response::envelope(1, QJsonValue(), QStringLiteral("未知接口"));
}

QList<QJsonObject> DemoOrders::orders(const QString& userId) const {
    QList<QJsonObject> mine;
    for (const QJsonObject& o : orders_) {
        if (orderText(o, "userid") == userId) {
            mine.append(o);
        }
    }
    return mine;
}

QString DemoOrders::check(const RecordedRequest& request, const QJsonObject& product,
                          const QJsonArray& groups) const {
    bool ok = false;
    const double money = request.queryValue(QStringLiteral("i_money")).toDouble(&ok);
    const double low = orderText(product, "minrange").toDouble();
    const double high = orderText(product, "maxrange").toDouble();
    if (!ok || money < low || (high > 0 && money > high)) {
        return kAmountRefused;
    }
    for (const QJsonValue& g : groups) {
        const QJsonObject group = g.toObject();
        const QString value = request.queryValue(orderText(group, "key"));
        const QStringList addresses = value.split(u',');
        bool served = !value.isEmpty();
        for (const QString& address : addresses) {
            served = served && service_ && service_->isStoredFile(address);
        }
        if (!served) {
            return QStringLiteral("请上传%1的照片").arg(orderText(group, "title"));
        }
    }
    return {};
}

QJsonObject DemoOrders::makeOrder(const QString& userId, const QJsonObject& product,
                                  const RecordedRequest& request, const QJsonArray& groups,
                                  const QString& cp, const QString& scp) {
    QJsonObject photos;
    for (const QJsonValue& g : groups) {
        const QString key = orderText(g.toObject(), "key");
        photos.insert(key, QJsonArray::fromStringList(request.queryValue(key).split(u',')));
    }
    const QJsonObject order{
        {QStringLiteral("ordernum"), QStringLiteral("D%1").arg(nextNumber_++, 6, 10, QChar(u'0'))},
        {QStringLiteral("userid"), userId},
        {QStringLiteral("productnum"), orderText(product, "productnum")},
        {QStringLiteral("title"), orderText(product, "title")},
        {QStringLiteral("cpname"), orderText(product, "cpname")},
        {QStringLiteral("i_money"), request.queryValue(QStringLiteral("i_money"))},
        {QStringLiteral("i_deadline"), request.queryValue(QStringLiteral("i_deadline"))},
        {QStringLiteral("loantype"), orderText(product, "loantype")},
        {QStringLiteral("cp"), cp},
        {QStringLiteral("scp"), scp},
        {QStringLiteral("state"), kStateNew},
        {QStringLiteral("createtime"), QString::number(QDateTime::currentSecsSinceEpoch())},
        {QStringLiteral("imgs"), photos},
    };
    orders_.append(order);
    return order;
}

Response DemoOrders::add(const RecordedRequest& request) {
    const QString userId = service_ ? service_->accounts().signedInUser(request) : QString();
    if (userId.isEmpty()) {
        return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
    }
    auto* catalogue = service_->module<DemoProducts>();
    const QJsonObject product =
        catalogue ? catalogue->detail(request.queryValue(QStringLiteral("productnum")))
                  : QJsonObject();
    if (product.isEmpty()) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("该产品不存在"));
    }
    const QJsonArray groups = product.value(QStringLiteral("imgverify")).toArray();
    const QString refusal = check(request, product, groups);
    if (!refusal.isEmpty()) {
        return Response::envelope(1, QJsonValue(), refusal);
    }
    const QJsonObject order =
        makeOrder(userId, product, request, groups, request.queryValue(QStringLiteral("cp")),
                  request.queryValue(QStringLiteral("scp")));
    return Response::envelope(0, QJsonObject{{QStringLiteral("ordernum"), order["ordernum"]}});
}

Response DemoOrders::createOrder(const RecordedRequest& request) {
    const QString userId = service_ ? service_->accounts().signedInUser(request) : QString();
    if (userId.isEmpty()) {
        return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
    }
    auto* catalogue = service_->module<DemoProducts>();
    struct Choice {
        QJsonObject product;
        QString cp, scp;
    };
    QList<Choice> choices;
    const QStringList items =
        request.queryValue(QStringLiteral("orderinfo")).split(u';', Qt::SkipEmptyParts);
    for (const QString& item : items) {
        const QStringList fields = item.split(u',');
        const QJsonObject product = catalogue ? catalogue->detail(fields.value(0)) : QJsonObject();
        if (product.isEmpty()) {
            return Response::envelope(1, QJsonValue(), QStringLiteral("该产品不存在"));
        }
        const QString refusal = check(request, product, DemoProducts::searchGroups());
        if (!refusal.isEmpty()) {
            return Response::envelope(1, QJsonValue(), refusal);
        }
        choices.append({product, fields.value(1), fields.value(2)});
    }
    if (choices.isEmpty()) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("请选择产品"));
    }
    QJsonArray numbers;
    for (const Choice& c : choices) {
        numbers.append(makeOrder(userId, c.product, request, DemoProducts::searchGroups(), c.cp,
                                 c.scp)["ordernum"]);
    }
    return Response::envelope(0, QJsonObject{{QStringLiteral("ordernum"), numbers}});
}

}  // namespace sandbox
