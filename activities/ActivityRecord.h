#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

#include "ui/Theme.h"

// The activity record as the service sends it ("/activity/new", "/activity/my", the "data" of
// "/activity/detail"): every screen keeps the dictionary and reads it through these helpers.
// Codes are compared as text ("15", never 15).
namespace activities::record {

inline constexpr quint32 kExpiredColour = ui::theme::kSecondaryText;
inline constexpr quint32 kNumberColour = ui::theme::kNumberOrange;
inline constexpr quint32 kSplitBillBadge = ui::theme::kSplitBillOrange;
inline constexpr quint32 kFreeBadge = ui::theme::kFreeBlue;
inline constexpr qint64 kWindowMs = 3600000;  // an activity is under way for an hour

inline const QString kStatusExpired = QStringLiteral("15");
inline const QString kStatusCancelled = QStringLiteral("20");
inline const QString kReviewFailed = QStringLiteral("1");
inline const QString kReviewPending = QStringLiteral("5");
inline const QString kReviewRunning = QStringLiteral("8");
inline const QString kSplitBill = QStringLiteral("AA制");

// The six category codes in the order the filter and the create form offer them.
QStringList categoryCodes();
// "交流" ... for a code; empty for one outside the table.
QString categoryText(const QString& code);
// The code of a picker text; empty for one outside the table.
QString categoryCode(const QString& text);
// The type icon's image name; empty for a category outside the table.
QString categoryIcon(const QString& code);
// The header band's colour; none for a category outside the table (the band keeps its own).
std::optional<quint32> categoryColour(const QString& code);

// The fee badge's colour: the split-bill orange only for exactly "AA制", else the free blue.
quint32 feeBadgeColour(const QString& moneytypename);

// A review code's mark on the organiser's detail: text, colour and notice; none when passed.
struct ReviewMark {
    QString text;
    quint32 colour = 0;
    QString notice;
};
std::optional<ReviewMark> reviewMark(const QString& verifystatus);

// "cdate" ("yyyy-MM-dd HH:mm:ss", local time) in milliseconds since 1970; 0 when it does not
// parse.
qint64 startMs(const QJsonObject& record);
// start < now < start + one hour.
bool isUnderWay(const QJsonObject& record, qint64 nowMs);
// now > start + one hour.
bool isOver(const QJsonObject& record, qint64 nowMs);

// The badge image of a row of "my activities" (all and published tabs): the window first, then
// the codes; empty for none.
QString myBadge(const QJsonObject& record, qint64 nowMs);
// The badge of a row of the joined tab (the status codes alone).
QString joinedBadge(const QJsonObject& record);
// The badge of a row of the list of all activities (only the expired one).
QString listBadge(const QJsonObject& record);
// What a badge image says, as the detail's status says it ("已过期", "已取消", "审核中",
// "未通过审核"); empty for none.
QString badgeText(const QString& badge);

// An address of the web (http or https, with a host) to load an image from; anything else
// ("add", a file) is the empty address, so the view keeps its placeholder.
QUrl webAddress(const QString& text);

// The cities of the bundled "cityCode" table for a city picker: 北京市, 上海市 and 广州市 first,
// then the others in table order, each name once, with the code sent for each. A non-empty
// head (the list's "全部区域") comes first, with no code.
struct CityChoices {
    QStringList names;
    QHash<QString, QString> codes;
};
CityChoices cityChoices(const QString& head = QString());

}  // namespace activities::record
