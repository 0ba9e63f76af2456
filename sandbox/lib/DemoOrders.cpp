/*
 * Answers the order requests of the demo service and creates new orders. handle() first makes sure
 * that the demo orders exist, then picks the method by path. The two creating requests share one
 * route: the user and product are looked up, check() tests amount and photos, and makeOrder()
 * builds the record and appends it to orders_. That list is the shared state from which the lists,
 * details, edits and counts work, and it stays in order of age because orders are only appended.
 * The record itself and the photo bytes come from the demoorders functions.
 */
#include "sandbox/lib/DemoOrders.h"

#include <QDateTime>

#include "sandbox/lib/DemoOrderRecords.h"
#include "sandbox/lib/DemoProducts.h"
#include "sandbox/lib/DemoService.h"

namespace sandbox {

using namespace demoorders;

namespace {

// These two paths are compared in handle() and listed in paths(), so one constant serves both
// places.
const QString kAddPath = QStringLiteral("/order2/add");
const QString kCreatePath = QStringLiteral("/quick2/createorder");

}  // namespace

// Each path listed here needs a branch in handle(); without one the request ends in the
// unknown-interface answer.
QStringList DemoOrders::paths() const {
    QStringList all{kAddPath,
                    kCreatePath,
                    QStringLiteral("/order2/list"),
                    QStringLiteral("/order2/detail"),
                    QStringLiteral("/neworder/detail"),
                    QStringLiteral("/order2/edit"),
                    QStringLiteral("/neworder/cancel"),
                    QStringLiteral("/product/calcrebate")};
    for (int i = 0; i < kDemoPhotoCount; ++i) {
        all.append(demoPhotoPath(i));
    }
    return all;
}

Response DemoOrders::handle(const RecordedRequest& request) {
    // Seeding comes before any branch, so the demo orders take the first places and cursors, and
    // an order added by this same request is newer than all of them.
    seedDemoOrders();
    const QString& path = request.path;
    if (path == QLatin1String("/order2/list")) {
        return list(request);
    }
    if (path == QLatin1String("/order2/detail") || path == QLatin1String("/neworder/detail")) {
        return detailReply(request);
    }
    if (path == QLatin1String("/order2/edit")) {
        return edit(request);
    }
    if (path == QLatin1String("/neworder/cancel")) {
        return cancel(request);
    }
    if (path == QLatin1String("/product/calcrebate")) {
        return calcrebate(request);
    }
    for (int i = 0; i < kDemoPhotoCount; ++i) {
        if (path == demoPhotoPath(i)) {
            // The picture goes out as raw bytes without the JSON envelope, and no sign-in is asked
            // for.
            return Response::raw(demoPhoto(i), "image/bmp");
        }
    }
    if (request.path == kAddPath) {
        return add(request);
    }
    if (request.path == kCreatePath) {
        return createOrder(request);
    }
    return Response::envelope(1, QJsonValue(), QStringLiteral("未知接口"));
}

// Returns copies that still carry "userid", unlike detail(), and does not trigger the seeding.
QList<QJsonObject> DemoOrders::orders(const QString& userId) const {
    QList<QJsonObject> mine;
    for (const QJsonObject& o : orders_) {
        if (orderText(o, "userid") == userId) {
            mine.append(o);
        }
    }
    return mine;
}

int DemoOrders::orderCount(const QString& userId) {
    // The count may be asked before any order request has come in, so the seeding has to happen
    // here as well.
    seedDemoOrders();
    return int(orders(userId).size());
}

// Changes nothing, so it can run for several products before any order is made.
QString DemoOrders::check(const RecordedRequest& request, const QJsonObject& product,
                          const QJsonArray& groups) const {
    bool ok = false;
    const double money = request.queryValue(QStringLiteral("i_money")).toDouble(&ok);
    const double low = orderText(product, "minrange").toDouble();
    const double high = orderText(product, "maxrange").toDouble();
    // The limits themselves are allowed, and a "maxrange" of 0 means no upper limit. Text that is
    // not a number is refused like an amount out of range.
    if (!ok || money < low || (high > 0 && money > high)) {
        return kAmountRefused;
    }
    for (const QJsonValue& g : groups) {
        const QJsonObject group = g.toObject();
        const QString value = request.queryValue(orderText(group, "key"));
        const QStringList addresses = value.split(u',');
        // A group needs a value, and each comma-separated part of it must be a stored file. Empty
        // parts are kept here and tested too, so one bad address refuses the whole group.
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

// Does no checking of its own: callers run check() with the same groups first. The returned record
// is a copy of the one stored, and the append may invalidate pointers obtained from find().
QJsonObject DemoOrders::makeOrder(const QString& userId, const QJsonObject& product,
                                  const RecordedRequest& request, const QJsonArray& groups,
                                  const QString& cp, const QString& scp) {
    QJsonArray photos;
    for (const QJsonValue& g : groups) {
        const QJsonObject group = g.toObject();
        const QString key = orderText(group, "key");
        photos.append(QJsonObject{
            {QStringLiteral("key"), key},
            {QStringLiteral("title"), orderText(group, "title")},
            {QStringLiteral("data"),
             QJsonArray::fromStringList(request.queryValue(key).split(u',', Qt::SkipEmptyParts))}});
    }
    // The number is padded with zeros to six digits, so the first order is "D000001".
    QJsonObject order =
        orderRecord(product, QStringLiteral("D%1").arg(nextNumber_++, 6, 10, QChar(u'0')));
    order.insert(QStringLiteral("userid"), userId);
    order.insert(QStringLiteral("i_money"),
                 centsText(request.queryValue(QStringLiteral("i_money")).toDouble()));
    order.insert(QStringLiteral("i_deadline"), request.queryValue(QStringLiteral("i_deadline")));
    order.insert(QStringLiteral("cp"), cp);
    order.insert(QStringLiteral("scp"), scp);
    order.insert(QStringLiteral("imgs"), photos);
    // Without the product module the commission stays at the "0" that orderRecord() has set.
    if (auto* catalogue = service_ ? service_->module<DemoProducts>() : nullptr) {
        setCommission(
            order, catalogue->commission(orderText(order, "productnum"),
                                         request.queryValue(QStringLiteral("i_money")).toDouble(),
                                         cp.toDouble(), scp.toDouble()));
    }
    order.insert(QStringLiteral("cursor"), QString::number(nextCursor_++));
    order.insert(QStringLiteral("odate"),
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    orders_.append(order);
    return order;
}

Response DemoOrders::add(const RecordedRequest& request) {
    const QString userId = service_ ? service_->accounts().signedInUser(request) : QString();
    if (userId.isEmpty()) {
        return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
    }
    // service_ needs no null check here, since a user id was found through it.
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

// Works in two passes: every item is checked before the first order is made. If the second of
// three products refuses the amount, no order exists afterwards.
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
    // "1001,0.5,0.2;1002,0.3,0.1;" gives two items; the empty part after the last semicolon is
    // skipped.
    const QStringList items =
        request.queryValue(QStringLiteral("orderinfo")).split(u';', Qt::SkipEmptyParts);
    for (const QString& item : items) {
        const QStringList fields = item.split(u',');
        // value() yields an empty string past the end, so an item without rates is accepted and
        // its commission is calculated with rates of 0.
        const QJsonObject product = catalogue ? catalogue->detail(fields.value(0)) : QJsonObject();
        if (product.isEmpty()) {
            return Response::envelope(1, QJsonValue(), QStringLiteral("该产品不存在"));
        }
        // The amount and photos are sent once for the whole request, but the amount is tested
        // against each product's own range.
        const QString refusal = check(request, product, DemoProducts::photoGroups());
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
        // The numbers are returned in the order of the items, and each order gets its own copy of
        // the photo addresses.
        numbers.append(makeOrder(userId, c.product, request, DemoProducts::photoGroups(), c.cp,
                                 c.scp)["ordernum"]);
    }
    return Response::envelope(0, QJsonObject{{QStringLiteral("ordernum"), numbers}});
}

}  // namespace sandbox
