#include "sandbox/lib/DemoActivities.h"

#include <QDateTime>
#include <QJsonArray>

#include "sandbox/lib/DemoAccounts.h"
#include "sandbox/lib/DemoService.h"

namespace sandbox {

namespace {

const QString kDetailPath = QStringLiteral("/activity/detail");
const QString kPeoplePath = QStringLiteral("/activity/pidetail");
const QString kJoinPath = QStringLiteral("/activity/pi");
const QString kLeavePath = QStringLiteral("/activity/cancle");
const QString kCreatorCancelPath = QStringLiteral("/activity/creatorcancle");
const QString kModifyPath = QStringLiteral("/activity/modify");
const QString kAvatarPath = QStringLiteral("/h5/images/activity_avatar_%1.png");
const QString kShareIconPath = QStringLiteral("/h5/images/activity_share.png");
constexpr int kAvatarCount = 3;
constexpr int kDemoOrganiser = -1;

// A tiny purple PNG: the served pictures only need to be real images.
QByteArray activityImage() {
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAIAAACQkWg2AAAAFklEQVR4nGOolrpJEmIY1TCqYfhqAAA14G4QIh"
        "62QgAAAABJRU5ErkJggg==");
}

const char* const kPeopleNames[DemoActivities::kPeoplePool] = {
    "林晓峰", "高雅", "郭志强", "罗敏", "梁宇", "宋佳", "谢晨",   "韩梅", "唐浩然", "冯雪",
    "于洋",   "董倩", "萧然",   "程立", "曹颖", "袁博", "邓超越", "许静", "傅强",   "沈悦",
    "曾凡",   "彭丽", "吕航",   "苏婷", "卢伟", "蒋琪", "蔡明",   "贾露", "丁一凡", "魏来"};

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
    qint64 startInMinutes;  // from now; negative: already begun
    int people;             // joined besides the organiser, from the pool after the organiser
    bool demoJoined;
    const char* content;
};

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
};

}  // namespace

DemoActivities::DemoActivities() : clock_([] { return QDateTime::currentMSecsSinceEpoch(); }) {}

QStringList DemoActivities::paths() const {
    QStringList list{kDetailPath,        kPeoplePath, kJoinPath,     kLeavePath,
                     kCreatorCancelPath, kModifyPath, kShareIconPath};
    for (int i = 1; i <= kAvatarCount; ++i) {
        list.append(kAvatarPath.arg(i));
    }
    return list;
}

void DemoActivities::attach(DemoService& service) {
    service_ = &service;
    accounts_ = &service.accounts();
    for (int i = 0; i < kPeoplePool; ++i) {
        pool_.append(accounts_->addUser(
            QStringLiteral("1360000%1").arg(i + 1, 4, 10, QLatin1Char('0')),
            QJsonObject{{QStringLiteral("nickname"), QString::fromUtf8(kPeopleNames[i])},
                        {QStringLiteral("gender"), QString::number(1 + i % 2)}}));
    }
    const QString demo = demoUserId();
    for (const Seed& s : kSeeds) {
        Activity a;
        a.organiser = s.organiser == kDemoOrganiser ? demo : pool_.value(s.organiser);
        const int from = s.organiser == kDemoOrganiser ? 0 : s.organiser + 1;
        for (int i = 0; i < s.people; ++i) {
            a.joined.append(pool_.value((from + i) % kPeoplePool));
        }
        if (s.demoJoined) {
            a.joined.insert(qMin<qsizetype>(2, a.joined.size()), demo);
        }
        a.startOffsetMinutes = s.startInMinutes;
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

QString DemoActivities::base() const {
    return service_ && service_->server() ? service_->server()->baseUrl().toString() : QString();
}

DemoActivities::Activity* DemoActivities::find(const QString& aid) {
    for (Activity& a : activities_) {
        if (a.fields.value(QStringLiteral("aid")).toString() == aid) {
            return &a;
        }
    }
    return nullptr;
}

const DemoActivities::Activity* DemoActivities::find(const QString& aid) const {
    return const_cast<DemoActivities*>(this)->find(aid);
}

QString DemoActivities::asker(const RecordedRequest& request) const {
    return accounts_ ? accounts_->signedInUser(request) : QString();
}

QStringList DemoActivities::people(const QString& aid) const {
    const Activity* a = find(aid);
    if (!a) {
        return {};
    }
    return QStringList{a->organiser} + a->joined;
}

QJsonObject DemoActivities::person(const QString& userId, int index) const {
    const QJsonObject user = accounts_ ? accounts_->user(userId) : QJsonObject();
    // Every third person has no picture.
    const QString avatar =
        index % 3 == 2 ? QString() : base() + kAvatarPath.arg(1 + index % kAvatarCount).mid(1);
    return QJsonObject{{QStringLiteral("userid"), userId},
                       {QStringLiteral("nickname"), user.value(QStringLiteral("nickname"))},
                       {QStringLiteral("avatar"), avatar},
                       {QStringLiteral("cursor"), QString::number(index + 1)}};
}

QJsonObject DemoActivities::record(const Activity& a, const QString& asker) const {
    QJsonObject r = a.fields;
    const qint64 start = clock_() + a.startOffsetMinutes * 60000;
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(start);
    r.insert(QStringLiteral("cdate"), when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    r.insert(QStringLiteral("frienddate"), when.toString(QStringLiteral("MM月dd日 HH:mm")));
    r.insert(QStringLiteral("ctime"), QString::number(start - 5LL * 24 * 3600 * 1000));
    r.insert(QStringLiteral("pnum"), QString::number(1 + a.joined.size()));
    r.insert(QStringLiteral("moneytype"),
             r.value(QStringLiteral("moneytypename")).toString() == QLatin1String("AA制")
                 ? QStringLiteral("10")
                 : QStringLiteral("5"));
    const bool organiser = !asker.isEmpty() && asker == a.organiser;
    r.insert(QStringLiteral("promoter"), organiser ? QStringLiteral("2") : QStringLiteral("1"));
    r.insert(QStringLiteral("ispi"), !asker.isEmpty() && a.joined.contains(asker)
                                         ? QStringLiteral("2")
                                         : QStringLiteral("1"));
    r.insert(QStringLiteral("userinfo"), person(a.organiser, 0));
    QJsonArray list;
    const QStringList all = QStringList{a.organiser} + a.joined;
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
    return Response::raw(activityImage(), "image/png");
}

Response DemoActivities::detail(const RecordedRequest& request) const {
    const Activity* a = find(request.queryValue(QStringLiteral("aid")));
    if (!a) {
        return Response::envelope(1, QJsonValue(), kUnknownMessage);
    }
    return Response::envelope(0, record(*a, asker(request)));
}

Response DemoActivities::peopleList(const RecordedRequest& request) const {
    const Activity* a = find(request.queryValue(QStringLiteral("aid")));
    if (!a) {
        return Response::envelope(1, QJsonValue(), kUnknownMessage);
    }
    bool ok = false;
    int size = request.queryValue(QStringLiteral("size")).toInt(&ok);
    if (!ok || size <= 0) {
        size = 10;
    }
    const QStringList all = QStringList{a->organiser} + a->joined;
    const int from = qMax(0, request.queryValue(QStringLiteral("cursor")).toInt());
    QJsonArray page;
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
    if (a->organiser == user) {
        return Response::envelope(1, QJsonValue(), kOwnMessage);
    }
    if (a->joined.contains(user)) {
        return Response::envelope(1, QJsonValue(), kJoinedMessage);
    }
    // Joining closes an hour after the start.
    const bool over = a->startOffsetMinutes * 60000 < -3600000;
    if (a->fields.value(QStringLiteral("status")).toString() != QLatin1String("10") || over) {
        return Response::envelope(1, QJsonValue(), kClosedMessage);
    }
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
    if (!a->joined.removeOne(user)) {
        return Response::envelope(1, QJsonValue(), kNotJoinedMessage);
    }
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
    a->fields.insert(QStringLiteral("content"), request.queryValue(QStringLiteral("content")));
    return Response::envelope(0, QJsonObject{});
}

}  // namespace sandbox
