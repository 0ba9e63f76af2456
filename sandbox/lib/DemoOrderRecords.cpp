// DemoOrders: the order records, the order lists and what the order screens change.
#include "sandbox/lib/DemoOrderRecords.h"

#include <QJsonArray>
#include <QtEndian>

#include "sandbox/lib/DemoOrders.h"
#include "sandbox/lib/DemoProducts.h"
#include "sandbox/lib/DemoService.h"

namespace sandbox {

namespace demoorders {

// Record values are read through here because a value may be held as a JSON number or as a string,
// and the comparisons need text. Whatever is neither, such as null, a bool, an array or a missing
// key, reads as an empty string, so callers test for an empty result and not for a missing key.
QString orderText(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() ? QString::number(v.toDouble(), 'f', -1) : v.toString();
}

// The 'f' format matters: the default one would turn 120000000 into "1.2e+08". With no decimals, a
// fraction of 1/100 yuan is rounded away.
QString centsText(double cents) {
    return QString::number(cents, 'f', 0);
}

// Copies the product's fields, so the order keeps the title, logo and the rest as they stood when
// it was made. The same id goes into "orderid" and "ordernum". The caller still has to add
// "userid", "i_money", "i_deadline", "cp", "scp", "imgs", "cursor" and "odate"; without "userid"
// no lookup finds the order.
QJsonObject orderRecord(const QJsonObject& product, const QString& orderid) {
    return QJsonObject{
        {QStringLiteral("orderid"), orderid},
        {QStringLiteral("ordernum"), orderid},
        {QStringLiteral("productnum"), orderText(product, "productnum")},
        {QStringLiteral("product_title"), orderText(product, "title")},
        {QStringLiteral("product_logo"), orderText(product, "logo")},
        {QStringLiteral("catbigname"), orderText(product, "catbigname")},
        {QStringLiteral("product_cp"), orderText(product, "product_cp")},
        {QStringLiteral("cpname"), orderText(product, "cpname")},
        {QStringLiteral("loantype"), orderText(product, "loantype")},
        {QStringLiteral("iscp"), orderText(product, "iscp")},
        {QStringLiteral("isservice"), orderText(product, "isservice")},
        {QStringLiteral("money"), QStringLiteral("0")},
        {QStringLiteral("show"), QJsonObject{{QStringLiteral("moneydetail"), QJsonArray()}}},
        {QStringLiteral("proccess"), QStringLiteral("10")},
        {QStringLiteral("status"), QStringLiteral("1")},
        {QStringLiteral("state"), DemoOrders::kStateNew},
        {QStringLiteral("statusname"), DemoOrders::kStateNew},
        {QStringLiteral("refusereason"), QString()},
        {QStringLiteral("isedit"), QStringLiteral("1")},
        {QStringLiteral("iscancel"), QStringLiteral("1")},
        {QStringLiteral("kefu"), product.value(QLatin1String("kefu"))},
    };
}

// Lines are matched by title. If the breakdown holds 基础佣金 and 返佣方式 and the calculation returns
// only 基础佣金 with money 600 and unit 元, the first line becomes "600元" in its old place and the
// second stays as it was. A commission without "money" removes that key from the order, since
// inserting an undefined value does so.
void setCommission(QJsonObject& order, const QJsonObject& commission) {
    order.insert(QStringLiteral("money"), commission.value(QLatin1String("money")));
    // Both the "show" object and its array are copies, so changes to them reach the order only
    // through the two inserts at the end.
    QJsonObject show = order.value(QLatin1String("show")).toObject();
    QJsonArray breakdown = show.value(QLatin1String("moneydetail")).toArray();
    for (const QJsonValue& part : commission.value(QLatin1String("rebatedetail")).toArray()) {
        const QJsonObject amount = part.toObject();
        const QJsonObject line{
            {QStringLiteral("title"), orderText(amount, "title")},
            {QStringLiteral("content"), orderText(amount, "money") + orderText(amount, "unit")}};
        // After the search, i equal to the size means that no line has this title yet, and the
        // line is appended.
        qsizetype i = 0;
        while (i < breakdown.size() &&
               orderText(breakdown.at(i).toObject(), "title") != orderText(amount, "title")) {
            ++i;
        }
        if (i < breakdown.size()) {
            breakdown.replace(i, line);
        } else {
            breakdown.append(line);
        }
    }
    show.insert(QStringLiteral("moneydetail"), breakdown);
    order.insert(QStringLiteral("show"), show);
}

// The index counts from 0 and the file name from 1: index 0 is photo_1.bmp. The list of paths, the
// serving code and the seeded addresses all build the path here, so they stay in agreement.
QString demoPhotoPath(int index) {
    return QStringLiteral("/static/orders/photo_%1.bmp").arg(index + 1);
}

// Builds an uncompressed 24-bit BMP in memory: a 54-byte header (14 bytes for the file, 40 for the
// picture), then the pixels. With 72 rows of 288 bytes the result has 54 + 20736 = 20790 bytes.
QByteArray demoPhoto(int index) {
    // A 96 × 72 picture: a coloured card with a lighter band, like a photographed document.
    static const quint32 kColours[kDemoPhotoCount] = {0x5B8DEF, 0xE57373, 0x81C784, 0xFFB74D,
                                                      0x9575CD, 0x4DB6AC, 0xF06292, 0x90A4AE};
    const int w = 96;
    const int h = 72;
    // BMP rows must take a multiple of four bytes. 96 * 3 = 288 does, so no padding is written; a
    // width such as 97 would need some.
    const int row = w * 3;  // a multiple of four
    // Zero filling also sets the header fields that are not written below, among them the
    // compression field, where 0 means plain pixels.
    QByteArray bmp(54 + row * h, '\0');
    // BMP header numbers are little-endian, whatever the byte order of the machine.
    auto put32 = [&bmp](int at, quint32 v) { qToLittleEndian<quint32>(v, bmp.data() + at); };
    auto put16 = [&bmp](int at, quint16 v) { qToLittleEndian<quint16>(v, bmp.data() + at); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, quint32(bmp.size()));
    // The pixels start right behind the header; the pixel loop uses the same 54 as its offset, so
    // the two must change together.
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(w));
    // A positive height means that the rows are stored from the bottom up, so y in the loop below
    // counts from the lower edge.
    put32(22, quint32(h));
    put16(26, 1);
    put16(28, 24);
    put32(34, quint32(row * h));
    // An index outside the table is clamped to the first or last colour, so the array is never
    // read out of bounds.
    const quint32 colour = kColours[qBound(0, index, kDemoPhotoCount - 1)];
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The band covers rows 29 to 43 and columns 13 to 83, which leaves a coloured frame
            // around it.
            const bool band = y > h / 2 - 8 && y < h / 2 + 8 && x > 12 && x < w - 12;
            const quint32 c = band ? 0xFFFFFF : colour;
            char* p = bmp.data() + 54 + y * row + x * 3;
            // BMP stores blue first, then green, then red: the colour 0x5B8DEF becomes the bytes
            // EF, 8D, 5B.
            p[0] = char(c & 0xFF);
            p[1] = char((c >> 8) & 0xFF);
            p[2] = char((c >> 16) & 0xFF);
        }
    }
    return bmp;
}

}  // namespace demoorders

using namespace demoorders;

namespace {

// An empty result stands both for no attached service and for no signed-in user. Callers that
// return on an empty id can therefore use service_ afterwards without a null check.
QString signedIn(DemoService* service, const RecordedRequest& request) {
    return service ? service->accounts().signedInUser(request) : QString();
}

// An amount in 万 as the lists send it: no trailing zeros ("1200", "1234.5").
QString wanText(double wan) {
    // Two fixed decimals guarantee a decimal point, which stops the loop from eating zeros of the
    // whole part: 1200 gives "1200.00", then "1200.", then "1200". Without the point, "1200" would
    // shrink to "12".
    QString text = QString::number(wan, 'f', 2);
    while (text.endsWith(u'0')) {
        text.chop(1);
    }
    if (text.endsWith(u'.')) {
        text.chop(1);
    }
    return text;
}

// A missing sign-in answers with code -1, while the other refusals here use 1, so the client can
// tell the two apart.
Response signInAgain() {
    return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
}

// "1" in process, "2" completed; cancelled and refused orders are in neither.
QString searchState(const QJsonObject& order) {
    // A negative status wins over the step: an order at step 60 with status -2 would still match
    // neither filter.
    if (orderText(order, "status").toDouble() < 0) {
        return QString();
    }
    return orderText(order, "proccess") == QLatin1String("60") ? QStringLiteral("2")
                                                               : QStringLiteral("1");
}

}  // namespace

QString DemoOrders::photoAddress(int index) const {
    // The address is absolute, on the base URL the service has at this moment. Seeding stores the
    // result in the orders, so a later change of the base URL would not reach them.
    const QUrl base = service_ ? service_->baseUrl() : QUrl();
    return base.resolved(QUrl(demoPhotoPath(index))).toString();
}

// The pointer leads into orders_, so changes through it are changes to the stored order. It must
// not be kept across an append to the list, which may move the elements. An empty user id matches
// nothing, even an order without "userid".
QJsonObject* DemoOrders::find(const QString& userId, const QString& orderid) {
    for (QJsonObject& o : orders_) {
        if (!userId.isEmpty() && orderText(o, "userid") == userId &&
            orderText(o, "orderid") == orderid) {
            return &o;
        }
    }
    return nullptr;
}

// Works on a copy, so taking out the internal "userid" leaves the stored order intact. It does not
// seed the demo orders itself; handle() has done that before a request gets here.
QJsonObject DemoOrders::detail(const QString& userId, const QString& orderid) const {
    for (const QJsonObject& o : orders_) {
        if (!userId.isEmpty() && orderText(o, "userid") == userId &&
            orderText(o, "orderid") == orderid) {
            QJsonObject record = o;
            record.remove(QStringLiteral("userid"));
            return record;
        }
    }
    return {};
}

Response DemoOrders::list(const RecordedRequest& request) {
    const QString userId = signedIn(service_, request);
    if (userId.isEmpty()) {
        return signInAgain();
    }
    const QString wanted = request.queryValue(QStringLiteral("searchstatus"));
    QList<QJsonObject> mine;
    // New orders are appended, so walking backwards gives the newest first without sorting.
    for (auto it = orders_.crbegin(); it != orders_.crend(); ++it) {  // newest first
        if (orderText(*it, "userid") != userId) {
            continue;
        }
        // Only "1" and "2" filter; an empty or unknown value lets every order of the user through.
        if ((wanted == QLatin1String("1") || wanted == QLatin1String("2")) &&
            searchState(*it) != wanted) {
            continue;
        }
        mine.append(*it);
    }
    bool ok = false;
    int size = request.queryValue(QStringLiteral("size")).toInt(&ok);
    // A missing, unreadable, zero or negative size falls back to 6.
    if (!ok || size <= 0) {
        size = 6;
    }
    // Without "history" the page starts at the newest order. With sixteen seeded orders (cursors
    // 1000 to 1015) and size 6, the first page holds 1015 down to 1010; "history" with cursor 1010
    // then sets from to 6 and gives 1009 down to 1004.
    qsizetype from = 0;
    if (request.queryValue(QStringLiteral("action")) == QLatin1String("history")) {
        const QString cursor = request.queryValue(QStringLiteral("cursor"));
        // Starting at the end means that a cursor not found in the filtered list gives an empty
        // page, not the first page again.
        from = mine.size();
        for (qsizetype i = 0; i < mine.size(); ++i) {
            if (orderText(mine.at(i), "cursor") == cursor) {
                from = i + 1;
                break;
            }
        }
    }
    QJsonArray page;
    for (qsizetype i = from; i < mine.size() && page.size() < size; ++i) {
        const QJsonObject& o = mine.at(i);
        // One 万 is 10000 yuan, or 1000000 of the stored 1/100 yuan: "1234500000" becomes 1234.5.
        const double wan = orderText(o, "i_money").toDouble() / 1000000.0;
        page.append(QJsonObject{
            {QStringLiteral("orderid"), orderText(o, "orderid")},
            {QStringLiteral("i_money"), wanText(wan)},
            {QStringLiteral("i_deadline"), orderText(o, "i_deadline")},
            {QStringLiteral("loantype"), orderText(o, "loantype")},
            {QStringLiteral("money"), orderText(o, "money")},
            {QStringLiteral("product_title"), orderText(o, "product_title")},
            {QStringLiteral("statusname"), orderText(o, "statusname")},
            {QStringLiteral("odate"), orderText(o, "odate")},
            {QStringLiteral("cursor"), orderText(o, "cursor")},
        });
    }
    return Response::envelope(0, QJsonObject{{QStringLiteral("list"), page}});
}

Response DemoOrders::detailReply(const RecordedRequest& request) {
    const QString userId = signedIn(service_, request);
    if (userId.isEmpty()) {
        return signInAgain();
    }
    // Another user's order gives the same empty record as an id that does not exist, so both get
    // the same message.
    const QJsonObject record = detail(userId, request.queryValue(QStringLiteral("orderid")));
    return record.isEmpty() ? Response::envelope(1, QJsonValue(), kUnknownOrder)
                            : Response::envelope(0, record);
}

// All checks run before the first insert, so a refused edit leaves the order exactly as it was.
// The pointer from find() stays valid throughout because nothing here appends to orders_.
Response DemoOrders::edit(const RecordedRequest& request) {
    const QString userId = signedIn(service_, request);
    if (userId.isEmpty()) {
        return signInAgain();
    }
    QJsonObject* order = find(userId, request.queryValue(QStringLiteral("orderid")));
    if (!order) {
        return Response::envelope(1, QJsonValue(), kUnknownOrder);
    }
    if (orderText(*order, "isedit") != QLatin1String("1")) {
        return Response::envelope(1, QJsonValue(), kCannotEdit);
    }
    auto* catalogue = service_->module<DemoProducts>();
    // The product comes from the order's own "productnum", not from the request, so an edit cannot
    // move an order to another product.
    const QJsonObject product =
        catalogue ? catalogue->detail(orderText(*order, "productnum")) : QJsonObject();
    if (product.isEmpty()) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("该产品不存在"));
    }
    bool ok = false;
    const double money = request.queryValue(QStringLiteral("i_money")).toDouble(&ok);
    const double low = orderText(product, "minrange").toDouble();
    const double high = orderText(product, "maxrange").toDouble();
    // The half unit on both sides absorbs rounding in the sent amount, which is in 1/100 yuan. A
    // "maxrange" of 0 means no upper limit.
    if (!ok || money < low - 0.5 || (high > 0 && money > high + 0.5)) {
        return Response::envelope(1, QJsonValue(), kAmountRefused);
    }
    const int term = request.queryValue(QStringLiteral("i_deadline")).toInt(&ok);
    if (!ok || term < orderText(product, "minmonth").toInt() ||
        term > orderText(product, "maxmonth").toInt()) {
        return Response::envelope(1, QJsonValue(), kTermRefused);
    }
    // Each group of the product: the addresses sent, which this service handed out or the order
    // already holds.
    QStringList held;
    // Addresses are collected over all groups of the order, so a photo already held may be sent
    // again under a different group.
    const QJsonArray oldGroups = order->value(QLatin1String("imgs")).toArray();
    for (const QJsonValue& g : oldGroups) {
        for (const QJsonValue& a : g.toObject().value(QLatin1String("data")).toArray()) {
            held.append(a.toString());
        }
    }
    QJsonArray photos;
    for (const QJsonValue& g : product.value(QLatin1String("imgverify")).toArray()) {
        const QJsonObject group = g.toObject();
        const QString key = orderText(group, "key");
        // Empty parts are dropped: "a,,b" counts as two addresses, and a missing or empty value as
        // none, which is refused just below.
        const QStringList addresses = request.queryValue(key).split(u',', Qt::SkipEmptyParts);
        if (addresses.isEmpty()) {
            return Response::envelope(
                1, QJsonValue(), QStringLiteral("请上传%1的照片").arg(orderText(group, "title")));
        }
        for (const QString& address : addresses) {
            if (!held.contains(address) && !service_->isStoredFile(address)) {
                return Response::envelope(
                    1, QJsonValue(),
                    QStringLiteral("请上传%1的照片").arg(orderText(group, "title")));
            }
        }
        // The groups are rebuilt from the request alone, so an old photo whose address is not sent
        // again disappears from the order.
        photos.append(QJsonObject{{QStringLiteral("key"), key},
                                  {QStringLiteral("title"), orderText(group, "title")},
                                  {QStringLiteral("data"), QJsonArray::fromStringList(addresses)}});
    }
    // From here on nothing can refuse the edit any more. centsText() brings the amount back to
    // whole units.
    order->insert(QStringLiteral("i_money"), centsText(money));
    order->insert(QStringLiteral("i_deadline"), QString::number(term));
    order->insert(QStringLiteral("cp"), request.queryValue(QStringLiteral("cp")));
    order->insert(QStringLiteral("scp"), request.queryValue(QStringLiteral("scp")));
    order->insert(QStringLiteral("imgs"), photos);
    // The commission follows the new amount and rates, as the product's calculation gives it;
    // the breakdown's amounts with it (its other lines stay).
    const QJsonObject commission = catalogue->commission(
        orderText(*order, "productnum"), money, request.queryValue(QStringLiteral("cp")).toDouble(),
        request.queryValue(QStringLiteral("scp")).toDouble());
    setCommission(*order, commission);
    return Response::envelope(0, QJsonObject());
}

// The order stays in the list as a cancelled record. Status -2 takes it out of both search
// filters, and the two cleared flags make later edits and a second cancellation fail.
Response DemoOrders::cancel(const RecordedRequest& request) {
    const QString userId = signedIn(service_, request);
    if (userId.isEmpty()) {
        return signInAgain();
    }
    QJsonObject* order = find(userId, request.queryValue(QStringLiteral("orderid")));
    if (!order) {
        return Response::envelope(1, QJsonValue(), kUnknownOrder);
    }
    // Only an explicit "0" refuses here, while edit() asks for an explicit "1" in "isedit".
    if (orderText(*order, "iscancel") == QLatin1String("0")) {
        return Response::envelope(1, QJsonValue(), kCannotCancel);
    }
    order->insert(QStringLiteral("status"), QStringLiteral("-2"));
    order->insert(QStringLiteral("state"), kStateCancelled);
    order->insert(QStringLiteral("statusname"), kStateCancelled);
    order->insert(QStringLiteral("iscancel"), QStringLiteral("0"));
    order->insert(QStringLiteral("isedit"), QStringLiteral("0"));
    order->insert(QStringLiteral("cancelreason"),
                  request.queryValue(QStringLiteral("cancelreason")));
    return Response::envelope(0, QJsonObject());
}

Response DemoOrders::calcrebate(const RecordedRequest& request) {
    auto* catalogue = service_ ? service_->module<DemoProducts>() : nullptr;
    if (!catalogue) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("产品不存在"));
    }
    // The request is copied because only the path changes: the product module gets the same query
    // under its own path. No sign-in is checked on this side.
    RecordedRequest asked = request;
    asked.path = QStringLiteral("/product2/calcrebate");
    return catalogue->handle(asked);
}

// Called at the start of each request and of the per-user count, not on attach, because it needs
// the demo account and the product module. While either is missing it returns without setting
// seeded_, so a later call tries again.
void DemoOrders::seedDemoOrders() {
    if (!withDemoOrders_ || seeded_ || !service_) {
        return;
    }
    const QString userId = service_->accounts().userIdForMobile(DemoAccounts::kDemoMobile);
    auto* catalogue = service_->module<DemoProducts>();
    if (userId.isEmpty() || !catalogue) {
        return;
    }
    // Set before the loop, so the orders are made once, even if some products turn out to be
    // missing.
    seeded_ = true;
    struct Seed {
        const char* product;
        double wan;
        int term;
        // 60 is the completed step, the value that searchState() looks for; lower ones count as in
        // process.
        int proccess;
        int status;  // -2 cancelled, -3 refused
        const char* isedit;
        const char* iscancel;
        int photos;  // of each group, at most its limit
        const char* date;
    };
    // Oldest first; the lists show them newest first.
    static const Seed kSeeds[kDemoOrderCount] = {
        {"1001", 120, 24, 60, 1, "0", "0", 2, "2026-09-02 10:12"},
        {"1002", 8, 12, 60, 1, "0", "0", 1, "2026-09-10 15:40"},
        {"1004", 80, 3, 50, 1, "0", "0", 2, "2026-09-21 09:05"},
        {"1005", 12, 20, 40, 1, "0", "1", 1, "2026-10-03 11:30"},
        {"1006", 300, 36, 30, 1, "1", "1", 2, "2026-10-11 14:22"},
        {"1007", 250, 15, 10, -3, "0", "0", 1, "2026-10-19 16:48"},
        {"1008", 20, 12, 20, 1, "1", "1", 2, "2026-10-25 08:55"},
        {"1009", 15, 24, 10, -2, "0", "0", 1, "2026-11-02 13:10"},
        {"1010", 1234.5, 10, 60, 1, "0", "0", 2, "2026-11-09 17:35"},
        {"1011", 30, 24, 20, 1, "1", "1", 3, "2026-11-15 10:01"},
        {"1012", 50, 12, 30, 1, "1", "1", 2, "2026-11-22 12:44"},
        {"1013", 10, 6, 40, 1, "0", "1", 1, "2026-11-28 09:18"},
        {"1014", 100, 30, 50, 1, "0", "1", 2, "2026-12-03 15:27"},
        {"1015", 5, 12, 10, 1, "1", "1", 0, "2026-12-08 11:06"},
        {"1016", 60, 6, 60, 1, "0", "0", 2, "2026-12-11 16:50"},
        {"1003", 40, 24, 10, 1, "1", "1", 1, "2026-12-13 09:30"},
    };
    // Runs on across groups and orders, so neighbouring photos differ until the eight pictures
    // start over.
    int photo = 0;
    for (int i = 0; i < kDemoOrderCount; ++i) {
        const Seed& s = kSeeds[i];
        const QJsonObject product = catalogue->detail(QString::fromLatin1(s.product));
        if (product.isEmpty()) {
            continue;
        }
        // The id follows the row and not the number of orders made, so a skipped product leaves a
        // gap and the other ids stay the same. Plain numbers cannot collide with the "D" ids of
        // makeOrder().
        QJsonObject order = orderRecord(product, QString::number(1001 + i));
        order.insert(QStringLiteral("userid"), userId);
        // From 万 to 1/100 yuan: 120 becomes 120000000.
        const double cents = s.wan * 1000000.0;
        order.insert(QStringLiteral("i_money"), centsText(cents));
        order.insert(QStringLiteral("i_deadline"), QString::number(s.term));
        order.insert(QStringLiteral("cp"), orderText(product, "cp"));
        order.insert(QStringLiteral("scp"), orderText(product, "scp"));
        // The first row has 120000000 / 100 = 1200000 yuan, and 0.4 per cent of that is 4800.00.
        // The second has 80000 yuan at 0.5 per cent, 400.00. The rate starts again at 0.4 after
        // six rows.
        const double yuan = cents / 100.0;
        // The commission: the demo's usual 0.4 to 0.9 per cent of the amount.
        const double base = yuan * (0.4 + 0.1 * (i % 6)) / 100.0;
        order.insert(QStringLiteral("money"), QString::number(base, 'f', 2));
        QJsonArray detail{QJsonObject{{QStringLiteral("title"), QStringLiteral("基础佣金")},
                                      {QStringLiteral("content"),
                                       QString::number(base, 'f', 2) + QStringLiteral("元")}},
                          QJsonObject{{QStringLiteral("title"), QStringLiteral("返佣方式")},
                                      {QStringLiteral("content"), orderText(product, "gongshi")}}};
        // Applies to i = 4, 9 and 14, the orders 1005, 1010 and 1015. setCommission() copes with
        // the empty list by appending its lines.
        if (i % 5 == 4) {
            detail = QJsonArray();  // some orders carry no breakdown
        }
        order.insert(QStringLiteral("show"), QJsonObject{{QStringLiteral("moneydetail"), detail}});
        order.insert(QStringLiteral("proccess"), QString::number(s.proccess));
        order.insert(QStringLiteral("status"), QString::number(s.status));
        // Every step below 60 shows the same waiting state; a cancelled or refused status then
        // replaces it, whatever the step.
        QString state = s.proccess == 60 ? kStateDone : kStateNew;
        if (s.status == -2) {
            state = kStateCancelled;
        } else if (s.status == -3) {
            state = kStateRefused;
            order.insert(QStringLiteral("refusereason"),
                         QStringLiteral("客户征信记录不符合该产品的要求。"));
        }
        order.insert(QStringLiteral("state"), state);
        order.insert(QStringLiteral("statusname"), state);
        order.insert(QStringLiteral("isedit"), QString::fromLatin1(s.isedit));
        order.insert(QStringLiteral("iscancel"), QString::fromLatin1(s.iscancel));
        QJsonArray groups;
        for (const QJsonValue& g : product.value(QLatin1String("imgverify")).toArray()) {
            const QJsonObject group = g.toObject();
            QJsonArray data;
            // A group without a readable limit counts as 0 and gets no photos, though the group
            // itself is still listed.
            const int count = qMin(s.photos, orderText(group, "limit").toInt());
            for (int k = 0; k < count; ++k) {
                data.append(photoAddress(photo++ % kDemoPhotoCount));
            }
            groups.append(QJsonObject{{QStringLiteral("key"), orderText(group, "key")},
                                      {QStringLiteral("title"), orderText(group, "title")},
                                      {QStringLiteral("data"), data}});
        }
        order.insert(QStringLiteral("imgs"), groups);
        // Cursors grow with the age order of the table, and orders sent later continue the same
        // counter, so each cursor in the list is unique.
        order.insert(QStringLiteral("cursor"), QString::number(nextCursor_++));
        order.insert(QStringLiteral("odate"), QString::fromLatin1(s.date));
        orders_.append(order);
    }
}

}  // namespace sandbox
