/*
 * Answers the partner programme's requests from lists held in memory. attach() must run first: it
 * stores the account directory that the other methods use and fills in the demo user's team,
 * partners and earnings. After that handle() picks the reply by path, my() reads the lists and
 * join() changes them. Membership is kept twice, as member to owner in team_ and as rows under the
 * owner in partners_, and a join has to write both.
 */
#include "sandbox/lib/DemoPartners.h"

#include <QDateTime>
#include <QJsonArray>

#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoService.h"

namespace sandbox {

// A fixed figure sent as it stands; it is not the sum of the "money" of the partner rows, so
// changing the rows does not change it.
const QString DemoPartners::kDemoMoney = QStringLiteral("1234567.5");

namespace {

// Kept apart from kPartnerRefused so that a client can tell a missing sign-in from a request that
// was turned down.
constexpr int kPartnersSessionEnded = -1;
// Shared by every other refusal here, from a bad "size" to a second join; the message alone tells
// them apart.
constexpr int kPartnerRefused = 1;
// The leading slash suits the paths the server matches. Rows store the path without it, because
// base() is put directly in front.
const QString kAvatarPath = QStringLiteral("/h5/images/partner_avatar_%1.png");
constexpr int kAvatarCount = 3;

// A tiny purple PNG: the served avatars only need to be real images.
QByteArray avatarImage() {
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAIAAACQkWg2AAAAFklEQVR4nGOolrpJEmIY1TCqYfhqAAA14G4QIh"
        "62QgAAAABJRU5ErkJggg==");
}

}  // namespace

// The avatar numbers run from 1 to kAvatarCount, the same range attach() draws from, so each
// avatar address in a row has a handler.
QStringList DemoPartners::paths() const {
    QStringList list{QStringLiteral("/partner/my"), QStringLiteral("/partner/join")};
    for (int i = 1; i <= kAvatarCount; ++i) {
        list.append(kAvatarPath.arg(i));
    }
    return list;
}

// The service and its accounts are kept as pointers and must outlive this object. The demo user
// has to exist in the accounts already, since its id is the key for all that follows. Rows are
// added without clearing partners_, so each call adds another set.
void DemoPartners::attach(DemoService& service) {
    service_ = &service;
    accounts_ = &service.accounts();
    const QString demo = accounts_->userIdForMobile(DemoAccounts::kDemoMobile);
    money_.insert(demo, kDemoMoney);
    // The team the demo consultant joined; its leader has a number of its own, so the demo
    // accounts (13700137000 binding its number among them) stay as the accounts module made them.
    const QString leader = accounts_->addUser(
        kTeamLeaderMobile, QJsonObject{{QStringLiteral("nickname"), QStringLiteral("合伙人团队长")},
                                       {QStringLiteral("gender"), QStringLiteral("1")}});
    // This makes the demo user a member, which "isjoin" reports; the row added next makes the same
    // user appear in the leader's own list. The LL in the time offset matters: 40 days are
    // 3,456,000,000 ms, more than a 32-bit int can hold.
    team_.insert(demo, leader);
    addPartner(leader, demo, QDateTime::currentMSecsSinceEpoch() - 40LL * 24 * 3600 * 1000,
               QStringLiteral("12"), QStringLiteral("8800"), QString());

    // Both arrays are sized by kDemoPartnerCount, so raising that count means adding a name and an
    // age as well; entries left out would be null or zero.
    static const char* const kNames[kDemoPartnerCount] = {"李明", "张伟", "王芳", "刘洋", "陈静",
                                                          "杨磊", "赵敏", "黄强", "周杰", "吴倩",
                                                          "徐亮", "孙丽", "马超", "朱琳"};
    // One clock reading serves the whole loop, so the gaps between rows are exactly those in the
    // table below.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Oldest first, so the last added is the newest: minutes, hours, days and months ago.
    static const qint64 kAgoMinutes[kDemoPartnerCount] = {
        600000, 260000, 90000, 50000, 20000, 9000, 4300, 2900, 1500, 700, 300, 95, 30, 0};
    for (int i = 0; i < kDemoPartnerCount; ++i) {
        // The number is padded to four digits, so the mobiles end in "0001" to "0014" and stay
        // distinct. Gender alternates: "1" for i = 0, "2" for i = 1.
        const QString id = accounts_->addUser(
            QStringLiteral("1370000%1").arg(i + 1, 4, 10, QLatin1Char('0')),
            QJsonObject{{QStringLiteral("nickname"), QString::fromUtf8(kNames[i])},
                        {QStringLiteral("gender"), QString::number(1 + i % 2)}});
        // Every third partner has no avatar.
        const QString avatar =
            i % 3 == 2 ? QString() : kAvatarPath.arg(1 + i % kAvatarCount).mid(1);
        // The figures are derived from i so that rows differ: i = 1 gives 3 deals and "2234.5", i
        // = 6 gives 18 % 17 = 1 deal and "8407.0". As each row goes to the front, the last one,
        // zero minutes old, heads the list.
        addPartner(demo, id, now - kAgoMinutes[i] * 60 * 1000, QString::number(i * 3 % 17),
                   QString::number(1000 + i * 1234.5, 'f', 1), avatar);
    }
}

// Does nothing before attach() or when either id is unknown. team_ is left alone, so the listed
// partner still counts as not joined and may join a team later.
void DemoPartners::listPartner(const QString& ownerId, const QString& partnerId) {
    if (accounts_ && !accounts_->user(ownerId).isEmpty() && !accounts_->user(partnerId).isEmpty()) {
        addPartner(ownerId, partnerId, QDateTime::currentMSecsSinceEpoch(), QStringLiteral("0"),
                   QStringLiteral("0.0"), QString());
    }
}

// Empty before attach() and for an account without a "regcode"; join() relies on this to reject
// codes that match no account.
QString DemoPartners::regcodeOf(const QString& userId) const {
    return accounts_ ? accounts_->user(userId).value(QStringLiteral("regcode")).toString()
                     : QString();
}

// Needs accounts_ to be set. The nickname is copied now, so a later change in the account does not
// reach the row. Cursors come from one counter for all owners and only grow: attach() gives the
// leader's row 1000 and the demo user's rows 1001 to 1014. Prepending keeps each list newest
// first, which my() depends on for paging.
void DemoPartners::addPartner(const QString& ownerId, const QString& partnerId, qint64 ctime,
                              const QString& num, const QString& money, const QString& avatar) {
    const QJsonObject user = accounts_->user(partnerId);
    QJsonObject partner{
        {QStringLiteral("cursor"), QString::number(nextCursor_++)},
        {QStringLiteral("userid"), partnerId},
        {QStringLiteral("nickname"), user.value(QStringLiteral("nickname")).toString()},
        {QStringLiteral("avatar"), avatar},  // relative to the service; empty for none
        {QStringLiteral("ctime"), QString::number(ctime)},
        {QStringLiteral("num"), num},
        {QStringLiteral("money"), money},
        {QStringLiteral("total"), QStringLiteral("累计成交%1笔").arg(num)}};
    partners_[ownerId].prepend(partner);
}

// Callers append "h5/..." without a slash, so the server's URL has to end in one. Without a
// service or server the result is empty and the links become relative.
QString DemoPartners::base() const {
    return service_ && service_->server() ? service_->server()->baseUrl().toString() : QString();
}

// Works on a copy: stored rows keep the relative avatar path, and the full address is built for
// each reply from the server's current URL. An empty avatar stays empty, as the bare base address
// would look like an image link.
QJsonObject DemoPartners::row(const QJsonObject& partner) const {
    QJsonObject out = partner;
    const QString avatar = partner.value(QStringLiteral("avatar")).toString();
    out.insert(QStringLiteral("avatar"), avatar.isEmpty() ? QString() : base() + avatar);
    return out;
}

// Whatever is not one of the two calls gets the avatar image, so this must be given requests for
// the paths in paths() only.
Response DemoPartners::handle(const RecordedRequest& request) {
    if (request.path == QLatin1String("/partner/my")) {
        return my(request);
    }
    if (request.path == QLatin1String("/partner/join")) {
        return join(request);
    }
    return Response::raw(avatarImage(), "image/png");
}

// "cursor", "size": "0" the summary, else the partners after cursor.
Response DemoPartners::my(const RecordedRequest& request) {
    const QString userId = accounts_->signedInUser(request);
    if (userId.isEmpty()) {
        return Response::envelope(kPartnersSessionEnded, QJsonValue(),
                                  QStringLiteral("请重新登录"));
    }
    // A missing or non-numeric "size" fails the conversion and is refused like a negative one, so
    // it is not mistaken for "0", which asks for the summary.
    bool ok = false;
    const int size = request.queryValue(QStringLiteral("size")).toInt(&ok);
    if (!ok || size < 0) {
        return Response::envelope(kPartnerRefused, QJsonValue(), QStringLiteral("参数错误"));
    }
    // The summary has the same "list" key as a page of partners, but always empty. A user who has
    // not joined gets an empty "isjoin", not "0", and one without earnings gets "0".
    if (size == 0) {
        const QString code = regcodeOf(userId);
        return Response::envelope(
            0,
            QJsonObject{
                {QStringLiteral("money"), money_.value(userId, QStringLiteral("0"))},
                {QStringLiteral("isjoin"),
                 team_.contains(userId) ? QStringLiteral("1") : QString()},
                {QStringLiteral("shareurl"),
                 base() + QStringLiteral("h5/partnerInvite.html?regcode=") + code},
                {QStringLiteral("sharecontent"),
                 QStringLiteral("我在Daxulo做金融顾问，邀请你成为我的合伙人，合伙人编码 %1")
                     .arg(code)},
                {QStringLiteral("showurl"), base() + QStringLiteral("h5/partnerInvite.html")},
                {QStringLiteral("shareimg"), base() + QStringLiteral("h5/images/share_icon.png")},
                {QStringLiteral("list"), QJsonArray()}});
    }
    // value() gives an empty list for a user without partners and adds no entry to the map.
    const QList<QJsonObject> all = partners_.value(userId);
    const QString cursor = request.queryValue(QStringLiteral("cursor"));
    // Paging goes by cursor and not by position, so partners who join between two calls do not
    // shift the next page. With the demo rows, cursor 1010 is at index 4, so size 5 returns 1009
    // down to 1005.
    qsizetype from = 0;
    if (!cursor.isEmpty()) {
        from = all.size();  // an unknown cursor has nothing after it
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all.at(i).value(QStringLiteral("cursor")).toString() == cursor) {
                from = i + 1;
                break;
            }
        }
    }
    QJsonArray list;
    // The last page may be shorter than "size", and past the end the list is empty; neither is an
    // error.
    for (qsizetype i = from; i < all.size() && list.size() < size; ++i) {
        list.append(row(all.at(i)));
    }
    return Response::envelope(0, QJsonObject{{QStringLiteral("list"), list}});
}

// "regcode": the code of the team's owner.
Response DemoPartners::join(const RecordedRequest& request) {
    // All checks come before the first change, so a refused join leaves both maps as they were.
    const QString userId = accounts_->signedInUser(request);
    if (userId.isEmpty()) {
        return Response::envelope(kPartnersSessionEnded, QJsonValue(),
                                  QStringLiteral("请重新登录"));
    }
    const QString code = request.queryValue(QStringLiteral("regcode"));
    // Codes are "R" and the owner's user id.
    const QString ownerId = code.startsWith(QLatin1Char('R')) ? code.mid(1) : QString();
    // The id cut from the code is just a guess until the account's own code confirms it: "R17" is
    // accepted if user "17" exists and has the code "R17". A code without the "R", or a lone "R",
    // leaves an empty id and is refused.
    if (ownerId.isEmpty() || regcodeOf(ownerId) != code) {
        return Response::envelope(kPartnerRefused, QJsonValue(),
                                  QStringLiteral("合伙人编码不存在。"));
    }
    if (ownerId == userId) {
        return Response::envelope(kPartnerRefused, QJsonValue(),
                                  QStringLiteral("不能加入自己的合伙人团队。"));
    }
    // A user belongs to one team at most, and a second join does not replace the first. The demo
    // user is refused here from the start because attach() has put it into a team.
    if (team_.contains(userId)) {
        return Response::envelope(kPartnerRefused, QJsonValue(),
                                  QStringLiteral("您已加入合伙人团队。"));
    }
    // The two writes belong together: the first blocks another join, the second shows the member
    // in the owner's list.
    team_.insert(userId, ownerId);
    addPartner(ownerId, userId, QDateTime::currentMSecsSinceEpoch(), QStringLiteral("0"),
               QStringLiteral("0"), QString());
    return Response::envelope(0, QJsonObject());
}

}  // namespace sandbox
