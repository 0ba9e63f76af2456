/*
 * Serves the signed-in user's side of the demo transfer market: creating and changing one's own
 * transfers, seeing and choosing their takers, and paging through one's lists. Each request
 * handler first resolves the asker through the service's accounts and answers -1 when there is
 * none, also when no service is attached; refusals answer 1 and successes 0. All of them work on
 * the same in-memory state, records_ for the transfers and takes_ for who took which, so a change
 * made by one handler shows in the next answer of another. A transfer is published as "open", and
 * completing it moves it to "done" with a "winner", after which it can be neither edited nor
 * completed again.
 */
#include <QDateTime>
#include <QJsonArray>
#include <algorithm>

#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/DemoTransfers.h"

// The demo market's own side: publishing and editing, the takers and the completion, one's
// lists, and the taker's organisation.
namespace sandbox {

// Validates the fields, borrows display names from existing records, assigns the next id and
// cursor, and puts the new record at the head of the market. Nothing is stored until all checks
// have passed.
Response DemoTransfers::publish(const RecordedRequest& request) {
    const QString asker = service_ ? service_->accounts().signedInUser(request) : QString();
    if (asker.isEmpty()) {
        return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
    }
    const auto q = [&request](const char* key) {
        return request.queryValue(QString::fromLatin1(key));
    };
    // A value of spaces only counts as missing, but accepted values are stored untrimmed. "is_nm"
    // is not in this list because the next check accepts only "1" or "2", which also refuses an
    // absent one.
    for (const char* key : {"catbigk", "i_money", "adcode", "agetypeid", "p_m", "zx", "content"}) {
        if (q(key).trimmed().isEmpty()) {
            return Response::envelope(1, QJsonValue(), QStringLiteral("请填写完整的转单信息"));
        }
    }
    bool ok = false;
    // The amount must parse as a number above zero. It is stored below without decimals, so
    // "1200.6" becomes "1201".
    const double money = q("i_money").toDouble(&ok);
    if (!ok || money <= 0 ||
        (q("is_nm") != QLatin1String("1") && q("is_nm") != QLatin1String("2"))) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("转单信息有误"));
    }
    // Names from a transfer of the same type and place.
    QString catname;
    // The two lookups are independent: the type name needs both "catbigk" and "catk" to match, the
    // place names only "adcode", so they may come from different records. Without a match the type
    // falls back to a general name and the place names stay empty.
    QString proname;
    QString cityname;
    for (const QJsonObject& r : records_) {
        if (catname.isEmpty() && transferText(r, "catbigk") == q("catbigk") &&
            transferText(r, "catk") == q("catk")) {
            catname = transferText(r, "catname");
        }
        if (proname.isEmpty() && transferText(r, "adcode") == q("adcode")) {
            proname = transferText(r, "proname");
            cityname = transferText(r, "cityname");
        }
    }
    const QJsonObject user = service_->accounts().user(asker);
    // One above the highest id in the market, and at least 5001: with 5022 as the highest the new
    // id is 5023, and an empty market starts at 5001. An id that is not a number parses as 0 and
    // so never raises the result.
    int next = 5001;
    for (const QJsonObject& r : records_) {
        next = qMax(next, transferText(r, "orderid").toInt() + 1);
    }
    // Paging finds its place by comparing cursors, so a new record needs one that no other record
    // in the market has. Taking the highest plus one ensures that; the first record of an empty
    // market gets 0.
    int cursor = 0;
    for (const QJsonObject& r : records_) {
        cursor = qMax(cursor, transferText(r, "cursor").toInt() + 1);
    }
    // Numbers are kept as text throughout, the creation time being milliseconds since the epoch.
    // Contact details and nickname are copied from the account now, so the record holds them as
    // they were at publishing.
    const QJsonObject r{
        {QStringLiteral("orderid"), QString::number(next)},
        {QStringLiteral("publisher"), asker},
        {QStringLiteral("c_jname"), transferText(user, "nickname")},
        {QStringLiteral("avatar"), transferText(user, "avatar")},
        {QStringLiteral("catbigk"), q("catbigk")},
        {QStringLiteral("catk"), q("catk")},
        {QStringLiteral("catname"), catname.isEmpty() ? QStringLiteral("其他业务") : catname},
        {QStringLiteral("i_money"), QString::number(money, 'f', 0)},
        {QStringLiteral("proname"), proname},
        {QStringLiteral("cityname"), cityname},
        {QStringLiteral("adcode"), q("adcode")},
        {QStringLiteral("ctime"), QString::number(QDateTime::currentMSecsSinceEpoch())},
        {QStringLiteral("state"), QStringLiteral("open")},
        {QStringLiteral("hashouse"), QStringLiteral("0")},
        {QStringLiteral("hascar"), QStringLiteral("0")},
        {QStringLiteral("i_typeid"), QStringLiteral("3")},
        {QStringLiteral("cursor"), QString::number(cursor)},
        {QStringLiteral("snum"), QStringLiteral("0")},
        {QStringLiteral("viewnum"), QStringLiteral("0")},
        {QStringLiteral("i_realname"), QString()},
        {QStringLiteral("m_money"), QStringLiteral("0")},
        {QStringLiteral("agetypeid"), q("agetypeid")},
        {QStringLiteral("p_m"), q("p_m")},
        {QStringLiteral("zc"), QString()},
        {QStringLiteral("zx"), q("zx")},
        {QStringLiteral("is_nm"), q("is_nm")},
        {QStringLiteral("content"), q("content")},
        {QStringLiteral("c_mobile"), transferText(user, "mobile")},
    };
    // The list is kept newest first and the own lists rely on that order without sorting.
    // Prepending shifts the existing positions, so an index obtained from find() earlier no longer
    // points at the same record.
    records_.prepend(r);
    return Response::envelope(0, QJsonObject{{QStringLiteral("orderid"), QString::number(next)}});
}

// Replaces only the description; id, cursor and creation time stay, so the transfer keeps its
// place in the lists.
Response DemoTransfers::edit(const RecordedRequest& request) {
    const QString asker = service_ ? service_->accounts().signedInUser(request) : QString();
    if (asker.isEmpty()) {
        return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
    }
    const qsizetype at = find(request.queryValue(QStringLiteral("orderid")));
    if (at < 0) {
        return Response::envelope(1, QJsonValue(), kUnknownMessage);
    }
    // A reference, not a copy, so that the insert below changes the market's own record. It must
    // not be used after records_ itself has grown or shrunk.
    QJsonObject& record = records_[at];
    if (publisherId(record) != asker || transferText(record, "state") != QLatin1String("open")) {
        return Response::envelope(1, QJsonValue(), kNotOwnMessage);
    }
    record.insert(QStringLiteral("content"), request.queryValue(QStringLiteral("content")));
    return Response::envelope(0, QJsonObject{});
}

// Lists who took one of the asker's transfers, earliest take first. The state is not checked, so
// the takers remain visible after completion, when one of them is shown as the winner.
Response DemoTransfers::takers(const RecordedRequest& request) const {
    const QString asker = service_ ? service_->accounts().signedInUser(request) : QString();
    if (asker.isEmpty()) {
        return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
    }
    const QString orderid = request.queryValue(QStringLiteral("orderid"));
    const qsizetype at = find(orderid);
    if (at < 0) {
        return Response::envelope(1, QJsonValue(), kUnknownMessage);
    }
    const QJsonObject& record = records_.at(at);
    if (publisherId(record) != asker) {
        return Response::envelope(1, QJsonValue(), kNotOwnMessage);
    }
    QList<QPair<QString, Take>> list;
    // value() yields an empty hash for a transfer nobody has taken, so the answer is then an empty
    // list and not a refusal.
    const QHash<QString, Take> takes = takes_.value(orderid);
    for (auto it = takes.cbegin(); it != takes.cend(); ++it) {
        list.append({it.key(), it.value()});
    }
    // A QHash has no dependable order, so the takes are copied to a list and sorted by time. Takes
    // with an equal time may come in either order.
    std::sort(list.begin(), list.end(),
              [](const auto& a, const auto& b) { return a.second.otime < b.second.otime; });
    QJsonArray rows;
    for (const auto& [userId, take] : list) {
        // The winner is tested before the cancelled flag, so step "30" takes precedence over "20";
        // a take that is neither gets "10".
        const bool won = transferText(record, "winner") == userId;
        rows.append(
            QJsonObject{{QStringLiteral("userid"), userId},
                        {QStringLiteral("j_jname"), takerName(userId)},
                        {QStringLiteral("avatar"), QString()},
                        {QStringLiteral("otime"), QString::number(take.otime)},
                        {QStringLiteral("step"), won              ? QStringLiteral("30")
                                                 : take.cancelled ? QStringLiteral("20")
                                                                  : QStringLiteral("10")},
                        {QStringLiteral("stepname"), won              ? QStringLiteral("已成交")
                                                     : take.cancelled ? QStringLiteral("已取消")
                                                                      : QStringLiteral("已接单")}});
    }
    return Response::envelope(0, QJsonObject{{QStringLiteral("list"), rows}});
}

// Closes an open transfer in favour of one taker. Requiring "open" means a second call is refused,
// so a chosen winner cannot be replaced.
Response DemoTransfers::complete(const RecordedRequest& request) {
    const QString asker = service_ ? service_->accounts().signedInUser(request) : QString();
    if (asker.isEmpty()) {
        return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
    }
    const QString orderid = request.queryValue(QStringLiteral("orderid"));
    const QString taker = request.queryValue(QStringLiteral("userid"));
    const qsizetype at = find(orderid);
    if (at < 0) {
        return Response::envelope(1, QJsonValue(), kUnknownMessage);
    }
    QJsonObject& record = records_[at];
    if (publisherId(record) != asker || transferText(record, "state") != QLatin1String("open")) {
        return Response::envelope(1, QJsonValue(), kNotOwnMessage);
    }
    const QHash<QString, Take> takes = takes_.value(orderid);
    // A take that was given up stays in the hash with its flag set, so being present is not enough
    // to be chosen.
    if (!takes.contains(taker) || takes.value(taker).cancelled) {
        return Response::envelope(1, QJsonValue(), kNotTakerMessage);
    }
    // Both fields belong together: "state" stops further edits and completions, while "winner" is
    // what takers() compares against. The takes are left as they are.
    record.insert(QStringLiteral("state"), QStringLiteral("done"));
    record.insert(QStringLiteral("winner"), taker);
    return Response::envelope(0, QJsonObject{});
}

// Builds a list row and sets its status from the side of the asker, as publisher or as taker. The
// order of the tests matters: the transfer's own state comes before the takes, so a finished
// transfer reads "4" even for a taker who had given it up.
QJsonObject DemoTransfers::ownRow(const QJsonObject& record, bool published,
                                  const QString& asker) const {
    QJsonObject r = row(record);
    const QString state = transferText(record, "state");
    const QString orderid = transferText(record, "orderid");
    QString status;
    QString name;
    if (state == QLatin1String("review")) {
        status = QStringLiteral("10");
        name = QStringLiteral("审核中");
    } else if (state == QLatin1String("withdrawn")) {
        // The same withdrawal reads as "cancelled by oneself" to the publisher and "cancelled by
        // the other side" to a taker.
        status = published ? QStringLiteral("3") : QStringLiteral("5");
        name = published ? QStringLiteral("自己已取消") : QStringLiteral("对方已取消");
    } else if (state == QLatin1String("done")) {
        status = QStringLiteral("4");
        name = QStringLiteral("已完结");
    } else if (!published && takes_.value(orderid).value(asker).cancelled) {
        status = QStringLiteral("3");
        name = QStringLiteral("自己已取消");
    } else if (!takes_.value(orderid).isEmpty()) {
        status = QStringLiteral("2");
        name = QStringLiteral("交易中");
    } else {
        status = QStringLiteral("1");
        name = QStringLiteral("等待接单");
    }
    r.insert(QStringLiteral("status"), status);
    r.insert(QStringLiteral("statusname"), name);
    return r;
}

// Serves both own lists: published selects the transfers the asker issued, otherwise those the
// asker took. The full list is built on each request and then cut to one page.
Response DemoTransfers::mine(const RecordedRequest& request, bool published) {
    const QString asker = service_ ? service_->accounts().signedInUser(request) : QString();
    if (asker.isEmpty()) {
        return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
    }
    QList<QJsonObject> all;
    for (const QJsonObject& r : records_) {
        const bool own = publisherId(r) == asker;
        // Takes that were given up count as well, which is how they reach the taker's list with
        // their cancelled status.
        const bool took = takes_.value(transferText(r, "orderid")).contains(asker);
        if (published ? own : took) {
            all.append(ownRow(r, published, asker));
        }
    }
    // Withdrawn transfers are held apart from the market, so they are added here, after the
    // asker's current ones whatever their age. The asker is not empty at this point, so an empty
    // demo id cannot match.
    if (published && asker == demoUserId()) {
        for (const QJsonObject& r : withdrawn_) {
            all.append(ownRow(r, true, asker));
        }
    }
    qsizetype from = 0;
    const QString cursor = request.queryValue(QStringLiteral("cursor"));
    if (request.queryValue(QStringLiteral("action")) == QLatin1String("2") && !cursor.isEmpty()) {
        // Starting at the end means an unknown cursor gives an empty page instead of the first one
        // again. With eight rows, the first page holds rows 0 to 5; sending row 5's cursor sets
        // the start to 6 and returns rows 6 and 7.
        from = all.size();
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (transferText(all.at(i), "cursor") == cursor) {
                from = i + 1;
                break;
            }
        }
    }
    QJsonArray page;
    for (qsizetype i = from; i < all.size() && page.size() < 6; ++i) {
        page.append(all.at(i));
    }
    return Response::envelope(0, QJsonObject{{QStringLiteral("list"), page}});
}

// Records the organisation on the asker's existing take; saving again overwrites the earlier
// choice.
Response DemoTransfers::saveOrganisation(const RecordedRequest& request) {
    const QString asker = service_ ? service_->accounts().signedInUser(request) : QString();
    if (asker.isEmpty()) {
        return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
    }
    const QString orderid = request.queryValue(QStringLiteral("orderid"));
    if (find(orderid) < 0) {
        return Response::envelope(1, QJsonValue(), kUnknownMessage);
    }
    const QString org = request.queryValue(QStringLiteral("orgtype"));
    // The accepted codes are not a continuous range: "5" is refused, so a comparison between 1 and
    // 6 would not do.
    const QStringList codes{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                            QStringLiteral("4"), QStringLiteral("6")};
    if (!codes.contains(org)) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("机构类型有误"));
    }
    if (!takes_.value(orderid).contains(asker)) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("您没有接这一单"));
    }
    // operator[] creates missing entries, so without the check above this line would turn the
    // asker into a taker. Only the organisation changes; the take's time and cancelled flag stay.
    takes_[orderid][asker].orgtype = org;
    return Response::envelope(0, QJsonObject{});
}

}  // namespace sandbox
