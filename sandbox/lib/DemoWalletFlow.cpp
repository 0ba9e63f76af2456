// The wallet module's account flow, coupons and payment-provider registration.
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QUrl>
#include <iterator>

#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/DemoWallet.h"

namespace sandbox {

namespace {

// Status 1 with null data marks a refusal; the successful JSON answers here carry status 0 and an
// object.
Response refuseFlow(const QString& message) {
    return Response::envelope(1, QJsonValue(), message);
}

// The movements' own type codes: 1 top-up, 2 withdrawal, 3 payment, 5 commission, 6 partner
// income, 7 withdrawal fee, 8 commission taken back.
struct FlowKind {
    const char* typeId;
    const char* name;
    const char* remark;
    // A magnitude without a sign: outgoing kinds are positive here too, and isNegative() tells the
    // direction from the type code.
    qlonglong fen;
};

// Order matters: flow() gives the row i days back the entry i % 10, so the first entry is today's
// and each entry turns up three times in thirty rows.
constexpr FlowKind kFlowKinds[] = {
    {"5", "返佣", "订单放款返佣", 60000},   {"1", "充值", "账户充值", 100000},
    {"6", "合伙收益", "合伙人分成", 12345}, {"2", "提现", "提现到银行卡", 50000},
    {"7", "提现手续费", "提现手续费", 200}, {"5", "返佣", "订单放款返佣", 123456},
    {"3", "支付", "购买报单服务", 9900},    {"8", "返佣扣回", "订单退回扣回返佣", 30000},
    {"6", "合伙收益", "合伙人分成", 880},   {"5", "返佣", "订单放款返佣", 2500000},
};

// Any code not named here, an unknown one included, counts as income.
bool isNegative(const QString& typeId) {
    return typeId == QLatin1String("2") || typeId == QLatin1String("3") ||
           typeId == QLatin1String("7") || typeId == QLatin1String("8");
}

// Two decimals are kept even for whole amounts: 12345 gives "123.45" and 200 gives "2.00".
QString yuanText(qlonglong fen) {
    return QString::number(double(fen) / 100, 'f', 2);
}

}  // namespace

// flowHandle() answers only the first four of these. The registration page, its "/done" step and
// the coupon desk have handlers of their own that take no user id, because those requests name the
// user by ticket or by query value, or concern every user.
QStringList DemoWallet::flowPaths() {
    return {QStringLiteral("/pay/flow"),
            QStringLiteral("/pay/flowdetail"),
            QStringLiteral("/coupon/index"),
            QStringLiteral("/chinapnr/regist"),
            kRegistPage,
            kRegistPage + QStringLiteral("/done"),
            kCouponDesk,
            kCouponDesk + QStringLiteral("/use")};
}

Response DemoWallet::flowHandle(const QString& userId, const RecordedRequest& request) {
    if (request.path == QLatin1String("/pay/flow")) {
        return flowPage(userId, request);
    }
    if (request.path == QLatin1String("/pay/flowdetail")) {
        return flowDetail(userId, request);
    }
    if (request.path == QLatin1String("/coupon/index")) {
        return Response::envelope(0, QJsonObject{{QStringLiteral("list"), coupons(userId)}});
    }
    if (request.path == QLatin1String("/chinapnr/regist")) {
        return providerRegist(userId, request);
    }
    return refuseFlow(QStringLiteral("未知接口"));
}

// An empty tab lists everything, like "0", while an unknown tab lists nothing. Types "3" and "8"
// belong to no tab of their own, so those rows show only under "0" or the empty tab.
bool DemoWallet::inFlowTab(const QString& tab, const QString& rowType) {
    if (tab == QLatin1String("0") || tab.isEmpty()) {
        return true;
    }
    if (tab == QLatin1String("1")) {
        return rowType == QLatin1String("1");
    }
    if (tab == QLatin1String("2")) {
        return rowType == QLatin1String("2") || rowType == QLatin1String("7");
    }
    if (tab == QLatin1String("3")) {
        return rowType == QLatin1String("5");
    }
    if (tab == QLatin1String("4")) {
        return rowType == QLatin1String("6");
    }
    return false;
}

// Builds the demo rows on the first call for a user and stores them, so ids, cursors and dates
// stay the same on later calls. The test is for the key, not for content: an empty list given to
// setFlow() stays empty. Without an attached service nobody counts as the new user.
QJsonArray DemoWallet::flow(const QString& userId) {
    if (!flows_.contains(userId)) {
        // Thirty movements, one a day back from today; a new user has not withdrawn yet.
        const bool newUser = service_ && service_->accounts().userIdForMobile(
                                             DemoAccounts::kDemoNewUserMobile) == userId;
        QJsonArray rows;
        const QDate today = QDate::currentDate();
        const int count = 30;
        // Runs from the oldest day to today so that cursors grow with time, while prepend() leaves
        // the newest row in front. With the counter at 1000, i = 29 becomes F1000 and i = 0
        // becomes F1029. The counter is shared by all users, so the next user's rows would start
        // at F1030.
        for (int i = count - 1; i >= 0; --i) {
            const FlowKind& kind = kFlowKinds[i % std::size(kFlowKinds)];
            QString typeId = QString::fromLatin1(kind.typeId);
            QString name = QString::fromUtf8(kind.name);
            QString remark = QString::fromUtf8(kind.remark);
            // The row is relabelled as a commission rather than dropped, so a new user still has
            // thirty rows. The amount stays that of the replaced kind: i = 3 is a commission of
            // 50003 fen.
            if (newUser && (typeId == QLatin1String("2") || typeId == QLatin1String("7"))) {
                typeId = QStringLiteral("5");
                name = QStringLiteral("返佣");
                remark = QStringLiteral("订单放款返佣");
            }
            const int cursor = nextFlowCursor_++;
            // Adding i to the amount tells repeats of a kind apart: 60000, 60010 and 60020 fen for
            // i = 0, 10 and 20. Hours stay within 9 to 17; i = 29 gives 11:23. "cursor" and
            // "money" are stored as strings, and the readers below go through toString() first, so
            // rows passed to setFlow() need strings as well.
            rows.prepend(QJsonObject{
                {QStringLiteral("id"), QStringLiteral("F%1").arg(cursor)},
                {QStringLiteral("cursor"), QString::number(cursor)},
                {QStringLiteral("typename"), name},
                {QStringLiteral("typeid"), typeId},
                {QStringLiteral("remark"), remark},
                {QStringLiteral("money"), QString::number(kind.fen + i)},
                {QStringLiteral("cdate"), today.addDays(-i).toString(QStringLiteral("yyyy-MM-dd")) +
                                              QStringLiteral(" %1:%2").arg(9 + i % 9).arg(
                                                  i * 7 % 60, 2, 10, QLatin1Char('0'))}});
        }
        flows_.insert(userId, rows);
    }
    return flows_.value(userId);
}

void DemoWallet::addFlow(const QString& userId, const QString& typeId, const QString& typeName,
                         const QString& remark, qlonglong fen) {
    // Fetching through flow() first matters: storing a single row for a user without a list would
    // make flow() find the key and never build the thirty demo rows. The new cursor is taken
    // afterwards, so it is above the generated ones: F1030 after F1000 to F1029.
    QJsonArray rows = flow(userId);
    const int cursor = nextFlowCursor_++;
    rows.prepend(QJsonObject{{QStringLiteral("id"), QStringLiteral("F%1").arg(cursor)},
                             {QStringLiteral("cursor"), QString::number(cursor)},
                             {QStringLiteral("typename"), typeName},
                             {QStringLiteral("typeid"), typeId},
                             {QStringLiteral("remark"), remark},
                             {QStringLiteral("money"), QString::number(fen)},
                             {QStringLiteral("cdate"), QDateTime::currentDateTime().toString(
                                                           QStringLiteral("yyyy-MM-dd HH:mm"))}});
    flows_.insert(userId, rows);
}

// "/pay/flow": "typeid" the tab, "cursor" and "action" ("" the newest, "1" newer than the
// cursor, "2" older than it), "offset" the page's length. Rows come newest first.
Response DemoWallet::flowPage(const QString& userId, const RecordedRequest& request) {
    const QString tab = request.queryValue(QStringLiteral("typeid"));
    const QString action = request.queryValue(QStringLiteral("action"));
    const int cursor = request.queryValue(QStringLiteral("cursor")).toInt();
    int size = request.queryValue(QStringLiteral("offset")).toInt();
    // A missing or unreadable length parses as 0 and falls back to 10. A length above 50 also
    // becomes 10, not 50.
    if (size <= 0 || size > 50) {
        size = 10;
    }
    QJsonArray list;
    for (const QJsonValue& value : flow(userId)) {
        const QJsonObject row = value.toObject();
        if (!inFlowTab(tab, row.value(QStringLiteral("typeid")).toString())) {
            continue;
        }
        const int rowCursor = row.value(QStringLiteral("cursor")).toString().toInt();
        // Both comparisons leave out the row at the cursor itself, so a page never repeats the row
        // the caller already holds. With any other action the cursor is ignored.
        if ((action == QLatin1String("1") && rowCursor <= cursor) ||
            (action == QLatin1String("2") && rowCursor >= cursor)) {
            continue;
        }
        list.append(row);
    }
    // The page must adjoin the cursor, or rows between the two would be skipped. On tab "0" with
    // rows 1029 to 1000, cursor 1005 and length 10, action "1" leaves 1029 to 1006 and drops the
    // first fourteen, giving 1015 to 1006.
    if (action == QLatin1String("1")) {
        // The newest rows after the cursor: the last ones before it in this order.
        while (list.size() > size) {
            list.removeFirst();
        }
    } else {
        // Here the surplus is at the old end: action "2" with cursor 1020 and length 10 leaves
        // 1019 to 1000 and keeps 1019 to 1010.
        while (list.size() > size) {
            list.removeLast();
        }
    }
    return Response::envelope(0, QJsonObject{{QStringLiteral("list"), list}});
}

// "/pay/flowdetail": "id" of one of the user's movements.
Response DemoWallet::flowDetail(const QString& userId, const RecordedRequest& request) {
    const QString id = request.queryValue(QStringLiteral("id"));
    // Only this user's rows are searched, so the id of another user's generated movement ends in
    // the refusal below.
    for (const QJsonValue& value : flow(userId)) {
        const QJsonObject row = value.toObject();
        if (row.value(QStringLiteral("id")).toString() != id) {
            continue;
        }
        const QString typeId = row.value(QStringLiteral("typeid")).toString();
        const qlonglong fen = row.value(QStringLiteral("money")).toString().toLongLong();
        // Chooses both the label and the sign, since the stored amount has none: a withdrawal of
        // 50003 fen is shown as "-500.03".
        const bool out = isNegative(typeId);
        const auto pair = [](const QString& key, const QString& value) {
            return QJsonObject{{QStringLiteral("key"), key}, {QStringLiteral("value"), value}};
        };
        // Types without an explanation still send "bottom", with an empty key and value, so the
        // reply has the same shape for every type.
        QJsonObject bottom = pair(QString(), QString());
        if (typeId == QLatin1String("5")) {
            bottom = pair(QStringLiteral("说明"),
                          QStringLiteral("订单放款后按产品返佣比例计算的返佣，已计入可提现余额。"
                                         "如对金额有疑问，请在七个工作日内联系客服核实。"));
        } else if (typeId == QLatin1String("2")) {
            bottom = pair(QStringLiteral("说明"),
                          QStringLiteral("提现申请提交后三个工作日内到账，请留意银行卡入账通知。"));
        }
        return Response::envelope(
            0,
            QJsonObject{
                {QStringLiteral("top"),
                 pair(out ? QStringLiteral("支出金额") : QStringLiteral("收入金额"),
                      (out ? QStringLiteral("-") : QStringLiteral("+")) + yuanText(fen))},
                {QStringLiteral("content"),
                 QJsonArray{
                     pair(QStringLiteral("类型"), row.value(QStringLiteral("typename")).toString()),
                     pair(QStringLiteral("时间"), row.value(QStringLiteral("cdate")).toString()),
                     pair(QStringLiteral("流水号"), id),
                     pair(QStringLiteral("备注"), row.value(QStringLiteral("remark")).toString())}},
                {QStringLiteral("bottom"), bottom}});
    }
    return refuseFlow(QStringLiteral("交易记录不存在"));
}

// Like flow(), creates the list on first use and keeps it, so later status changes last and the
// end dates stay as first computed.
QJsonArray DemoWallet::coupons(const QString& userId) {
    if (!coupons_.contains(userId)) {
        const auto coupon = [&userId](const char* status, const char* typeId, const QString& title,
                                      const char* order, const QString& end, const char* money) {
            // The user id is appended to the order id, so the same demo coupon has a different
            // "orderid" for each user.
            return QJsonObject{{QStringLiteral("status"), QString::fromLatin1(status)},
                               {QStringLiteral("typeid"), QString::fromLatin1(typeId)},
                               {QStringLiteral("title"), title},
                               {QStringLiteral("orderid"), QString::fromLatin1(order) + userId},
                               {QStringLiteral("end"), end},
                               {QStringLiteral("money"), QString::fromLatin1(money)}};
        };
        const QString later =
            QDate::currentDate().addMonths(6).toString(QStringLiteral("yyyy-MM-dd")) +
            QStringLiteral(" 23:59:59");
        // Three of the five have status "1" and so appear on the coupon desk; the other two give
        // the application examples of statuses "2" and "3".
        coupons_.insert(
            userId,
            QJsonArray{coupon("1", "3", QStringLiteral("Daxulo咖啡券"), "C3001-", "-1", "3000"),
                       coupon("1", "2", QStringLiteral("报单立减券"), "C2001-", later, "5000"),
                       coupon("1", "5", QStringLiteral("会员体验券"), "C5001-", later, "2000"),
                       coupon("2", "3", QStringLiteral("Daxulo咖啡券"), "C3000-", "-1", "3000"),
                       coupon("3", "2", QStringLiteral("转单立减券"), "C2000-",
                              QStringLiteral("2024-01-31 23:59:59"), "1000")});
    }
    return coupons_.value(userId);
}

bool DemoWallet::useCoupon(const QString& userId, const QString& orderId) {
    // This is a copy, so the changed coupon has to be put back into the array and the array back
    // into coupons_. Going through coupons() also makes the call work before the user has opened
    // the coupon list.
    QJsonArray list = coupons(userId);
    for (int i = 0; i < list.size(); ++i) {
        QJsonObject coupon = list.at(i).toObject();
        if (coupon.value(QStringLiteral("orderid")).toString() == orderId) {
            // The earlier status is not looked at, so marking the same coupon twice returns true
            // both times.
            coupon.insert(QStringLiteral("status"), QStringLiteral("2"));
            list.replace(i, coupon);
            coupons_.insert(userId, list);
            return true;
        }
    }
    return false;
}

void DemoWallet::setProviderAccount(const QString& userId, bool open) {
    if (open) {
        providerAccounts_.insert(userId);
    } else {
        providerAccounts_.remove(userId);
    }
}

// "/chinapnr/regist": the provider's registration page for this user, on the service's origin.
Response DemoWallet::providerRegist(const QString& userId, const RecordedRequest& request) {
    // The leading number is the count of tickets so far plus one (R1x.., then R2x..), which keeps
    // tickets distinct as long as entries stay in the hash.
    const QString ticket =
        QStringLiteral("R%1x%2").arg(registTickets_.size() + 1).arg(qHash(userId) % 100000);
    // The page and its "/done" step receive only the ticket; this entry leads registDone() back to
    // the user.
    registTickets_.insert(ticket, userId);
    // Taking the host from the request makes the link lead back to whatever address and port the
    // application used.
    const QString host = QString::fromLatin1(request.header("host"));
    return Response::envelope(
        0, QJsonObject{{QStringLiteral("url"),
                        QStringLiteral("http://%1%2?ticket=%3").arg(host, kRegistPage, ticket)}});
}

Response DemoWallet::registPage(const RecordedRequest& request) {
    const QString ticket = request.queryValue(QStringLiteral("ticket")).toHtmlEscaped();
    // The script moves to the callnative address only after the "/done" request has been answered,
    // so registDone() has run before the application gets the result. The percent signs in the
    // styles are not followed by a digit, so arg() leaves them alone.
    const QString html =
        QStringLiteral(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
            "<meta name=\"viewport\" content=\"width=device-width\">"
            "<title>注册绑定汇付号</title></head>"
            "<body style=\"font-family: sans-serif; padding: 16px\">"
            "<h3>演示支付平台：开通汇付账户</h3><p>确认后将以您的实名信息开通演示汇付账户。</p>"
            "<button id=\"regist\" style=\"width: 100%; height: 44px\" "
            "onclick=\"regist()\">确认开通</button>"
            "<script>function regist() {"
            " fetch('%1/done?ticket=%2').then(function () {"
            " location.href = 'https://callnative//' + encodeURIComponent(JSON.stringify("
            "{key: 'regedit', status: '0', msg: ''})); }); }"
            "</script></body></html>")
            .arg(kRegistPage, ticket);
    return Response::raw(html.toUtf8(), "text/html; charset=utf-8");
}

Response DemoWallet::registDone(const RecordedRequest& request) {
    // An unknown ticket yields an empty id and is refused. The ticket is not used up, so a second
    // press of the button simply opens the already open account again.
    const QString userId = registTickets_.value(request.queryValue(QStringLiteral("ticket")));
    if (userId.isEmpty()) {
        return refuseFlow(QStringLiteral("页面已失效"));
    }
    setProviderAccount(userId, true);
    return Response::envelope(0, QJsonObject{});
}

// The demo desk: every user's usable coupons, each with a button marking it used.
Response DemoWallet::couponDesk() const {
    QString rows;
    // Reads coupons_ directly rather than through coupons(), which would create lists: a user
    // without a stored list is absent, as the note at the foot of the page says. QHash gives the
    // users in no particular order.
    for (auto it = coupons_.cbegin(); it != coupons_.cend(); ++it) {
        for (const QJsonValue& value : it.value()) {
            const QJsonObject coupon = value.toObject();
            if (coupon.value(QStringLiteral("status")).toString() != QLatin1String("1")) {
                continue;
            }
            const QString order = coupon.value(QStringLiteral("orderid")).toString();
            // All values go into one arg() call, which substitutes in a single pass. With chained
            // calls, a percent-encoded id containing something like "%20" would be taken for a
            // placeholder by the next call. Text is escaped for HTML, while the ids are
            // percent-encoded because they sit in a query string.
            rows += QStringLiteral(
                        "<li>%1 %2 <form method=\"post\" action=\"%3/use?userid=%4&amp;orderid=%5\""
                        " style=\"display:inline\"><button>标记已使用</button></form></li>")
                        .arg(coupon.value(QStringLiteral("title")).toString().toHtmlEscaped(),
                             order.toHtmlEscaped(), kCouponDesk,
                             QString::fromUtf8(QUrl::toPercentEncoding(it.key())),
                             QString::fromUtf8(QUrl::toPercentEncoding(order)));
        }
    }
    const QString html = QStringLiteral(
                             "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                             "<title>票券</title></head><body><h3>可用票券</h3><ul>%1"
                             "</ul><p>用户打开过票券后，这里才会列出。</p></body></html>")
                             .arg(rows);
    return Response::raw(html.toUtf8(), "text/html; charset=utf-8");
}

Response DemoWallet::couponDeskUse(const RecordedRequest& request) {
    if (!useCoupon(request.queryValue(QStringLiteral("userid")),
                   request.queryValue(QStringLiteral("orderid")))) {
        return refuseFlow(QStringLiteral("票券不存在"));
    }
    // Answers with the desk rebuilt, where the coupon just marked is no longer listed because its
    // status is now "2".
    return couponDesk();
}

}  // namespace sandbox
