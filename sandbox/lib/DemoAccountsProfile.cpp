// The "my" tab's side of the demo accounts: the profile with its figures and the level ladder
// with the icons of its benefits.
#include <QJsonArray>
#include <algorithm>

#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoOrders.h"
#include "sandbox/lib/DemoService.h"

namespace sandbox {

// Entry i is what level i + 1 requires, so at(level) with a level counted from 1 already names the
// next level. consultantGrade reads one entry for each of its names with at(), so the two lists
// must stay equally long.
const QList<int> DemoAccounts::kLevelValues{0, 1000, 5000, 20000, 100000};

namespace {

// icon is an index into kIcons written as text: "2" means "service". consultantGrade turns it into
// the address of the picture.
struct Benefit {
    const char* icon;
    const char* title;
    const char* content;
};

// The order matters: the position is the number in Benefit::icon and also picks the colour in
// iconImage. The names are part of the served paths too, so add new ones at the end.
const QStringList kIcons{QStringLiteral("commission"), QStringLiteral("priority"),
                         QStringLiteral("service"), QStringLiteral("gift")};

// Each icon a 24x24 disc of its own colour, as a binary PPM (Qt reads it without plug-ins).
QByteArray iconImage(int index) {
    // One colour for each entry of kIcons, in the same order. An icon beyond the list comes out
    // grey (0x999999).
    static const QList<quint32> colours{0x7B1AD9, 0xF5A623, 0x4A90E2, 0xD0021B};
    const quint32 colour = colours.value(index, 0x999999);
    constexpr int side = 24;
    // The header repeats side as "24 24" and must change with it. After it a reader expects
    // exactly 24 * 24 * 3 = 1728 bytes, one each for red, green and blue.
    QByteArray ppm = QByteArrayLiteral("P6\n24 24\n255\n");
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int dx = x - side / 2;
            const int dy = y - side / 2;
            // The radius is 11, so the limit is 121. In the middle row x = 1 gives dx = -11 and is
            // still inside, while x = 0 gives 144 and stays white.
            const bool inside = dx * dx + dy * dy <= (side / 2 - 1) * (side / 2 - 1);
            const quint32 pixel = inside ? colour : 0xFFFFFF;
            ppm.append(char((pixel >> 16) & 0xFF));
            ppm.append(char((pixel >> 8) & 0xFF));
            ppm.append(char(pixel & 0xFF));
        }
    }
    return ppm;
}

}  // namespace

QStringList DemoAccounts::profilePaths() {
    QStringList paths{QStringLiteral("/user2/profile"), QStringLiteral("/app/consultantgrade")};
    // The paths are made from kIcons, so an icon added there is served without a change here;
    // gradeIcon looks the name up in the same list.
    for (const QString& icon : kIcons) {
        paths.append(QStringLiteral("/static/grade/%1.ppm").arg(icon));
    }
    return paths;
}

void DemoAccounts::setUserField(const QString& userId, const QString& key,
                                const QJsonValue& value) {
    // find() and not users_[userId], which would create an empty record for an unknown user. An
    // unknown id is ignored.
    const auto it = users_.find(userId);
    if (it != users_.end()) {
        it->insert(key, value);
    }
}

void DemoAccounts::setLeftOutOfProfile(const QString& key, bool leftOut) {
    if (leftOut) {
        leftOutOfProfile_.insert(key);
    } else {
        leftOutOfProfile_.remove(key);
    }
}

QJsonObject DemoAccounts::profileRecord(const QString& userId) const {
    QJsonObject record = withRongyun(userId);
    // The keys go last and from a copy, so even the "rongyun" that withRongyun adds can be left
    // out.
    for (const QString& key : leftOutOfProfile_) {
        record.remove(key);
    }
    return record;
}

QJsonValue DemoAccounts::orderCount(const QString& userId) const {
    // The orders module's count is sent as text. Without a service or that module the record's own
    // value is returned in whatever type it was stored.
    if (auto* orders = service_ ? service_->module<DemoOrders>() : nullptr) {
        return QString::number(orders->orderCount(userId));
    }
    return users_.value(userId).value(QStringLiteral("ordercount"));
}

// "/user2/profile": with "userid" the header's profile, without it the figures; both carry the
// whole record, as the service does, less what setLeftOutOfProfile names.
Response DemoAccounts::profile(const RecordedRequest& request) {
    const QString userId = signedInUser(request);
    if (userId.isEmpty()) {
        return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
    }
    const QJsonObject user = users_.value(userId);
    // "money", "ordercount" and the two states beside "userinfo" are read from the full record.
    // Leaving "money" out of the profile therefore removes it inside "userinfo" but not here.
    return Response::envelope(
        0, QJsonObject{{QStringLiteral("userinfo"), profileRecord(userId)},
                       {QStringLiteral("money"), user.value(QStringLiteral("money"))},
                       {QStringLiteral("ordercount"), orderCount(userId)},
                       {QStringLiteral("authentication"),
                        QJsonObject{{QStringLiteral("realnameverify"),
                                     user.value(QStringLiteral("realnameverify"))},
                                    {QStringLiteral("consultantstatus"),
                                     user.value(QStringLiteral("consultantstatus"))}}}});
}

// "/app/consultantgrade": the ladder of five levels (the first without benefits), the user's
// growth value and what is missing to the next level.
Response DemoAccounts::consultantGrade(const RecordedRequest& request) {
    const QString userId = signedInUser(request);
    if (userId.isEmpty()) {
        return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
    }
    // The icon addresses add no slash of their own, so base has to end with one. Without a service
    // they are relative.
    const QString base = service_ ? service_->baseUrl().toString() : QString();
    auto icon = [&base](int index) {
        return QStringLiteral("%1static/grade/%2.ppm").arg(base, kIcons.value(index));
    };
    // The index is the level less one: the first, empty list belongs to the level without
    // benefits. It has to keep step with names and kLevelValues.
    static const QList<QList<Benefit>> benefits{
        {},
        {{"0", "佣金加成", "佣金上浮1%"}, {"2", "专属客服", "工作日在线"}},
        {{"0", "佣金加成", "佣金上浮2%"},
         {"1", "优先接单", "抢单提前5分钟"},
         {"2", "专属客服", "7×12小时在线"}},
        {{"0", "佣金加成", "佣金上浮3%"},
         {"1", "优先接单", "抢单提前10分钟"},
         {"2", "专属客服", "7×24小时在线"},
         {"3", "生日礼包", "生日当月赠送"}},
        {{"0", "佣金加成", "佣金上浮5%"},
         {"1", "优先接单", "抢单提前30分钟"},
         {"2", "专属客服", "一对一经理"},
         {"3", "年度礼包", "线下活动邀请"}}};
    static const QStringList names{QStringLiteral("普卡顾问"), QStringLiteral("银卡顾问"),
                                   QStringLiteral("金卡顾问"), QStringLiteral("白金卡顾问"),
                                   QStringLiteral("黑金卡顾问")};
    QJsonArray list;
    for (int level = 0; level < names.size(); ++level) {
        QJsonArray contents;
        for (const Benefit& b : benefits.value(level)) {
            contents.append(
                QJsonObject{{QStringLiteral("icon"), icon(QString::fromLatin1(b.icon).toInt())},
                            {QStringLiteral("title"), QString::fromUtf8(b.title)},
                            {QStringLiteral("content"), QString::fromUtf8(b.content)}});
        }
        list.append(QJsonObject{{QStringLiteral("name"), names.at(level)},
                                {QStringLiteral("value"), QString::number(kLevelValues.at(level))},
                                {QStringLiteral("contents"), contents}});
    }
    const QJsonObject user = users_.value(userId);
    // Both figures are read as text. A record that holds them as JSON numbers gives an empty
    // string here, which counts as 0.
    const QString starnum = user.value(QStringLiteral("starnum")).toString();
    const int growth = user.value(QStringLiteral("growth")).toString().toInt();
    // The level comes from "starnum", not from the growth value. A missing or unreadable one
    // becomes 0 and is raised to 1, and anything above 5 is lowered to 5.
    const int level = std::clamp(starnum.toInt(), 1, int(kLevelValues.size()));
    // Level 2 with a growth of 1200 gives next = 5000 and a "diffvalue" of 3800. The top level has
    // no next one, so its own value is used and qMax keeps the difference from going below 0.
    const int next = level < kLevelValues.size() ? kLevelValues.at(level) : kLevelValues.last();
    return Response::envelope(0, QJsonObject{{QStringLiteral("value"), QString::number(growth)},
                                             {QStringLiteral("diffvalue"), qMax(0, next - growth)},
                                             {QStringLiteral("starnum"), starnum},
                                             {QStringLiteral("list"), list}});
}

Response DemoAccounts::gradeIcon(const RecordedRequest& request) {
    // Takes the last part of the path up to its first dot: "/static/grade/gift.ppm" gives "gift",
    // index 3. A name that is not in kIcons is answered with 404.
    const QString name = request.path.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
    const int index = kIcons.indexOf(name);
    if (index < 0) {
        return Response::raw("Not Found", "text/plain", 404);
    }
    return Response::raw(iconImage(index), "image/x-portable-pixmap");
}

}  // namespace sandbox
