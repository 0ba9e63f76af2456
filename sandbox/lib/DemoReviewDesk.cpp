/*
 * Serves a small HTML page of the verifications waiting for review and records the decision taken
 * on it. page() builds one row per pending item, with two forms that post to the decide route;
 * decide() checks the request against a freshly read pending list, writes the result to the
 * accounts and sends the browser back to the page. The desk keeps no list of its own, and
 * accounts_ is a plain pointer, so the accounts must outlive the desk's routes.
 */
#include "sandbox/lib/DemoReviewDesk.h"

#include "sandbox/lib/DemoAccounts.h"

namespace sandbox {

namespace {

const QString kReviewPagePath = QStringLiteral("/demo/review");
const QString kDecidePath = QStringLiteral("/demo/review/decide");

}  // namespace

DemoReviewDesk::DemoReviewDesk(Server* server, DemoAccounts* accounts, QObject* parent)
    : QObject(parent), routes_(server, this), accounts_(accounts) {}

DemoReviewDesk::~DemoReviewDesk() = default;

void DemoReviewDesk::install() {
    routes_.add(kReviewPagePath, [this](const RecordedRequest& request) { return page(request); });
    routes_.add(kDecidePath, [this](const RecordedRequest& request) { return decide(request); });
}

// Every value from the accounts is escaped; the buttons post, so a link never decides.
Response DemoReviewDesk::page(const RecordedRequest& request) {
    Q_UNUSED(request);
    QString rows;
    for (const DemoAccounts::PendingReview& review : accounts_->pendingReviews()) {
        const QString what = review.kind == QLatin1String("realname")
                                 ? QStringLiteral("实名认证")
                                 : QStringLiteral("金融顾问认证");
        // One arg() call fills all three places, so a "%3" inside a user id is not taken for a
        // placeholder. The text ends in an open "result=" that each button completes.
        const QString action = QStringLiteral("%1?userid=%2&amp;kind=%3&amp;result=")
                                   .arg(kDecidePath, review.userId.toHtmlEscaped(), review.kind);
        const auto button = [&action](const QString& result, const QString& title) {
            return QStringLiteral(
                       "<td><form method=\"post\" action=\"%1%2\"><button>%3</button>"
                       "</form></td>")
                .arg(action, result, title);
        };
        rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td>")
                    .arg(review.userId.toHtmlEscaped(), review.mobile.toHtmlEscaped(), what) +
                button(QStringLiteral("4"), QStringLiteral("通过")) +
                button(QStringLiteral("3"), QStringLiteral("驳回")) + QStringLiteral("</tr>");
    }
    // The message spans five columns to match the header row: three titled cells and two empty
    // ones above the buttons.
    if (rows.isEmpty()) {
        rows = QStringLiteral("<tr><td colspan=\"5\">（没有待审核的认证）</td></tr>");
    }
    const QString html =
        QStringLiteral(
            "<!DOCTYPE html><html lang=\"zh\"><head><meta charset=\"utf-8\">"
            "<title>演示审核</title></head><body><h1>待审核的认证</h1>"
            "<table><tr><th>用户id</th><th>手机号</th><th>认证</th><th></th><th></th>"
            "</tr>%1</table><p><a href=\"/demo\">返回演示推送</a></p></body></html>")
            .arg(rows);
    return Response::raw(html.toUtf8(), "text/html; charset=utf-8");
}

Response DemoReviewDesk::decide(const RecordedRequest& request) {
    if (request.method != "POST") {
        return Response::raw("Method Not Allowed", "text/plain", 405);
    }
    const QString userId = request.queryValue(QStringLiteral("userid"));
    const QString kind = request.queryValue(QStringLiteral("kind"));
    const QString result = request.queryValue(QStringLiteral("result"));
    bool pending = false;
    // Looks for the exact pair of user and kind, so an item that is not in the list is refused
    // below before the accounts are touched.
    for (const DemoAccounts::PendingReview& review : accounts_->pendingReviews()) {
        pending = pending || (review.userId == userId && review.kind == kind);
    }
    if (!pending || (result != QLatin1String("3") && result != QLatin1String("4"))) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("没有这项待审核的认证"));
    }
    // kind equals that of a pending review by now, so the else branch takes whatever is not
    // "realname", the same two-way split page() makes.
    if (kind == QLatin1String("realname")) {
        accounts_->setRealNameState(userId, result);
    } else {
        accounts_->setConsultantState(userId, result);
    }
    // The refresh after 0 seconds loads the review page with a GET, so reloading that page does
    // not post the decision again.
    return Response::raw(
        QStringLiteral("<!DOCTYPE html><meta charset=\"utf-8\"><meta http-equiv=\"refresh\" "
                       "content=\"0; url=%1\"><a href=\"%1\">已记录</a>")
            .arg(kReviewPagePath)
            .toUtf8(),
        "text/html; charset=utf-8");
}

}  // namespace sandbox
