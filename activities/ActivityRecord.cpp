/*
 * Turns the text codes of an activity record into what the screens show: category texts, icons and
 * colours, review marks, badge images, time checks and the choices of a city picker. The functions
 * keep no state between calls, and those that depend on the time take it as nowMs. One category
 * table serves the lookups in both directions. The badge functions return image names, which
 * badgeText can turn into words.
 */
#include "activities/ActivityRecord.h"

#include <QDateTime>
#include <QJsonArray>

#include "core/JsonText.h"
#include "core/ResourceTables.h"
#include "ui/Theme.h"

namespace activities::record {

namespace {

constexpr const char* kTalkImage = "q_event_tip_01talk";
constexpr const char* kFoodsImage = "q_event_tip_02foods";
constexpr const char* kToursImage = "q_event_tip_03tours";
constexpr const char* kKtvImage = "q_event_tip_04ktv";
constexpr const char* kSportImage = "q_event_tip_05sport";
constexpr const char* kOthersImage = "q_event_tip_06others";
constexpr const char* kReviewBadgeImage = "q_event_stu_01";
constexpr const char* kFailedBadgeImage = "q_event_stu_02";
constexpr const char* kExpiredBadgeImage = "q_event_stu_03";
constexpr const char* kCancelledBadgeImage = "q_event_stu_04";

// One row ties a category's code to its text, icon and colour. The text is UTF-8 while code and
// icon are plain ASCII, which is why the lookups convert them differently.
struct Category {
    const char* code;
    const char* text;
    const char* icon;
    quint32 colour;
};

// In the order of the pickers; the icon numbers follow another order.
const Category kCategories[] = {
    {"communication", "交流", kTalkImage, ui::theme::kPeriwinkle},
    {"party", "聚餐", kFoodsImage, ui::theme::kNumberOrange},
    {"ktv", "KTV", kKtvImage, ui::theme::kPlum},
    {"outing", "郊游", kToursImage, ui::theme::kLeafGreen},
    {"sport", "运动", kSportImage, ui::theme::kDeepRed},
    {"other", "其他", kOthersImage, ui::theme::kEarthBrown},
};

// The match is exact and minds case, so "Party" or an empty code finds nothing. The pointer leads
// into the static table and stays valid.
const Category* findCategory(const QString& code) {
    for (const Category& c : kCategories) {
        if (code == QLatin1String(c.code)) {
            return &c;
        }
    }
    return nullptr;
}

}  // namespace

QStringList categoryCodes() {
    QStringList codes;
    for (const Category& c : kCategories) {
        codes.append(QString::fromLatin1(c.code));
    }
    return codes;
}

QString categoryText(const QString& code) {
    const Category* c = findCategory(code);
    return c ? QString::fromUtf8(c->text) : QString();
}

// Searches by text, and the texts in the table differ from each other, so this undoes
// categoryText: "聚餐" gives "party", and "party" gives "聚餐".
QString categoryCode(const QString& text) {
    for (const Category& c : kCategories) {
        if (text == QString::fromUtf8(c.text)) {
            return QString::fromLatin1(c.code);
        }
    }
    return {};
}

QString categoryIcon(const QString& code) {
    const Category* c = findCategory(code);
    return c ? QString::fromLatin1(c->icon) : QString();
}

std::optional<quint32> categoryColour(const QString& code) {
    const Category* c = findCategory(code);
    return c ? std::optional<quint32>(c->colour) : std::nullopt;
}

quint32 feeBadgeColour(const QString& moneytypename) {
    return moneytypename == kSplitBill ? kSplitBillBadge : kFreeBadge;
}

// Pending and running differ only in their text; both carry the red colour and the same notice. A
// code outside these three, an empty one included, has no mark.
std::optional<ReviewMark> reviewMark(const QString& verifystatus) {
    if (verifystatus == kReviewFailed) {
        return ReviewMark{QStringLiteral("未通过审核"), ui::theme::kAmber,
                          QStringLiteral("内容包含敏感词，本活动已关闭，请重新发布")};
    }
    if (verifystatus == kReviewPending) {
        return ReviewMark{QStringLiteral("待审核"), ui::theme::kAlertRed,
                          QStringLiteral("请您耐心等待")};
    }
    if (verifystatus == kReviewRunning) {
        return ReviewMark{QStringLiteral("审核中"), ui::theme::kAlertRed,
                          QStringLiteral("请您耐心等待")};
    }
    return std::nullopt;
}

// The whole text has to fit the format, so a time without seconds gives 0. isOver then counts that
// record as long past.
qint64 startMs(const QJsonObject& record) {
    const QDateTime start = QDateTime::fromString(core::jsonText(record, "cdate"),
                                                  QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return start.isValid() ? start.toMSecsSinceEpoch() : 0;
}

// Both ends are excluded. With a start of 1000 the activity is under way from 1001 to 3600999; at
// exactly 3601000 neither this nor isOver is true.
bool isUnderWay(const QJsonObject& record, qint64 nowMs) {
    const qint64 start = startMs(record);
    return start < nowMs && nowMs < start + kWindowMs;
}

bool isOver(const QJsonObject& record, qint64 nowMs) {
    return nowMs > startMs(record) + kWindowMs;
}

// The order of the tests decides which badge wins. Once the hour has passed, a failed review comes
// before the status, and whatever is not cancelled shows as expired, even if its review is still
// pending. Before that the status comes first: status "20" with review "1" shows the cancelled
// badge until the hour is over and the failed badge afterwards.
QString myBadge(const QJsonObject& record, qint64 nowMs) {
    const QString status = core::jsonText(record, "status");
    const QString review = core::jsonText(record, "verifystatus");
    if (isOver(record, nowMs)) {
        if (review == kReviewFailed) {
            return QString::fromLatin1(kFailedBadgeImage);
        }
        return QString::fromLatin1(status == kStatusCancelled ? kCancelledBadgeImage
                                                              : kExpiredBadgeImage);
    }
    if (status == kStatusExpired) {
        return QString::fromLatin1(kExpiredBadgeImage);
    }
    if (status == kStatusCancelled) {
        return QString::fromLatin1(kCancelledBadgeImage);
    }
    if (review == kReviewFailed) {
        return QString::fromLatin1(kFailedBadgeImage);
    }
    if (review == kReviewPending || review == kReviewRunning) {
        return QString::fromLatin1(kReviewBadgeImage);
    }
    return {};
}

// Neither the time nor the review counts here: an activity long past has no badge until its status
// says "15" or "20".
QString joinedBadge(const QJsonObject& record) {
    const QString status = core::jsonText(record, "status");
    if (status == kStatusExpired) {
        return QString::fromLatin1(kExpiredBadgeImage);
    }
    if (status == kStatusCancelled) {
        return QString::fromLatin1(kCancelledBadgeImage);
    }
    return {};
}

QString listBadge(const QJsonObject& record) {
    return core::jsonText(record, "status") == kStatusExpired
               ? QString::fromLatin1(kExpiredBadgeImage)
               : QString();
}

// Compares with the same constants the badge functions return, so a new badge image needs a branch
// here or its text stays empty. Pending and running reviews share one image and both read "审核中".
QString badgeText(const QString& badge) {
    if (badge == QLatin1String(kExpiredBadgeImage)) {
        return QStringLiteral("已过期");
    }
    if (badge == QLatin1String(kCancelledBadgeImage)) {
        return QStringLiteral("已取消");
    }
    if (badge == QLatin1String(kReviewBadgeImage)) {
        return QStringLiteral("审核中");
    }
    if (badge == QLatin1String(kFailedBadgeImage)) {
        return QStringLiteral("未通过审核");
    }
    return {};
}

// QUrl also takes relative text, so "add" parses as a path with no scheme and fails the first
// test. The host test turns away a web address that names no server.
QUrl webAddress(const QString& text) {
    const QUrl url(text);
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
                   !url.host().isEmpty()
               ? url
               : QUrl();
}

// Works in two passes. The loop over the table fills codes and gathers the ordinary cities in
// rest; the preferred ones are then appended ahead of rest. A table of 天津市, 上海市, 北京市 without a
// head gives 北京市, 上海市, 天津市.
CityChoices cityChoices(const QString& head) {
    const QStringList first{QStringLiteral("北京市"), QStringLiteral("上海市"),
                            QStringLiteral("广州市")};
    CityChoices choices;
    QStringList rest;
    if (!head.isEmpty()) {
        // Entered before the loop, so a table city of the same name is skipped and the head keeps
        // its empty code.
        choices.codes.insert(head, QString());
        choices.names.append(head);
    }
    // The cities are the first element of an outer array. If that array is empty, at(0) is
    // undefined and toArray() gives an empty list, so the loop does nothing.
    const QJsonArray cities =
        core::ResourceTables::array(QStringLiteral("cityCode")).at(0).toArray();
    for (const QJsonValue& value : cities) {
        const QJsonObject city = value.toObject();
        const QString name = core::jsonText(city, "cityname");
        // The codes double as the set of names already seen: for a repeated name the first entry's
        // code stays.
        if (name.isEmpty() || choices.codes.contains(name)) {
            continue;
        }
        choices.codes.insert(name, core::jsonText(city, "citycode"));
        if (!first.contains(name)) {
            rest.append(name);
        }
    }
    for (const QString& name : first) {
        if (choices.codes.contains(name)) {
            choices.names.append(name);
        }
    }
    choices.names += rest;
    return choices;
}

}  // namespace activities::record
