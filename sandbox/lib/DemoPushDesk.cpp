/*
 * Turns a GET on one path into a push payload handed to the relay, and serves on the other an HTML
 * form that submits to the first. Neither path answers until install() has run. The relay is held
 * through a QPointer, so each request tests it again and a relay destroyed in the meantime reads
 * as null. Nothing is stored between requests.
 */
#include "sandbox/lib/DemoPushDesk.h"

#include <QJsonObject>

#include "sandbox/lib/KitRelay.h"

namespace sandbox {

namespace {

// The form in page() repeats this path as literal text, so the two must change together.
const QString kPushPath = QStringLiteral("/demo/push");
const QString kPushPagePath = QStringLiteral("/demo");

// Longer values are cut to kMaxFieldChars UTF-16 units, not refused; shorter ones pass whole.
QString field(const RecordedRequest& request, const QString& key) {
    return request.queryValue(key).left(DemoPushDesk::kMaxFieldChars);
}

}  // namespace

DemoPushDesk::DemoPushDesk(Server* server, KitRelay* relay, QObject* parent)
    : QObject(parent), routes_(server, this), relay_(relay) {}

DemoPushDesk::~DemoPushDesk() = default;

void DemoPushDesk::install() {
    // Both handlers capture this, so they must not outlive the desk; routes_ is a member and is
    // destroyed with it.
    routes_.add(kPushPath, [this](const RecordedRequest& request) { return push(request); });
    routes_.add(kPushPagePath, [this](const RecordedRequest& request) { return page(request); });
}

QJsonObject DemoPushDesk::payloadFor(const RecordedRequest& request) {
    // "type" and "txt" stay strings while "badge" is a number: type=2&txt=1001&alert=hi gives
    // "type" "2", "txt" "1001" and "aps" with "alert" "hi". The type is not checked against the
    // form's 1 to 9.
    return {
        {QStringLiteral("type"), field(request, QStringLiteral("type"))},
        {QStringLiteral("txt"), field(request, QStringLiteral("txt"))},
        {QStringLiteral("aps"),
         QJsonObject{{QStringLiteral("alert"), field(request, QStringLiteral("alert"))},
                     {QStringLiteral("sound"), QStringLiteral("default")},
                     {QStringLiteral("badge"), 1}}},
    };
}

Response DemoPushDesk::push(const RecordedRequest& request) {
    if (!relay_) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("推送服务未启动"));
    }
    const QJsonObject payload = payloadFor(request);
    const QString alias = field(request, QStringLiteral("alias"));
    // An empty alias selects the broadcast. The count goes back as "reached" under code 0 whatever
    // its value, so code 0 alone does not mean that an app was reached.
    const int reached =
        alias.isEmpty() ? relay_->pushToAll(payload) : relay_->pushNotification(alias, payload);
    return Response::envelope(
        0, QJsonObject{{QStringLiteral("reached"), reached}, {QStringLiteral("payload"), payload}});
}

// A form for people: every value the page shows from outside is escaped.
Response DemoPushDesk::page(const RecordedRequest& request) {
    Q_UNUSED(request);
    QString apps;
    if (relay_) {
        for (const QString& alias : relay_->pushAliases()) {
            apps +=
                QStringLiteral("<li>%1</li>")
                    .arg(alias.isEmpty() ? QStringLiteral("（未登录）") : alias.toHtmlEscaped());
        }
    }
    // Also covers a null relay, since the loop above is then skipped and apps stays empty.
    if (apps.isEmpty()) {
        apps = QStringLiteral("<li>（没有已连接的应用）</li>");
    }
    // The text may hold no other % followed by a digit, because arg() would take it for a
    // placeholder. The list goes in last: a further arg() call would also search the inserted
    // aliases.
    const QString html =
        QStringLiteral(
            "<!DOCTYPE html><html lang=\"zh\"><head><meta charset=\"utf-8\">"
            "<title>演示推送</title></head><body>"
            "<h1>演示推送</h1>"
            "<form method=\"get\" action=\"/demo/push\">"
            "<p><label>类型 <select name=\"type\">"
            "<option value=\"1\">1 消息中心</option><option value=\"2\">2 订单</option>"
            "<option value=\"3\">3 我的转单</option><option value=\"4\">4 收支</option>"
            "<option value=\"5\">5 票券</option><option value=\"6\">6 我的接单</option>"
            "<option value=\"7\">7 版本更新</option><option value=\"8\">8 聊天</option>"
            "<option value=\"9\">9 其他</option></select></label></p>"
            "<p><label>txt <input name=\"txt\" value=\"1001\"></label>"
            " （编号；类型7为https地址；类型8为对方用户id）</p>"
            "<p><label>提醒文字 <input name=\"alert\" value=\"您有一条新消息\" "
            "size=\"40\"></label></p>"
            "<p><label>用户id <input name=\"alias\"></label>（留空：发给所有已连接的应用）</p>"
            "<p><button type=\"submit\">推送</button></p></form>"
            "<h2>已连接的应用</h2><ul>%1</ul>"
            "<h2>发送系统消息</h2>"
            "<form method=\"get\" action=\"/demo/messages/send\">"
            "<p><label>用户id <input name=\"userid\"></label>（留空：所有已连接的应用）</p>"
            "<p><label>标题 <input name=\"title\" value=\"系统通知\"></label></p>"
            "<p><label>内容 <input name=\"content\" value=\"您有一条新的系统消息。\" "
            "size=\"40\"></label></p>"
            "<p><button type=\"submit\">发送系统消息（推送类型1）</button></p></form>"
            "<p><a href=\"/demo/review\">待审核的认证（通过或驳回）</a></p>"
            "<p>首页的更新提示：<a href=\"/demo/home/update?on=1\">要求更新</a> · "
            "<a href=\"/demo/home/update?on=0\">不要求</a></p></body></html>")
            .arg(apps);
    return Response::raw(html.toUtf8(), "text/html; charset=utf-8");
}

}  // namespace sandbox
