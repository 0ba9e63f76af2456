/*
 * Simulates a market of loan transfers that users publish, take and give up. Transfers are JSON
 * records in records_, with the internal fields "state", "publisher" and "winner"; takes_ holds,
 * by order id and then user id, who took what. handle() first adds the demo user's own takes, then
 * picks the method for the path. Replies go through row(), which drops the internal fields and
 * derives a status from the state and the takes. Withdrawn transfers are kept in a list apart, out
 * of reach of find() and filtered().
 */
#include "sandbox/lib/DemoTransfers.h"

#include <QDateTime>
#include <QJsonArray>
#include <algorithm>

#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoService.h"

namespace sandbox {

namespace {

// Each path is named both in paths() and in handle(); a new one has to be added to both, or it is
// either not routed here or answered as unknown.
const QString kShuaiIndex = QStringLiteral("/shuai2/index");
const QString kShuaiDetail = QStringLiteral("/shuai2/detail");
const QString kShuaiQiang = QStringLiteral("/shuai2/qiang");
const QString kShuaiCancel = QStringLiteral("/shuai2/cancel");
const QString kShuaiPublish = QStringLiteral("/shuai2/publish");
const QString kShuaiEdit = QStringLiteral("/shuai2/edit");
const QString kShuaiTakers = QStringLiteral("/shuai2/juserinfo");
const QString kShuaiComplete = QStringLiteral("/shuai2/complete");
const QString kShuaiMyPublish = QStringLiteral("/shuai2/mypublish");
const QString kShuaiMyList = QStringLiteral("/shuai2/mylist");
const QString kShuaiSave = QStringLiteral("/shuai/save");
// Transfers of others the demo consultant took: open, given up, completed with them.
const char* const kDemoTakesOpen[] = {"5006", "5009", "5011", "5014", "5020"};
// These ids follow from positions in kTransferSeeds, as the first entry becomes 5001: "5017" is
// the 17th entry, an open one, and "5010" the 10th, a completed one. None of the ids taken here
// belongs to the demo publisher. Reordering the seeds means choosing the ids again.
const char* const kDemoTakeGivenUp = "5017";
const char* const kDemoTakeWon = "5010";
// The demo consultant publishes under this marker; the real id comes from the accounts.
const char* const kDemoPublisher = "demo";

struct TransferSeed {
    const char* publisher;  // a user id, or kDemoPublisher
    const char* jname;
    const char* catbigk;
    const char* catk;
    const char* catname;
    // One 万 is 1,000,000 fen, so "300000000" is 300 万. The amount stays text in the record and
    // becomes a number only when detail() formats it.
    const char* money;  // fen
    const char* proname;
    const char* cityname;
    const char* adcode;
    const char* state;  // "open", "review" or "done"
    bool house;
    bool car;
    const char* realname;
};

// The array size is fixed by kTransferCount: an entry too many does not compile, but one too few
// leaves a zero-filled seed with null texts. Order matters as well, since it sets order id, time
// and cursor, and the second entry is the pattern for the withdrawn transfers.
const TransferSeed kTransferSeeds[DemoTransfers::kTransferCount] = {
    {"20001", "李经理", "fangdi", "fd_yz", "房产抵押", "300000000", "北京市", "北京市", "110000",
     "open", true, false, "王先生"},
    {kDemoPublisher, "演示顾问", "xinyong", "xy_gx", "工薪贷", "20000000", "上海市", "上海市",
     "310000", "open", false, false, "赵女士"},
    {"20002", "周经理", "chedi", "cd_yc", "押车", "15000000", "河北省", "石家庄市", "130100",
     "open", false, true, "孙先生"},
    {"20003", "吴顾问", "qiye", "", "企业贷款", "500000000", "广东省", "深圳市", "440300", "review",
     true, true, "郑总"},
    {"20001", "李经理", "fangdi", "fd_ez", "二押", "120000000", "河北省", "唐山市", "130200",
     "done", true, false, "钱女士"},
    {"20004", "陈经理", "xinyong", "xy_sy", "生意贷", "30000000", "浙江省", "杭州市", "330100",
     "open", false, false, "冯先生"},
    {"20002", "周经理", "fangdi", "fd_yz", "一押", "250000000", "广东省", "广州市", "440100",
     "open", true, true, "褚先生"},
    {kDemoPublisher, "演示顾问", "chedi", "cd_yz", "押证", "8000000", "北京市", "北京市", "110000",
     "review", false, true, "卫女士"},
    {"20005", "何顾问", "xinyong", "xy_gx", "工薪贷", "5000000", "四川省", "成都市", "510100",
     "open", false, false, "蒋先生"},
    {"20003", "吴顾问", "qiye", "", "企业贷款", "800000000", "江苏省", "南京市", "320100", "done",
     true, true, "沈总"},
    {"20004", "陈经理", "fangdi", "fd_yz", "一押", "180000000", "上海市", "上海市", "310000",
     "open", true, false, "韩女士"},
    {"20006", "许经理", "chedi", "cd_yc", "押车", "12000000", "河北省", "保定市", "130600", "open",
     false, true, "杨先生"},
    {kDemoPublisher, "演示顾问", "fangdi", "fd_ez", "二押", "90000000", "浙江省", "宁波市",
     "330200", "done", true, false, "朱女士"},
    {"20005", "何顾问", "xinyong", "xy_sy", "生意贷", "40000000", "四川省", "绵阳市", "510700",
     "open", false, false, "秦先生"},
    {"20006", "许经理", "qiye", "", "企业贷款", "300000000", "湖北省", "武汉市", "420100", "open",
     true, false, "尤总"},
    {"20001", "李经理", "chedi", "cd_yz", "押证", "6000000", "天津市", "天津市", "120000", "review",
     false, true, "许女士"},
    {"20002", "周经理", "xinyong", "xy_gx", "工薪贷", "3000000", "广东省", "深圳市", "440300",
     "open", false, false, "何先生"},
    {"20004", "陈经理", "fangdi", "fd_yz", "一押", "450000000", "北京市", "北京市", "110000",
     "done", true, true, "吕先生"},
    {kDemoPublisher, "演示顾问", "qiye", "", "企业贷款", "200000000", "江苏省", "苏州市", "320500",
     "open", true, false, "施总"},
    {"20003", "吴顾问", "chedi", "cd_yc", "押车", "10000000", "湖北省", "宜昌市", "420500", "open",
     false, true, "张先生"},
    {"20005", "何顾问", "fangdi", "fd_ez", "二押", "160000000", "河北省", "廊坊市", "131000",
     "open", true, false, "孔女士"},
    {"20006", "许经理", "xinyong", "xy_sy", "生意贷", "25000000", "浙江省", "杭州市", "330100",
     "open", false, false, "曹先生"},
};

}  // namespace

// Reads a field as text whether it was stored as a string or as a number, so comparisons need not
// care which. Format 'f' with 0 decimals writes 300000000 in full instead of in exponent form. A
// missing key or another type gives an empty string.
QString transferText(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString()
                        : (v.isDouble() ? QString::number(v.toDouble(), 'f', 0) : QString());
}

DemoTransfers::DemoTransfers() {
    // Read once, so that the gaps between the seeded times are exact.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < kTransferCount; ++i) {
        const TransferSeed& s = kTransferSeeds[i];
        const QString state = QString::fromLatin1(s.state);
        const QString orderid = QString::number(5001 + i);
        // The i % n fields only spread values over the rows: i_typeid, for one, runs 2, 3, 4, 5
        // and starts over. ctime puts row 0 ten minutes back and row 21 another 31.5 hours before
        // that. The cursor falls from 900000 to 899979 in the same order.
        QJsonObject r{
            {QStringLiteral("orderid"), orderid},
            {QStringLiteral("publisher"), QString::fromLatin1(s.publisher)},
            {QStringLiteral("c_jname"), QString::fromUtf8(s.jname)},
            {QStringLiteral("avatar"), QString()},
            {QStringLiteral("catbigk"), QString::fromLatin1(s.catbigk)},
            {QStringLiteral("catk"), QString::fromLatin1(s.catk)},
            {QStringLiteral("catname"), QString::fromUtf8(s.catname)},
            {QStringLiteral("i_money"), QString::fromLatin1(s.money)},
            {QStringLiteral("proname"), QString::fromUtf8(s.proname)},
            {QStringLiteral("cityname"), QString::fromUtf8(s.cityname)},
            {QStringLiteral("adcode"), QString::fromLatin1(s.adcode)},
            // Newest first: every older one an hour and a half earlier.
            {QStringLiteral("ctime"), QString::number(now - qint64(i) * 5400000 - 600000)},
            {QStringLiteral("state"), state},
            {QStringLiteral("hashouse"), s.house ? QStringLiteral("1") : QStringLiteral("0")},
            {QStringLiteral("hascar"), s.car ? QStringLiteral("1") : QStringLiteral("0")},
            {QStringLiteral("i_typeid"), QString::number(2 + i % 4)},
            {QStringLiteral("cursor"), QString::number(900000 - i)},
            {QStringLiteral("snum"), QString::number(1 + i % 5)},
            {QStringLiteral("viewnum"), QString::number(12 + i * 7)},
            {QStringLiteral("i_realname"), QString::fromUtf8(s.realname)},
            {QStringLiteral("m_money"), QString::number(1000000 * (1 + i % 7))},
            {QStringLiteral("agetypeid"), QString::number(1 + i % 8)},
            {QStringLiteral("p_m"), QString::number(1 + i % 6)},
            {QStringLiteral("zc"), QString::number(1 + i % 5)},
            {QStringLiteral("zx"), QString::number(1 + i % 3)},
            {QStringLiteral("content"),
             QStringLiteral("客户%1，%2%3，需%4，资料齐全，可随时面谈。")
                 .arg(QString::fromUtf8(s.realname), QString::fromUtf8(s.proname),
                      QString::fromUtf8(s.cityname), QString::fromUtf8(s.catname))},
            {QStringLiteral("c_mobile"), QStringLiteral("1390000%1").arg(1000 + i)},
        };
        records_.append(r);
    }
    // Three the demo consultant withdrew: only their publisher still sees them.
    const char* const withdrawn[][3] = {
        {"押车", "chedi", "cd_yc"}, {"工薪贷", "xinyong", "xy_gx"}, {"二押", "fangdi", "fd_ez"}};
    for (int i = 0; i < 3; ++i) {
        // Starts from a copy of the second seed, which carries the demo marker as publisher, and
        // replaces the id, category, time, cursor and state. The amount, city, client and
        // description stay those of the original. The times lie 30, 31 and 32 days back, and the
        // cursors sit far below those of the rows above.
        QJsonObject r = records_.at(1);
        r.insert(QStringLiteral("orderid"), QString::number(5901 + i));
        r.insert(QStringLiteral("catname"), QString::fromUtf8(withdrawn[i][0]));
        r.insert(QStringLiteral("catbigk"), QString::fromLatin1(withdrawn[i][1]));
        r.insert(QStringLiteral("catk"), QString::fromLatin1(withdrawn[i][2]));
        r.insert(QStringLiteral("ctime"), QString::number(now - qint64(30 + i) * 86400000));
        r.insert(QStringLiteral("cursor"), QString::number(800000 - i));
        r.insert(QStringLiteral("state"), QStringLiteral("withdrawn"));
        withdrawn_.append(r);
    }
    // Takers of one of the demo consultant's open transfers; one of them gave up.
    takes_[kTakenTransfer].insert(QStringLiteral("20001"), Take{false, now - 3600000, QString()});
    // The first value is the cancelled flag and the second the time of taking, here 40 minutes
    // ago, between the other two at 60 and 20. A take that was given up stays in the map with its
    // flag set.
    takes_[kTakenTransfer].insert(QStringLiteral("20004"), Take{true, now - 2400000, QString()});
    takes_[kTakenTransfer].insert(QStringLiteral("20006"), Take{false, now - 1200000, QString()});
}

QStringList DemoTransfers::paths() const {
    return {kShuaiIndex,  kShuaiDetail,   kShuaiQiang,     kShuaiCancel, kShuaiPublish, kShuaiEdit,
            kShuaiTakers, kShuaiComplete, kShuaiMyPublish, kShuaiMyList, kShuaiSave};
}

// Empty while no service is attached; callers have to treat that as no demo user yet.
QString DemoTransfers::demoUserId() const {
    return service_ ? service_->accounts().userIdForMobile(DemoAccounts::kDemoMobile) : QString();
}

// The marker is turned into a real id at each read instead of in the constructor, because the
// accounts can be reached only once service_ is set.
QString DemoTransfers::publisherId(const QJsonObject& record) const {
    const QString p = transferText(record, "publisher");
    return p == QLatin1String(kDemoPublisher) ? demoUserId() : p;
}

// Gives the index in records_, or -1. The index is good only until records_ gains or loses an
// entry before it.
qsizetype DemoTransfers::find(const QString& orderid) const {
    for (qsizetype i = 0; i < records_.size(); ++i) {
        if (transferText(records_.at(i), "orderid") == orderid) {
            return i;
        }
    }
    return -1;
}

QJsonObject DemoTransfers::row(const QJsonObject& record) const {
    const QString state = transferText(record, "state");
    // Works on a copy; the stored record keeps its internal fields, which the other methods still
    // need.
    QJsonObject r = record;
    r.remove(QStringLiteral("state"));
    r.remove(QStringLiteral("publisher"));
    r.remove(QStringLiteral("winner"));
    r.insert(QStringLiteral("c_userid"), publisherId(record));
    // The list-row coding: "1" open, "2" in trade, "4" completed, "10" under review.
    const bool taken = !takes_.value(transferText(record, "orderid")).isEmpty();
    // The state is tested before the takes, because a completed transfer can have takes too: 5010
    // has the demo user's and must still read "4". An entry in takes_ counts even when it is
    // marked cancelled.
    if (state == QLatin1String("review")) {
        r.insert(QStringLiteral("status"), QStringLiteral("10"));
        r.insert(QStringLiteral("statusname"), QStringLiteral("审核中"));
    } else if (state == QLatin1String("done")) {
        r.insert(QStringLiteral("status"), QStringLiteral("4"));
        r.insert(QStringLiteral("statusname"), QStringLiteral("已完结"));
    } else if (taken) {
        r.insert(QStringLiteral("status"), QStringLiteral("2"));
        r.insert(QStringLiteral("statusname"), QStringLiteral("交易中"));
    } else {
        r.insert(QStringLiteral("status"), QStringLiteral("1"));
        r.insert(QStringLiteral("statusname"), QStringLiteral("可接单"));
    }
    return r;
}

QList<QJsonObject> DemoTransfers::transfers() const {
    QList<QJsonObject> list;
    for (const QJsonObject& r : records_) {
        list.append(row(r));
    }
    return list;
}

QList<QJsonObject> DemoTransfers::filtered(const QString& status, const QString& catbigk,
                                           const QString& catk, const QString& adcode) const {
    // Empty filters let everything through, and so does a status other than "20" or "30", which
    // leaves transfers under review in the list. The tests run on the stored records, since row()
    // removes "state".
    const QString area = adcode.trimmed();
    QList<QJsonObject> list;
    for (const QJsonObject& r : records_) {
        const QString state = transferText(r, "state");
        if (status == QLatin1String("20") && state != QLatin1String("open")) {
            continue;
        }
        if (status == QLatin1String("30") && state != QLatin1String("done")) {
            continue;
        }
        if (!catbigk.isEmpty() && transferText(r, "catbigk") != catbigk) {
            continue;
        }
        if (!catk.isEmpty() && transferText(r, "catk") != catk) {
            continue;
        }
        if (!area.isEmpty()) {
            const QString code = transferText(r, "adcode");
            // A province code ("130000") covers its cities ("130100").
            const bool province = area.endsWith(QLatin1String("0000"));
            // "130000" is cut to "13" and so matches "130100", "130600" and "131000", while
            // "130100" matches only itself.
            if (province ? !code.startsWith(area.left(2)) : code != area) {
                continue;
            }
        }
        list.append(row(r));
    }
    return list;
}

Response DemoTransfers::index(const RecordedRequest& request) const {
    const QList<QJsonObject> all = filtered(
        request.queryValue(QStringLiteral("status")), request.queryValue(QStringLiteral("catbigk")),
        request.queryValue(QStringLiteral("catk")), request.queryValue(QStringLiteral("adcode")));
    bool ok = false;
    // The "offset" parameter is the number of rows wanted, not a position. A missing, malformed,
    // zero or negative value gives 6.
    int size = request.queryValue(QStringLiteral("offset")).toInt(&ok);
    if (!ok || size <= 0) {
        size = 6;
    }
    qsizetype from = 0;
    const QString cursor = request.queryValue(QStringLiteral("cursor"));
    // Action "2" continues below the row with the given cursor; other requests start at the top.
    // Unfiltered, the first page of six ends at cursor "899995", and the next request finds it at
    // index 5 and starts at 6. The search runs over the filtered list, so a client has to repeat
    // its filters while paging.
    if (request.queryValue(QStringLiteral("action")) == QLatin1String("2") && !cursor.isEmpty()) {
        // Presets the end of the list, so a cursor that is not found gives an empty page instead
        // of the first one again.
        from = all.size();
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (transferText(all.at(i), "cursor") == cursor) {
                from = i + 1;
                break;
            }
        }
    }
    QJsonArray page;
    for (qsizetype i = from; i < all.size() && page.size() < size; ++i) {
        page.append(all.at(i));
    }
    return Response::envelope(0, QJsonObject{{QStringLiteral("list"), page}});
}

Response DemoTransfers::detail(const RecordedRequest& request) const {
    const qsizetype at = find(request.queryValue(QStringLiteral("orderid")));
    if (at < 0) {
        return Response::envelope(1, QJsonValue(), kUnknownMessage);
    }
    const QJsonObject& record = records_.at(at);
    // row() has already set a status in the list's coding; the inserts below overwrite it with the
    // detail's own.
    QJsonObject d = row(record);
    const QString state = transferText(record, "state");
    // The detail's coding: "10" under review, "20" open, "25" taken, "30" completed.
    const QString asker = service_ ? service_->accounts().signedInUser(request) : QString();
    const QHash<QString, Take> takes = takes_.value(transferText(record, "orderid"));
    // Without a signed-in user this is false, so a visitor sees the transfer as one they have not
    // taken.
    const bool took = !asker.isEmpty() && takes.contains(asker);
    // "20" stays for an open transfer that others took, as the detail shows the asker's own
    // position where the list shows that of the transfer.
    QString status = QStringLiteral("20");
    QString statusname = QString();
    if (state == QLatin1String("review")) {
        status = QStringLiteral("10");
        statusname = QStringLiteral("审核中");
    } else if (state == QLatin1String("done")) {
        status = QStringLiteral("30");
        statusname = QStringLiteral("已完结");
    } else if (took && !takes.value(asker).cancelled) {
        status = QStringLiteral("25");
        statusname = QStringLiteral("交易中");
    }
    d.insert(QStringLiteral("status"), status);
    d.insert(QStringLiteral("statusname"), statusname);
    // isjie stays "1" after giving up, and jcancel tells the two cases apart. For the demo user
    // 5006 gives status "25", isjie "1", jcancel "0"; 5017 gives "20", "1", "1".
    d.insert(QStringLiteral("isjie"), took ? QStringLiteral("1") : QStringLiteral("0"));
    d.insert(QStringLiteral("jcancel"),
             took && takes.value(asker).cancelled ? QStringLiteral("1") : QStringLiteral("0"));
    // The winner is someone who also took the transfer. So 5010 shows step "30" to the demo user
    // and "0" to a person who never took it.
    const bool won = took && transferText(record, "winner") == asker;
    d.insert(QStringLiteral("step"), won    ? QStringLiteral("30")
                                     : took ? QStringLiteral("10")
                                            : QStringLiteral("0"));
    const QString orderid = transferText(record, "orderid");
    // Dividing fen by 1,000,000 gives 万, so "300000000" is shared as "300.00". An amount that is
    // no number would read "0.00".
    d.insert(
        QStringLiteral("share"),
        QJsonObject{{QStringLiteral("url"),
                     QStringLiteral("https://www.loanbroker.example/s/%1").arg(orderid)},
                    {QStringLiteral("content"),
                     QStringLiteral("%1 %2 万转单")
                         .arg(transferText(record, "catname"),
                              QString::asprintf(
                                  "%.2f", transferText(record, "i_money").toDouble() / 1000000.0))},
                    {QStringLiteral("icon"), QString()}});
    return Response::envelope(0, d);
}

// Adds the signed-in user as a taker. The checks come before the write, so a refused request
// changes nothing. The transfer stays "open" after a take, which lets several users take the same
// one. Code -1 marks a missing sign-in, as opposed to 1 for the other refusals.
Response DemoTransfers::qiang(const RecordedRequest& request) {
    const QString orderid = request.queryValue(QStringLiteral("orderid"));
    const qsizetype at = find(orderid);
    if (at < 0) {
        return Response::envelope(1, QJsonValue(), kUnknownMessage);
    }
    const QString asker = service_ ? service_->accounts().signedInUser(request) : QString();
    if (asker.isEmpty()) {
        return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
    }
    const QJsonObject& record = records_.at(at);
    if (publisherId(record) == asker) {
        return Response::envelope(1, QJsonValue(), kOwnMessage);
    }
    // A cancelled take is still in the map, so whoever gave a transfer up cannot take it again.
    // Standing before the state test, this also tells a taker of a completed transfer that they
    // took it, not that it is closed.
    if (takes_.value(orderid).contains(asker)) {
        return Response::envelope(1, QJsonValue(), kTakenMessage);
    }
    if (transferText(record, "state") != QLatin1String("open")) {
        return Response::envelope(1, QJsonValue(), kClosedMessage);
    }
    // operator[] creates the inner map at the first take. The check above uses value() instead,
    // which leaves takes_ as it was.
    takes_[orderid].insert(asker, Take{false, QDateTime::currentMSecsSinceEpoch(), QString()});
    return Response::envelope(0, QJsonObject{});
}

Response DemoTransfers::cancel(const RecordedRequest& request) {
    const QString orderid = request.queryValue(QStringLiteral("orderid"));
    const QString asker = service_ ? service_->accounts().signedInUser(request) : QString();
    if (asker.isEmpty()) {
        return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
    }
    if (find(orderid) < 0) {
        return Response::envelope(1, QJsonValue(), kUnknownMessage);
    }
    // find() is used rather than operator[], so a refused cancel leaves no empty entry behind. The
    // iterator is a mutable one, as the flag is then set in the stored take.
    auto takes = takes_.find(orderid);
    // A second cancel by the same user gets the same refusal as one by a user who never took the
    // transfer.
    if (takes == takes_.end() || !takes->contains(asker) || takes->value(asker).cancelled) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("您没有接这一单"));
    }
    (*takes)[asker].cancelled = true;
    return Response::envelope(0, QJsonObject{});
}

// Looks through the seeds first, because the takers seeded in the constructor are ids from that
// table. A publisher who appears several times has the same name each time, so the first match
// will do. Other users get the nickname from their account.
QString DemoTransfers::takerName(const QString& userId) const {
    for (const TransferSeed& seed : kTransferSeeds) {
        if (userId == QLatin1String(seed.publisher)) {
            return QString::fromUtf8(seed.jname);
        }
    }
    return service_ ? transferText(service_->accounts().user(userId), "nickname") : QString();
}

void DemoTransfers::seedDemoTakes() {
    const QString demo = demoUserId();
    // The takes need the demo user's real id, so this waits for the first request at which the
    // accounts can give one. Until then the flag stays unset and the next request tries again.
    // Once set, it keeps a later request from writing the seeds over a take the user has cancelled
    // since.
    if (demoTakesSeeded_ || demo.isEmpty()) {
        return;
    }
    demoTakesSeeded_ = true;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    int i = 0;
    for (const char* id : kDemoTakesOpen) {
        // i grows before it is used, so the five takes lie 2, 4, 6, 8 and 10 hours back.
        takes_[QString::fromLatin1(id)].insert(demo, Take{false, now - 7200000 * ++i, QString()});
    }
    takes_[QString::fromLatin1(kDemoTakeGivenUp)].insert(demo,
                                                         Take{true, now - 86400000, QString()});
    takes_[QString::fromLatin1(kDemoTakeWon)].insert(demo, Take{false, now - 172800000, QString()});
    // The winner is written into the record, not the take; detail() compares it with the asker,
    // and row() removes it from replies.
    const qsizetype won = find(QString::fromLatin1(kDemoTakeWon));
    if (won >= 0) {
        records_[won].insert(QStringLiteral("winner"), demo);
    }
}

Response DemoTransfers::handle(const RecordedRequest& request) {
    // Comes before the dispatch so that the first request already sees the demo user's takes,
    // whichever path it asks for.
    seedDemoTakes();
    const QString path = request.path;
    if (path == kShuaiSave) {
        return saveOrganisation(request);
    }
    if (path == kShuaiMyPublish || path == kShuaiMyList) {
        // One method answers both lists; the flag says whether the request came for the published
        // one.
        return mine(request, path == kShuaiMyPublish);
    }
    if (path == kShuaiIndex) {
        return index(request);
    }
    if (path == kShuaiDetail) {
        return detail(request);
    }
    if (path == kShuaiQiang) {
        return qiang(request);
    }
    if (path == kShuaiCancel) {
        return cancel(request);
    }
    if (path == kShuaiPublish) {
        return publish(request);
    }
    if (path == kShuaiEdit) {
        return edit(request);
    }
    if (path == kShuaiTakers) {
        return takers(request);
    }
    if (path == kShuaiComplete) {
        return complete(request);
    }
    // Reached only for a path that has no branch above.
    return Response::envelope(1, QJsonValue(), QStringLiteral("unknown path"));
}

}  // namespace sandbox
