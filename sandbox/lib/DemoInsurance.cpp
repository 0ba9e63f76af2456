/*
 * Answers insurance order requests from rows held in memory. attach() has to run first: it keeps
 * the service and accounts pointers and fills orders_, which the handlers afterwards only read.
 * handle() serves the HTML page without a session, then resolves the signed-in user and passes
 * that id on, so list() and pageUrl() see that user's rows alone. The address pageUrl() returns
 * leads back to the HTML page served here.
 */
#include "sandbox/lib/DemoInsurance.h"

#include <QJsonArray>

#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoService.h"

namespace sandbox {

namespace {

const QString kInsuranceList = QStringLiteral("/insurance/orderlist");
const QString kInsurancePage = QStringLiteral("/insurance/getproductdetailurl");
const QString kInsuranceHtml = QStringLiteral("/h5/insurance.html");
constexpr int kInsurancePageSize = 10;

// Turns the filter word into the statusname stored in the rows, so the texts must equal those in
// attach() exactly. "all", a missing value or an unknown word gives an empty string, which list()
// takes as no filter.
QString stateFor(const QString& searchstatus) {
    if (searchstatus == QLatin1String("doing")) {
        return QStringLiteral("处理中");
    }
    if (searchstatus == QLatin1String("success")) {
        return QStringLiteral("已承保");
    }
    if (searchstatus == QLatin1String("faild")) {
        return QStringLiteral("承保失败");
    }
    return {};
}

}  // namespace

QStringList DemoInsurance::paths() const {
    return {kInsuranceList, kInsurancePage, kInsuranceHtml};
}

void DemoInsurance::attach(DemoService& service) {
    service_ = &service;
    accounts_ = &service.accounts();
    const QString demo = accounts_->userIdForMobile(DemoAccounts::kDemoMobile);
    const char* const products[] = {"安心意外险", "住院医疗险", "驾乘无忧", "家财综合险"};
    const char* const states[] = {"已承保", "处理中", "承保失败"};
    QList<QJsonObject> rows;
    // Row i gets cursor 1000 - i, so cursors fall from 1000 to 987 in list order, and history
    // paging relies on that. Row 1 is BX2026001199 with money "1534.5" and gains "122.760", 8 % of
    // it.
    for (int i = 0; i < kDemoCount; ++i) {
        const double premium = 300.0 + i * 1234.5;
        rows.append(QJsonObject{
            {QStringLiteral("orderid"),
             QStringLiteral("BX2026%1").arg(1200 - i, 6, 10, QChar(u'0'))},
            {QStringLiteral("product_title"), QString::fromUtf8(products[i % 4])},
            {QStringLiteral("money"), QString::number(premium, 'f', 1)},
            {QStringLiteral("gains"),
             QJsonObject{{QStringLiteral("money"), QString::number(premium * 0.08, 'f', 3)}}},
            {QStringLiteral("statusname"), QString::fromUtf8(states[i % 3])},
            {QStringLiteral("order_ctime"), QStringLiteral("2026-12-%1 10:%2")
                                                .arg(14 - i % 12, 2, 10, QChar(u'0'))
                                                .arg(i * 4 % 60, 2, 10, QChar(u'0'))},
            {QStringLiteral("cursor"), QString::number(1000 - i)},
        });
    }
    orders_.insert(demo, rows);
}

Response DemoInsurance::handle(const RecordedRequest& request) {
    if (request.path == kInsuranceHtml) {
        // The order id is echoed from the query without a lookup, and escaped because it lands in
        // markup.
        return Response::raw(QStringLiteral("<!doctype html><meta charset=\"utf-8\">"
                                            "<title>保险详情</title><h2>保单 %1</h2>"
                                            "<p>承保机构：演示保险公司</p>")
                                 .arg(request.queryValue(QStringLiteral("orderid")).toHtmlEscaped())
                                 .toUtf8(),
                             "text/html; charset=utf-8");
    }
    // Before attach() the user stays empty and the request ends here, so pageUrl() can use
    // service_ unchecked.
    const QString userId = accounts_ ? accounts_->signedInUser(request) : QString();
    if (userId.isEmpty()) {
        return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
    }
    return request.path == kInsuranceList ? list(request, userId) : pageUrl(request, userId);
}

Response DemoInsurance::list(const RecordedRequest& request, const QString& userId) const {
    const QString state = stateFor(request.queryValue(QStringLiteral("searchstatus")));
    const bool more = request.queryValue(QStringLiteral("action")) == QLatin1String("history");
    const int cursor = request.queryValue(QStringLiteral("cursor")).toInt();
    QJsonArray rows;
    for (const QJsonObject& order : orders_.value(userId)) {
        if (!state.isEmpty() && order.value(QStringLiteral("statusname")).toString() != state) {
            continue;
        }
        // Strictly below the cursor, so the last row already received is not repeated: after an
        // unfiltered first page of 1000 to 991, cursor 991 yields 990 to 987. A missing or
        // non-numeric cursor reads as 0 and leaves the list empty.
        if (more && order.value(QStringLiteral("cursor")).toString().toInt() >= cursor) {
            continue;
        }
        if (rows.size() < kInsurancePageSize) {
            rows.append(order);
        }
    }
    return Response::envelope(0, QJsonObject{{QStringLiteral("list"), rows}});
}

Response DemoInsurance::pageUrl(const RecordedRequest& request, const QString& userId) const {
    const QString orderId = request.queryValue(QStringLiteral("producturl"));
    // Only the user's own rows are searched, so another user's order id gets the same code 1 as an
    // unknown one.
    for (const QJsonObject& order : orders_.value(userId)) {
        if (order.value(QStringLiteral("orderid")).toString() == orderId) {
            QUrl url = service_->baseUrl().resolved(QUrl(kInsuranceHtml));
            url.setQuery(QStringLiteral("orderid=") + orderId);
            return Response::envelope(0,
                                      QJsonObject{{QStringLiteral("producturl"), url.toString()}});
        }
    }
    return Response::envelope(1, QJsonValue(), QStringLiteral("订单不存在"));
}

}  // namespace sandbox
