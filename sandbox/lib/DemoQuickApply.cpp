/*
 * Keeps loan applications and customers in memory, in one list per user id, and answers four
 * request paths from them. attach() has to come first, as it sets the accounts used to identify
 * callers and seeds the demo user. Rows of both kinds take their cursor from one rising counter
 * and are put at the front, so every list runs from the highest cursor to the lowest. What apply()
 * adds is therefore the first row the record list returns.
 */
#include "sandbox/lib/DemoQuickApply.h"

#include <QDateTime>
#include <QJsonArray>

#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoProducts.h"
#include "sandbox/lib/DemoService.h"

namespace sandbox {

namespace {

const QString kQuickApplyPath = QStringLiteral("/apply/loan");
const QString kQuickRecordsPath = QStringLiteral("/apply/record");
const QString kCustomersPath = QStringLiteral("/consultant/clientlist");
const QString kCustomerPath = QStringLiteral("/consultant/clientdetail");
constexpr int kQuickApplyRefused = 1;
constexpr int kQuickApplySessionEnded = -1;
// In seconds, the unit addRecord() takes for its time.
constexpr qint64 kQuickApplyDay = 24 * 3600;

}  // namespace

QStringList DemoQuickApply::paths() const {
    return {kQuickApplyPath, kQuickRecordsPath, kCustomersPath, kCustomerPath};
}

// Each call adds the demo rows again, so it should run once per instance.
void DemoQuickApply::attach(DemoService& service) {
    service_ = &service;
    accounts_ = &service.accounts();
    const QString demo = accounts_->userIdForMobile(DemoAccounts::kDemoMobile);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const char* const states[] = {"已放款", "审核中", "已联系", "未通过", "待联系"};
    const char* const amounts[] = {"50", "120", "30.5", "200", "80", "15", "300", "60", "100"};
    const char* const months[] = {"12", "24", "6", "36", "12", "3", "60", "18", "24"};
    // Oldest first, so the last one added is the newest.
    for (int i = 0; i < kDemoRecordCount; ++i) {
        // Row 0 is dated 27 days back and row 8 three days back. Nine rows over five states use
        // each state at least once. The amount and month arrays hold nine entries, so
        // kDemoRecordCount must not grow without them.
        addRecord(demo, QLatin1String(amounts[i]), QLatin1String(months[i]),
                  QString::fromUtf8(states[i % 5]),
                  now - (kDemoRecordCount - i) * 3 * kQuickApplyDay);
    }
    const char* const names[] = {"王建国", "李秀英", "张伟", "刘洋",
                                 "陈静",   "杨帆",   "赵磊", "孙丽"};
    for (int i = 0; i < kDemoCustomerCount; ++i) {
        // The order counts run 0, 3, 1, 4, 2, 0, 3, 1, so some customers have none.
        addCustomer(demo, QString::fromUtf8(names[i]), (i * 3) % 5);
    }
}

void DemoQuickApply::addRecord(const QString& userId, const QString& money, const QString& month,
                               const QString& state, qint64 ctime) {
    // Position follows the order of calls, not ctime: a record added later with an older time
    // still goes in front.
    records_[userId].prepend(QJsonObject{
        {QStringLiteral("cursor"), QString::number(nextCursor_++)},
        // Seconds followed by milliseconds, as the service writes its times.
        {QStringLiteral("ctime"), QString::number(ctime) + QStringLiteral("000")},
        {QStringLiteral("i_money"), money},
        {QStringLiteral("i_month"), month},
        {QStringLiteral("statusname"), state},
    });
}

void DemoQuickApply::addCustomer(const QString& userId, const QString& name, int orders) {
    // The id is built from the cursor, so cursor 109 gives "C109" and ids stay distinct across
    // users.
    const QString cursor = QString::number(nextCursor_++);
    customers_[userId].prepend(QJsonObject{
        {QStringLiteral("id"), QStringLiteral("C") + cursor},
        {QStringLiteral("cursor"), cursor},
        {QStringLiteral("realname"), name},
        {QStringLiteral("ordernum"), QString::number(orders)},
    });
}

Response DemoQuickApply::handle(const RecordedRequest& request) {
    const QString userId = accounts_ ? accounts_->signedInUser(request) : QString();
    // Applying and listing records come before the session check, so a signed-out caller works
    // with the rows under the empty user id instead of getting the session-ended code.
    if (request.path == kQuickApplyPath) {
        return apply(request);
    }
    if (request.path == kQuickRecordsPath) {
        return page(records_.value(userId), request);
    }
    if (userId.isEmpty()) {
        return Response::envelope(kQuickApplySessionEnded, QJsonValue(),
                                  QStringLiteral("请重新登录"));
    }
    if (request.path == kCustomersPath) {
        return page(customers_.value(userId), request);
    }
    // Any path not matched above ends here, so a path added to paths() needs its own branch.
    return detail(request);
}

Response DemoQuickApply::apply(const RecordedRequest& request) {
    bool ok = false;
    const double fen = request.queryValue(QStringLiteral("i_money")).toDouble(&ok);
    if (!ok || fen <= 0) {
        return Response::envelope(kQuickApplyRefused, QJsonValue(),
                                  QStringLiteral("请输入正确的贷款金额"));
    }
    const QString month = request.queryValue(QStringLiteral("i_month")).trimmed();
    if (month.isEmpty()) {
        return Response::envelope(kQuickApplyRefused, QJsonValue(),
                                  QStringLiteral("请输入贷款期限"));
    }
    const QString product = request.queryValue(QStringLiteral("productnum"));
    auto* catalogue = service_ ? service_->module<DemoProducts>() : nullptr;
    // The product is checked only when one is given and the catalogue module is present; otherwise
    // the application goes through without this test.
    if (!product.isEmpty() && catalogue && catalogue->detail(product).isEmpty()) {
        return Response::envelope(kQuickApplyRefused, QJsonValue(), QStringLiteral("该产品不存在"));
    }
    const QString userId = accounts_ ? accounts_->signedInUser(request) : QString();
    // One 万 is 1,000,000 hundredths of a yuan, so 30500000 is stored as "30.5" and 50000000 as
    // "50", the same form as the seeded amounts.
    addRecord(userId, QString::number(fen / 1000000.0, 'g', 12), month, kStateNew,
              QDateTime::currentSecsSinceEpoch());
    return Response::envelope(0, QJsonObject());
}

Response DemoQuickApply::page(const QList<QJsonObject>& rows,
                              const RecordedRequest& request) const {
    // A missing or non-numeric size reads as 0 and becomes 1; 200 becomes 50.
    const int size = qBound(1, request.queryValue(QStringLiteral("size")).toInt(), 50);
    const QString action = request.queryValue(QStringLiteral("action"));
    const int cursor = request.queryValue(QStringLiteral("cursor")).toInt();
    QJsonArray list;
    for (const QJsonObject& row : rows) {
        const int own = row.value(QStringLiteral("cursor")).toString().toInt();
        // Both comparisons are strict, so the row the caller already holds is not sent again. With
        // cursors 108 down to 100, "history" after 106 with size 3 gives 105, 104 and 103. Gaps in
        // the numbering do no harm, as cursors are only compared.
        const bool wanted = action == QLatin1String("new")       ? own > cursor
                            : action == QLatin1String("history") ? own < cursor
                                                                 : true;
        if (wanted && list.size() < size) {
            list.append(row);
        }
    }
    return Response::envelope(0, QJsonObject{{QStringLiteral("list"), list}});
}

Response DemoQuickApply::detail(const RecordedRequest& request) const {
    // accounts_ is used without a null test: handle() has already returned for an empty user id,
    // which is also what a null accounts_ produces there.
    const QString userId = accounts_->signedInUser(request);
    const QString id = request.queryValue(QStringLiteral("id"));
    // Only the caller's own list is searched, so another user's customer id gets the same answer
    // as an unknown one.
    for (const QJsonObject& customer : customers_.value(userId)) {
        if (customer.value(QStringLiteral("id")).toString() == id) {
            return Response::envelope(0, customer);
        }
    }
    return Response::envelope(kQuickApplyRefused, QJsonValue(), QStringLiteral("客户不存在"));
}

}  // namespace sandbox
