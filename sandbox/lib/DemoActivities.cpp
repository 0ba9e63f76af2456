/*
 * Serves the activities of the demo from a list in memory, which attach fills with built-in
 * entries and create extends at the front. handle picks a method by path; those that change
 * something for a user first ask the accounts module who is calling, then find the activity, go
 * through the refusals and change it last. record builds the answer anew from the stored fields,
 * the start and the people, so a change shows at the next read. Lists get a cursor on each row, by
 * which page cuts them. A created activity stays out of the public list until decide passes it.
 */
#include "sandbox/lib/DemoActivities.h"

#include <QDateTime>
#include <QJsonArray>

#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoService.h"

namespace sandbox {

namespace {

// paths() announces these addresses and handle() compares against them, so a new one belongs in
// both. One that is only announced would be answered with the picture at the end of handle().
const QString kDetailPath = QStringLiteral("/activity/detail");
const QString kPeoplePath = QStringLiteral("/activity/pidetail");
const QString kJoinPath = QStringLiteral("/activity/pi");
const QString kLeavePath = QStringLiteral("/activity/cancle");
const QString kCreatorCancelPath = QStringLiteral("/activity/creatorcancle");
const QString kModifyPath = QStringLiteral("/activity/modify");
const QString kAvatarPath = QStringLiteral("/h5/images/activity_avatar_%1.png");
const QString kShareIconPath = QStringLiteral("/h5/images/activity_share.png");
const QString kNewPath = QStringLiteral("/activity/new");
const QString kMyPath = QStringLiteral("/activity/my");
const QString kFocusPath = QStringLiteral("/activity/focus");
const QString kCreatePath = QStringLiteral("/activity/create");
const QString kDeskPath = QStringLiteral("/demo/activities");
const QString kDecidePath = QStringLiteral("/demo/activities/decide");
const QString kBannerPath = QStringLiteral("/h5/images/activity_banner_%1.png");
// Avatar pictures are numbered from 1 to this count, banner pictures from 0.
constexpr int kAvatarCount = 3;
// Negative, so that it can't be mistaken for an index of the people.
constexpr int kDemoOrganiser = -1;
constexpr qint64 kJoinWindowMs = 3600000;                // joining closes an hour after the start
constexpr qint64 kSeedPublishedMs = 5LL * 24 * 3600000;  // built-ins: published 5 days before

// A tiny purple PNG: the served pictures only need to be real images.
QByteArray activityImage() {
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAIAAACQkWg2AAAAFklEQVR4nGOolrpJEmIY1TCqYfhqAAA14G4QIh"
        "62QgAAAABJRU5ErkJggg==");
}

// A person's place decides the mobile number, the gender and which seeds include them, so a
// changed order changes the built-in activities. The array has kPeoplePool places; a shorter list
// would leave null pointers at its end.
const char* const kPeopleNames[DemoActivities::kPeoplePool] = {
    "林晓峰", "高雅", "郭志强", "罗敏", "梁宇", "宋佳", "谢晨",   "韩梅", "唐浩然", "冯雪",
    "于洋",   "董倩", "萧然",   "程立", "曹颖", "袁博", "邓超越", "许静", "傅强",   "沈悦",
    "曾凡",   "彭丽", "吕航",   "苏婷", "卢伟", "蒋琪", "蔡明",   "贾露", "丁一凡", "魏来"};

// The raw form of a built-in activity, which attach turns into an Activity. Title, address and
// content are read as UTF-8, the codes as Latin-1.
struct Seed {
    const char* aid;
    const char* title;
    const char* category;
    bool splitBill;
    const char* address;
    const char* citycode;
    const char* status;
    const char* verifystatus;
    const char* isedit;
    int organiser;          // an index of the people, or kDemoOrganiser
    qint64 startInMinutes;  // from the seeding; negative: already begun
    int people;             // joined besides the organiser, from the pool after the organiser
    // Set this only where somebody else organises. With kDemoOrganiser the demo user would be
    // counted both as organiser and as participant.
    bool demoJoined;
    const char* content;
};

// Each "aid" must be unique, since find returns the first match. Keep people below kPeoplePool, or
// the choice wraps round to the organiser, and below the 30 places attach gives each activity, the
// organiser included.
const Seed kSeeds[] = {
    {"11", "周末金融沙龙", "communication", false, "北京市朝阳区建国路88号", "110000", "10", "10",
     "0", 0, 3 * 24 * 60, 24, false, "聊聊今年的信贷政策与客户开发经验，欢迎同行交流。"},
    {"12", "顾问沙龙", "party", true, "北京市海淀区中关村大街1号", "110000", "10", "10", "0", 1,
     2 * 24 * 60, 6, true, "一起吃个饭，认识一下附近的同行。"},
    {"13", "KTV欢唱夜", "ktv", true, "北京市东城区王府井大街200号", "110000", "10", "10", "0",
     kDemoOrganiser, 5 * 24 * 60, 3, false, "唱歌放松，费用AA。"},
    {"14", "香山徒步", "outing", false, "北京市海淀区香山公园东门", "110000", "15", "10", "0", 2,
     -3 * 24 * 60, 5, true, "秋天的香山，一起走走。"},
    {"15", "羽毛球友谊赛", "sport", true, "上海市浦东新区世纪大道100号", "310000", "20", "10", "0",
     3, 4 * 24 * 60, 4, true, "以球会友，场地费AA。"},
    {"16", "产品交流会", "communication", false, "北京市西城区金融街1号", "110000", "10", "1", "0",
     kDemoOrganiser, 6 * 24 * 60, 0, false, "新产品介绍与答疑。"},
    {"17", "新人见面会", "other", false, "北京市丰台区丽泽路16号", "110000", "10", "5", "0",
     kDemoOrganiser, 7 * 24 * 60, 0, false, "欢迎新加入的顾问，互相认识。"},
    {"18", "月末聚餐", "party", true, "北京市朝阳区三里屯路19号", "110000", "10", "5", "1",
     kDemoOrganiser, 8 * 24 * 60, 0, false, "月末聚一聚。"},
    {"19", "郊外骑行", "outing", false, "北京市昌平区十三陵水库", "110000", "10", "8", "0",
     kDemoOrganiser, 9 * 24 * 60, 0, false, "骑行二十公里，自备单车。"},
    {"20", "早茶交流", "party", true, "广州市天河区体育西路101号", "440100", "10", "10", "0", 4,
     -30, 7, true, "边喝早茶边聊业务。"},
    {"21", "业务分享会", "communication", false, "北京市朝阳区望京街10号", "110000", "10", "10",
     "0", kDemoOrganiser, -30, 2, false, "分享这个月的成单经验。"},
    {"22", "年度答谢会", "other", true, "上海市黄浦区南京东路300号", "310000", "10", "10", "0", 5,
     10 * 24 * 60, 9, false,
     "感谢一年来各位同行的支持与合作。本次答谢会包括三部分：第一部分是年度市场回顾，由资深顾问"
     "分享今年房产抵押、信用贷款和企业经营贷的变化；第二部分是客户开发经验交流，大家可以带上自"
     "己的问题和案例；第三部分是晚宴与抽奖，费用AA，现场另有小礼品。请提前十五分钟到场签到，着"
     "装随意，欢迎带上名片。活动结束后会在群里分享当天的资料和照片。"},
    {"23", "春季徒步", "outing", false, "深圳市南山区梧桐山", "440300", "10", "10", "0", 6,
     12 * 24 * 60, 4, false, "梧桐山徒步，中午自带干粮。"},
    {"24", "火锅夜", "party", true, "成都市锦江区春熙路8号", "510100", "10", "10", "0", 7,
     3 * 24 * 60, 5, false, "吃火锅聊行业，费用AA。"},
    {"25", "篮球友谊赛", "sport", false, "上海市徐汇区漕溪北路50号", "310000", "10", "10", "0", 8,
     6 * 24 * 60, 8, false, "三对三篮球，欢迎报名。"},
    {"26", "K歌之夜", "ktv", true, "广州市越秀区北京路66号", "440100", "10", "10", "0", 9,
     4 * 24 * 60, 3, false, "唱歌放松，费用AA。"},
    {"27", "信贷政策解读", "communication", false, "北京市东城区东直门南大街3号", "110000", "10",
     "10", "0", 10, 2 * 24 * 60, 12, false, "解读最新的房贷与经营贷政策。"},
    {"28", "周末垂钓", "other", true, "天津市滨海新区东疆湾", "120000", "10", "10", "0", 11,
     5 * 24 * 60, 2, false, "周末一起钓鱼，渔具自备。"},
    {"29", "羽毛球双打", "sport", true, "北京市海淀区五道口体育馆", "110000", "10", "10", "0", 12,
     7 * 24 * 60, 6, false, "双打比赛，场地费AA。"},
    {"30", "新人经验分享", "communication", false, "杭州市西湖区文三路90号", "330100", "10", "10",
     "0", 13, 9 * 24 * 60, 7, false, "资深顾问分享入行经验。"},
};

// What url means depends on type: an "aid" for "activity", an address below the service's own for
// "url", and empty for targets that need no more than their type.
struct Banner {
    const char* type;
    const char* url;
    const char* title;
};
// One banner per kind of target.
const Banner kBanners[] = {
    {"activity", "11", "周末金融沙龙"}, {"url", "h5/act", "春季放款节"},  // the service's own page
    {"product", "1001", "房抵贷-优享"}, {"message", "", "消息中心"},
    {"jiedan", "", "抢单大厅"},         {"zhuandan", "", "我要转单"},
    {"qianbao", "", "我的钱包"},        {"partner", "", "赚钱合伙人"},
};

}  // namespace

// The methods here read the time through clock_, in milliseconds since the epoch. Replacing it
// therefore moves the join window, the check of new start times and the publishing time together.
DemoActivities::DemoActivities() : clock_([] { return QDateTime::currentMSecsSinceEpoch(); }) {}

QStringList DemoActivities::paths() const {
    QStringList list{kDetailPath, kPeoplePath,    kJoinPath,  kLeavePath, kCreatorCancelPath,
                     kModifyPath, kShareIconPath, kNewPath,   kMyPath,    kFocusPath,
                     kCreatePath, kDeskPath,      kDecidePath};
    // Avatars count from 1 and banners from 0, exactly as person and focus write them into their
    // answers. A different start would produce addresses the service does not announce.
    for (int i = 1; i <= kAvatarCount; ++i) {
        list.append(kAvatarPath.arg(i));
    }
    for (int i = 0; i < int(std::size(kBanners)); ++i) {
        list.append(kBannerPath.arg(i));
    }
    return list;
}

// Meant to run once, before the first request: a second run would append the pool and the built-in
// activities again.
void DemoActivities::attach(DemoService& service) {
    service_ = &service;
    accounts_ = &service.accounts();
    for (int i = 0; i < kPeoplePool; ++i) {
        // i + 1 is padded to four digits, so the numbers end in 0001 to 0030. When a number is
        // already taken addUser returns an empty id, which is still appended, so that later people
        // keep their index.
        pool_.append(accounts_->addUser(
            QStringLiteral("1360000%1").arg(i + 1, 4, 10, QLatin1Char('0')),
            QJsonObject{{QStringLiteral("nickname"), QString::fromUtf8(kPeopleNames[i])},
                        {QStringLiteral("gender"), QString::number(1 + i % 2)}}));
    }
    // Needs accounts_, which is set above. The result is empty when the demo number has no
    // account.
    const QString demo = demoUserId();
    // One moment for all: each built-in activity keeps its time for the life of the process.
    const qint64 seeded = clock_() / 1000 * 1000;
    for (const Seed& s : kSeeds) {
        Activity a;
        a.organiser = s.organiser == kDemoOrganiser ? demo : pool_.value(s.organiser);
        // Participants are the people right after the organiser: organiser 1 with 6 people gets
        // the indexes 2 to 7. The demo user is not in the pool, so those activities start at index
        // 0.
        const int from = s.organiser == kDemoOrganiser ? 0 : s.organiser + 1;
        for (int i = 0; i < s.people; ++i) {
            // The remainder wraps at the end of the pool: four people from index 28 would be 28,
            // 29, 0 and 1.
            a.joined.append(pool_.value((from + i) % kPeoplePool));
        }
        if (s.demoJoined) {
            // The demo user goes behind at most two others, to show up among the people and not at
            // the end. With six joined the index is 2, with one it is 1.
            a.joined.insert(qMin<qsizetype>(2, a.joined.size()), demo);
        }
        // A start 30 minutes ago, as for "20" and "21", has begun but is still inside the hour in
        // which join accepts people.
        a.start = QDateTime::fromMSecsSinceEpoch(seeded + s.startInMinutes * 60000);
        a.published = a.start.toMSecsSinceEpoch() - kSeedPublishedMs;
        // Holds what can't be derived. The dates, the number of people, "moneytype" and the
        // caller's own flags are added by record at each read and must not be kept here as well.
        a.fields = QJsonObject{
            {QStringLiteral("aid"), QString::fromLatin1(s.aid)},
            {QStringLiteral("title"), QString::fromUtf8(s.title)},
            {QStringLiteral("category"), QString::fromLatin1(s.category)},
            {QStringLiteral("content"), QString::fromUtf8(s.content)},
            {QStringLiteral("num"), QStringLiteral("30")},
            {QStringLiteral("moneytypename"),
             s.splitBill ? QStringLiteral("AA制") : QStringLiteral("免费")},
            {QStringLiteral("address"), QString::fromUtf8(s.address)},
            {QStringLiteral("citycode"), QString::fromLatin1(s.citycode)},
            {QStringLiteral("status"), QString::fromLatin1(s.status)},
            {QStringLiteral("verifystatus"), QString::fromLatin1(s.verifystatus)},
            {QStringLiteral("isedit"), QString::fromLatin1(s.isedit)},
        };
        activities_.append(a);
    }
}

QString DemoActivities::demoUserId() const {
    return accounts_ ? accounts_->userIdForMobile(DemoAccounts::kDemoMobile) : QString();
}

// Empty until a service with a server is there, which makes the addresses relative. Callers cut
// the leading slash off their path with mid(1), because the base is expected to end with one.
QString DemoActivities::base() const {
    return service_ && service_->server() ? service_->server()->baseUrl().toString() : QString();
}

// The pointer leads into activities_, so a change through it is stored at once. Adding an activity
// can move the elements: use the pointer before that and don't keep it.
DemoActivities::Activity* DemoActivities::find(const QString& aid) {
    for (Activity& a : activities_) {
        if (a.fields.value(QStringLiteral("aid")).toString() == aid) {
            return &a;
        }
    }
    return nullptr;
}

// The cast only saves a second copy of the search. The search writes nothing, and the result is
// const again.
const DemoActivities::Activity* DemoActivities::find(const QString& aid) const {
    return const_cast<DemoActivities*>(this)->find(aid);
}

// Empty stands for a caller who is not signed in. detail and newList accept that, while the
// methods that act for a user answer with -1.
QString DemoActivities::asker(const RecordedRequest& request) const {
    return accounts_ ? accounts_->signedInUser(request) : QString();
}

QStringList DemoActivities::people(const QString& aid) const {
    const Activity* a = find(aid);
    if (!a) {
        return {};
    }
    // The organiser comes first and is not part of joined. record and peopleList use the same
    // order, so an index means the same person in both.
    return QStringList{a->organiser} + a->joined;
}

// The picture follows from the place in the list, not from the user: places 0 and 1 get pictures 1
// and 2, place 2 none, and place 3 picture 1 again. The same user can look different in another
// activity.
QJsonObject DemoActivities::person(const QString& userId, int index) const {
    const QJsonObject user = accounts_ ? accounts_->user(userId) : QJsonObject();
    // Every third person has no picture.
    const QString avatar =
        index % 3 == 2 ? QString() : base() + kAvatarPath.arg(1 + index % kAvatarCount).mid(1);
    // The cursor is the place of the next person. The tenth has index 9 and cursor "10", and
    // peopleList starts at index 10 when it gets that back.
    return QJsonObject{{QStringLiteral("userid"), userId},
                       {QStringLiteral("nickname"), user.value(QStringLiteral("nickname"))},
                       {QStringLiteral("avatar"), avatar},
                       {QStringLiteral("cursor"), QString::number(index + 1)}};
}

QJsonObject DemoActivities::record(const Activity& a, const QString& asker) const {
    // Works on a copy, so the derived values below never reach the stored fields.
    QJsonObject r = a.fields;
    r.insert(QStringLiteral("cdate"), a.start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    r.insert(QStringLiteral("frienddate"), a.start.toString(QStringLiteral("MM月dd日 HH:mm")));
    r.insert(QStringLiteral("ctime"), QString::number(a.published));
    // The organiser counts too, as in join's test for a full activity.
    r.insert(QStringLiteral("pnum"), QString::number(1 + a.joined.size()));
    // Derived from the stored name: "AA制" gives "10", any other text "5". A new kind of payment
    // needs a change here as well as in create.
    r.insert(QStringLiteral("moneytype"),
             r.value(QStringLiteral("moneytypename")).toString() == QStringLiteral("AA制")
                 ? QStringLiteral("10")
                 : QStringLiteral("5"));
    // The test for an empty asker keeps a caller who is not signed in from matching an organiser
    // whose id is empty. In both flags "2" means yes and "1" no.
    const bool organiser = !asker.isEmpty() && asker == a.organiser;
    r.insert(QStringLiteral("promoter"), organiser ? QStringLiteral("2") : QStringLiteral("1"));
    r.insert(QStringLiteral("ispi"), !asker.isEmpty() && a.joined.contains(asker)
                                         ? QStringLiteral("2")
                                         : QStringLiteral("1"));
    r.insert(QStringLiteral("userinfo"), person(a.organiser, 0));
    QJsonArray list;
    const QStringList all = QStringList{a.organiser} + a.joined;
    // At most kDetailPeople are sent with the record, while "pnum" still gives the full number.
    // The others are read page by page through peopleList.
    for (int i = 0; i < all.size() && i < kDetailPeople; ++i) {
        list.append(person(all.at(i), i));
    }
    r.insert(QStringLiteral("list"), list);
    const QString aid = r.value(QStringLiteral("aid")).toString();
    r.insert(QStringLiteral("share"),
             QJsonObject{{QStringLiteral("url"),
                          QStringLiteral("https://www.loanbroker.example/a/%1").arg(aid)},
                         {QStringLiteral("content"),
                          QStringLiteral("%1，一起来参加吧").arg(r.value("title").toString())},
                         {QStringLiteral("icon"), base() + kShareIconPath.mid(1)}});
    return r;
}

QJsonObject DemoActivities::activity(const QString& aid) const {
    const Activity* a = find(aid);
    // Without an asker, so "promoter" and "ispi" are both "1" here. An unknown "aid" gives an
    // empty object.
    return a ? record(*a, QString()) : QJsonObject();
}

Response DemoActivities::handle(const RecordedRequest& request) {
    const QString path = request.path;
    if (path == kDetailPath) {
        return detail(request);
    }
    if (path == kPeoplePath) {
        return peopleList(request);
    }
    if (path == kJoinPath) {
        return join(request);
    }
    if (path == kLeavePath) {
        return leave(request);
    }
    if (path == kCreatorCancelPath) {
        return creatorCancel(request);
    }
    if (path == kModifyPath) {
        return modify(request);
    }
    if (path == kNewPath) {
        return newList(request);
    }
    if (path == kMyPath) {
        return myList(request);
    }
    if (path == kFocusPath) {
        return focus();
    }
    if (path == kCreatePath) {
        return create(request);
    }
    if (path == kDeskPath) {
        return desk();
    }
    if (path == kDecidePath) {
        return decide(request);
    }
    // What paths() announces and no branch above takes are the avatar, banner and share pictures,
    // so they all get the same image.
    return Response::raw(activityImage(), "image/png");
}

Response DemoActivities::detail(const RecordedRequest& request) const {
    const Activity* a = find(request.queryValue(QStringLiteral("aid")));
    if (!a) {
        return Response::envelope(1, QJsonValue(), kUnknownMessage);
    }
    // Signing in is not required. The caller only decides the "promoter" and "ispi" flags.
    return Response::envelope(0, record(*a, asker(request)));
}

Response DemoActivities::peopleList(const RecordedRequest& request) const {
    const Activity* a = find(request.queryValue(QStringLiteral("aid")));
    if (!a) {
        return Response::envelope(1, QJsonValue(), kUnknownMessage);
    }
    bool ok = false;
    int size = request.queryValue(QStringLiteral("size")).toInt(&ok);
    // A missing, unreadable, zero or negative size falls back to 10 people.
    if (!ok || size <= 0) {
        size = 10;
    }
    const QStringList all = QStringList{a->organiser} + a->joined;
    // A missing or unreadable cursor becomes 0 and a negative one is raised to 0, so both start
    // with the organiser.
    const int from = qMax(0, request.queryValue(QStringLiteral("cursor")).toInt());
    QJsonArray page;
    // With 25 people, a size of 10 and the cursor "20" the page holds the last 5. A cursor past
    // the end gives an empty list, but "pnum" still carries the total.
    for (int i = from; i < all.size() && page.size() < size; ++i) {
        page.append(person(all.at(i), i));
    }
    return Response::envelope(0,
                              QJsonObject{{QStringLiteral("list"), page},
                                          {QStringLiteral("pnum"), QString::number(all.size())}});
}

Response DemoActivities::join(const RecordedRequest& request) {
    const QString user = asker(request);
    if (user.isEmpty()) {
        return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
    }
    Activity* a = find(request.queryValue(QStringLiteral("aid")));
    if (!a) {
        return Response::envelope(1, QJsonValue(), kUnknownMessage);
    }
    // Organisers are not in joined, so without this test they could join their own activity and be
    // counted twice.
    if (a->organiser == user) {
        return Response::envelope(1, QJsonValue(), kOwnMessage);
    }
    if (a->joined.contains(user)) {
        return Response::envelope(1, QJsonValue(), kJoinedMessage);
    }
    // True once more than an hour has passed since the start. For a start at 12:00, joining still
    // works at exactly 13:00 and is over a millisecond later.
    const bool over = clock_() - kJoinWindowMs > a->start.toMSecsSinceEpoch();
    if (a->fields.value(QStringLiteral("status")).toString() != QLatin1String("10") || over) {
        return Response::envelope(1, QJsonValue(), kClosedMessage);
    }
    // The organiser takes one place: with "num" at 30 the activity is full once 29 have joined. A
    // "num" that is no number reads as 0 and counts as full.
    if (1 + a->joined.size() >= a->fields.value(QStringLiteral("num")).toString().toInt()) {
        return Response::envelope(1, QJsonValue(), kFullMessage);
    }
    a->joined.append(user);
    return Response::envelope(0, QJsonObject{});
}

Response DemoActivities::leave(const RecordedRequest& request) {
    const QString user = asker(request);
    if (user.isEmpty()) {
        return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
    }
    Activity* a = find(request.queryValue(QStringLiteral("aid")));
    if (!a) {
        return Response::envelope(1, QJsonValue(), kUnknownMessage);
    }
    // This also turns away the organiser, who is not in joined and has creatorCancel instead.
    if (!a->joined.contains(user)) {
        return Response::envelope(1, QJsonValue(), kNotJoinedMessage);
    }
    // Called off by its organiser or expired: nothing is left to leave.
    if (a->fields.value(QStringLiteral("status")).toString() != QLatin1String("10")) {
        return Response::envelope(1, QJsonValue(), kClosedMessage);
    }
    // Removing one entry is enough, because join never adds a user twice. The start time is not
    // looked at, so leaving is possible after it too.
    a->joined.removeOne(user);
    return Response::envelope(0, QJsonObject{});
}

Response DemoActivities::creatorCancel(const RecordedRequest& request) {
    const QString user = asker(request);
    if (user.isEmpty()) {
        return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
    }
    Activity* a = find(request.queryValue(QStringLiteral("aid")));
    if (!a) {
        return Response::envelope(1, QJsonValue(), kUnknownMessage);
    }
    if (a->organiser != user) {
        return Response::envelope(1, QJsonValue(), kNotOrganiserMessage);
    }
    if (a->fields.value(QStringLiteral("status")).toString() != QLatin1String("10")) {
        return Response::envelope(1, QJsonValue(), kClosedMessage);
    }
    // Status "20" makes join, leave and a second cancel answer with kClosedMessage. The people
    // stay in joined, so the activity remains in their own lists.
    a->fields.insert(QStringLiteral("status"), QStringLiteral("20"));
    return Response::envelope(0, QJsonObject{});
}

Response DemoActivities::modify(const RecordedRequest& request) {
    const QString user = asker(request);
    if (user.isEmpty()) {
        return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
    }
    Activity* a = find(request.queryValue(QStringLiteral("aid")));
    if (!a) {
        return Response::envelope(1, QJsonValue(), kUnknownMessage);
    }
    if (a->organiser != user) {
        return Response::envelope(1, QJsonValue(), kNotOrganiserMessage);
    }
    // Only what was sent changes, and nothing when the new time is refused.
    const bool timed = request.query.hasQueryItem(QStringLiteral("cdate"));
    // A "cdate" that was sent but is empty is refused, while a missing one keeps the present
    // start. That start is not checked again, so the text of an activity that has begun can still
    // be changed.
    const QDateTime start =
        timed ? startFrom(request.queryValue(QStringLiteral("cdate"))) : a->start;
    if (!start.isValid()) {
        return Response::envelope(1, QJsonValue(), kTimeMessage);
    }
    // The first write comes after the last refusal, so a refused request leaves the activity as it
    // was.
    a->start = start;
    if (request.query.hasQueryItem(QStringLiteral("content"))) {
        a->fields.insert(QStringLiteral("content"), request.queryValue(QStringLiteral("content")));
    }
    return Response::envelope(0, QJsonObject{});
}

QList<QJsonObject> DemoActivities::listed(const QString& citycode, const QString& category,
                                          const QString& moneytype, const QString& asker) const {
    QList<QJsonObject> rows;
    // Counts by index because the place in activities_ becomes the row's cursor.
    for (qsizetype i = 0; i < activities_.size(); ++i) {
        const Activity& a = activities_.at(i);
        // Only what passed the review is listed for everybody.
        const QString review = a.fields.value(QStringLiteral("verifystatus")).toString();
        if (review == QLatin1String("1") || review == QLatin1String("5") ||
            review == QLatin1String("8")) {
            continue;
        }
        // The record is built before filtering, since "moneytype" exists only there and not in the
        // stored fields. An empty filter lets everything through.
        QJsonObject r = record(a, asker);
        if ((!citycode.isEmpty() && r.value("citycode").toString() != citycode) ||
            (!category.isEmpty() && r.value("category").toString() != category) ||
            (!moneytype.isEmpty() && r.value("moneytype").toString() != moneytype)) {
            continue;
        }
        // Taken from the place in the whole list, so filtering leaves gaps but no duplicates: the
        // first activity has "1000", the third "998". create puts new ones in front, which moves
        // the older ones to lower numbers.
        r.insert(QStringLiteral("cursor"), QString::number(1000 - i));
        rows.append(r);
    }
    return rows;
}

Response DemoActivities::page(const QList<QJsonObject>& rows,
                              const RecordedRequest& request) const {
    bool ok = false;
    int size = request.queryValue(QStringLiteral("size")).toInt(&ok);
    // A missing, unreadable, zero or negative size falls back to 6 rows.
    if (!ok || size <= 0) {
        size = 6;
    }
    const QString cursor = request.queryValue(QStringLiteral("cursor"));
    qsizetype from = 0;
    if (!cursor.isEmpty()) {
        // Starts from the end, so a cursor that matches no row gives an empty page and not the
        // first one again.
        from = rows.size();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows.at(i).value(QStringLiteral("cursor")).toString() == cursor) {
                // The page begins after the row that the cursor names. With the rows 1000, 999 and
                // 998 the cursor "999" gives from = 2; the last row's cursor gives an empty list,
                // which ends the paging.
                from = i + 1;
                break;
            }
        }
    }
    QJsonArray list;
    for (qsizetype i = from; i < rows.size() && list.size() < size; ++i) {
        list.append(rows.at(i));
    }
    return Response::envelope(0, QJsonObject{{QStringLiteral("list"), list}});
}

Response DemoActivities::newList(const RecordedRequest& request) const {
    // The filters apply before the page is cut, so a page is filled with matching rows and the
    // cursor has to be used with the same filters.
    return page(listed(request.queryValue(QStringLiteral("citycode")),
                       request.queryValue(QStringLiteral("category")),
                       request.queryValue(QStringLiteral("moneytype")), asker(request)),
                request);
}

Response DemoActivities::myList(const RecordedRequest& request) const {
    const QString user = asker(request);
    if (user.isEmpty()) {
        return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
    }
    const QString type = request.queryValue(QStringLiteral("type"));
    QList<QJsonObject> rows;
    for (qsizetype i = 0; i < activities_.size(); ++i) {
        const Activity& a = activities_.at(i);
        const bool organised = a.organiser == user;
        const bool joined = a.joined.contains(user);
        // Type "1" keeps what the user joined and "2" what the user organises; any other type,
        // also none, keeps both. The review state is not tested, so organisers see their
        // activities here while these still wait.
        if ((type == QLatin1String("1") && !joined) || (type == QLatin1String("2") && !organised) ||
            (!organised && !joined)) {
            continue;
        }
        QJsonObject r = record(a, user);
        // The same numbering as in listed, which page relies on to find the row again.
        r.insert(QStringLiteral("cursor"), QString::number(1000 - i));
        rows.append(r);
    }
    return page(rows, request);
}

Response DemoActivities::create(const RecordedRequest& request) {
    const QString user = asker(request);
    if (user.isEmpty()) {
        return Response::envelope(-1, QJsonValue(), QStringLiteral("请重新登录"));
    }
    auto value = [&request](const char* key) {
        return request.queryValue(QString::fromLatin1(key));
    };
    const QDateTime start = startFrom(value("cdate"));
    const QString moneytype = value("moneytype");
    // The first failed test decides the message, and nothing is stored until they have all passed.
    QString refusal;
    // size() counts UTF-16 units, so a common Chinese character counts as one and a title of
    // exactly 15 of them is accepted.
    if (value("title").isEmpty() || value("title").size() > 15) {
        refusal = QStringLiteral("活动主题不能为空且不多于15字");
    } else if (!start.isValid()) {
        refusal = kTimeMessage;
    } else if (value("address").isEmpty() || value("citycode").isEmpty()) {
        refusal = QStringLiteral("请填写活动城市和地点");
    } else if (value("num").toInt() < 1 || value("num").toInt() > 999) {
        refusal = QStringLiteral("人数上限不正确");
    } else if (moneytype != QLatin1String("5") && moneytype != QLatin1String("10")) {
        refusal = QStringLiteral("活动费用不正确");
    } else if (!QStringList{"communication", "party", "ktv", "outing", "sport", "other"}.contains(
                   value("category"))) {
        refusal = QStringLiteral("活动类型不正确");
    } else if (value("content").isEmpty()) {
        refusal = QStringLiteral("请填写活动说明");
    }
    // Beyond this point the request is accepted. nextAid_ moves on only below, so a refused one
    // uses up no "aid".
    if (!refusal.isEmpty()) {
        return Response::envelope(1, QJsonValue(), refusal);
    }
    Activity a;
    a.organiser = user;
    a.start = start;
    a.published = clock_();
    // Only the name of the payment is stored: "10" becomes "AA制", from which record derives "10"
    // again. The activity starts open (status "10") but with the review state "5", which puts it
    // on the desk and keeps it out of the public list.
    a.fields = QJsonObject{
        {QStringLiteral("aid"), QString::number(nextAid_++)},
        {QStringLiteral("title"), value("title")},
        {QStringLiteral("category"), value("category")},
        {QStringLiteral("content"), value("content")},
        {QStringLiteral("num"), value("num")},
        {QStringLiteral("money"), value("money")},
        {QStringLiteral("moneytypename"),
         moneytype == QLatin1String("10") ? QStringLiteral("AA制") : QStringLiteral("免费")},
        {QStringLiteral("address"), value("address")},
        {QStringLiteral("citycode"), value("citycode")},
        {QStringLiteral("status"), QStringLiteral("10")},
        {QStringLiteral("verifystatus"), QStringLiteral("5")},
        {QStringLiteral("isedit"), QStringLiteral("0")},
    };
    // The newest first.
    activities_.prepend(a);
    return Response::envelope(0, QJsonObject{});
}

QDateTime DemoActivities::startFrom(const QString& cdate) const {
    // The minute as given, kept as a date and time, not as a distance from now.
    const QDateTime start = QDateTime::fromString(cdate, QStringLiteral("yyyy-MM-dd HH:mm"));
    // Malformed text and a past time both come back as an invalid date, so callers need a single
    // isValid() test. The text has no seconds: at 12:00:30 the minute 12:00 is already refused and
    // 12:01 is accepted.
    return start.isValid() && start.toMSecsSinceEpoch() >= clock_() ? start : QDateTime();
}

void DemoActivities::setReview(const QString& aid, const QString& verifystatus) {
    // An unknown "aid" is ignored. The state is stored as given, and decide limits what its
    // callers may pass.
    if (Activity* a = find(aid)) {
        a->fields.insert(QStringLiteral("verifystatus"), verifystatus);
    }
}

// Uses the same test and the same order as desk, so created activities come before the built-in
// ones.
QStringList DemoActivities::pendingReview() const {
    QStringList list;
    for (const Activity& a : activities_) {
        if (a.fields.value(QStringLiteral("verifystatus")).toString() == QLatin1String("5")) {
            list.append(a.fields.value(QStringLiteral("aid")).toString());
        }
    }
    return list;
}

Response DemoActivities::desk() const {
    QString rows;
    for (const Activity& a : activities_) {
        const QString aid = a.fields.value(QStringLiteral("aid")).toString();
        // Only the state "5" waits for a decision. As soon as decide has changed it, the row is
        // gone from the next page.
        if (a.fields.value(QStringLiteral("verifystatus")).toString() != QLatin1String("5")) {
            continue;
        }
        QString buttons;
        // The first value is the "verifystatus" that decide stores, the second the button's label.
        // decide accepts just these two values, so a further button needs a change there.
        for (const auto& [result, label] : {std::pair{"10", "通过"}, std::pair{"1", "不通过"}}) {
            buttons +=
                QStringLiteral(
                    "<td><form method=\"post\" action=\"%1?aid=%2&amp;result=%3\">"
                    "<button>%4</button></form></td>")
                    .arg(kDecidePath, aid, QString::fromLatin1(result), QString::fromUtf8(label));
        }
        // The title comes from a user and is escaped, while buttons is finished markup and must
        // not be. The three values go into one arg() call, so a "%2" inside a title stays text and
        // is not filled in.
        rows +=
            QStringLiteral("<tr><td>%1</td><td>%2</td>%3</tr>")
                .arg(aid.toHtmlEscaped(),
                     a.fields.value(QStringLiteral("title")).toString().toHtmlEscaped(), buttons);
    }
    const QString html =
        QStringLiteral(
            "<!DOCTYPE html><html lang=\"zh\"><head><meta charset=\"utf-8\">"
            "<title>活动审核</title></head><body><h1>待审核的活动</h1><table>%1"
            "</table><p><a href=\"/demo\">返回演示推送</a></p></body></html>")
            .arg(rows.isEmpty() ? QStringLiteral("<tr><td>没有待审核的活动</td></tr>") : rows);
    return Response::raw(html.toUtf8(), "text/html; charset=utf-8");
}

Response DemoActivities::decide(const RecordedRequest& request) {
    // Deciding changes data, so merely opening the address must not do it. The desk's forms send a
    // POST.
    if (request.method != "POST") {
        return Response::raw("POST only", "text/plain", 405);
    }
    const QString result = request.queryValue(QStringLiteral("result"));
    // "10" publishes the activity and "1" turns it down. Other values stop here, because setReview
    // would store them unchecked.
    if (result != QLatin1String("10") && result != QLatin1String("1")) {
        return Response::raw("result must be 10 or 1", "text/plain", 400);
    }
    // An "aid" that is not found changes nothing, and the answer still leads back to the desk.
    setReview(request.queryValue(QStringLiteral("aid")), result);
    // The small page sends the browser back to the desk after 0 seconds, where the list is built
    // again without the decided row.
    return Response::raw(QStringLiteral("<!DOCTYPE html><meta charset=\"utf-8\"><meta "
                                        "http-equiv=\"refresh\" content=\"0; url=%1\">")
                             .arg(kDeskPath)
                             .toUtf8(),
                         "text/html; charset=utf-8");
}

Response DemoActivities::focus() const {
    QJsonArray list;
    for (int i = 0; i < int(std::size(kBanners)); ++i) {
        const Banner& b = kBanners[i];
        // Only a target of type "url" is completed with the service's address, so "h5/act" becomes
        // a full one. An "aid" or a product number has to go out unchanged.
        list.append(
            QJsonObject{{QStringLiteral("img"), base() + kBannerPath.arg(i).mid(1)},
                        {QStringLiteral("type"), QString::fromLatin1(b.type)},
                        {QStringLiteral("url"), QLatin1String(b.type) == QLatin1String("url")
                                                    ? base() + QLatin1String(b.url)
                                                    : QString::fromLatin1(b.url)},
                        {QStringLiteral("title"), QString::fromUtf8(b.title)}});
    }
    return Response::envelope(0, QJsonObject{{QStringLiteral("list"), list}});
}

}  // namespace sandbox
