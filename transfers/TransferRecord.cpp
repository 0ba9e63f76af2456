/*
 * Turns raw record fields into what the transfer screens show. Codes are looked up in small
 * constant tables by exact text, whereas the detail's status is read as an integer. Money arrives
 * as text in fen and is divided down to 万 at display time. The functions keep no state, so they
 * can be called in any order.
 */
#include "transfers/TransferRecord.h"

#include "core/Global.h"
#include "core/JsonText.h"
#include "ui/Theme.h"

namespace transfers {

namespace {

struct Code {
    const char* code;
    const char* text;
};

// The table's length is deduced from the array, so rows can be added without touching a count. A
// code must match exactly: "01" does not find "1". Without a match the result is an empty string,
// which occupationText relies on for its fallback.
template <size_t N>
QString lookup(const Code (&table)[N], const QString& code) {
    for (const Code& entry : table) {
        if (code == QLatin1String(entry.code)) {
            return QString::fromUtf8(entry.text);
        }
    }
    return {};
}

const Code kAges[] = {{"1", "不详"},     {"2", "18-22 岁"}, {"3", "23-30 岁"}, {"4", "31-40 岁"},
                      {"5", "41-50 岁"}, {"6", "51-60 岁"}, {"7", "61-70 岁"}, {"8", "70+"}};
const Code kMarriage[] = {{"1", "未知"}, {"2", "未婚"}, {"3", "已婚"},
                          {"4", "离异"}, {"5", "再婚"}, {"6", "丧偶"}};
const Code kAssets[] = {
    {"1", "未知"}, {"2", "有房有车"}, {"3", "有房无车"}, {"4", "无房无车"}, {"5", "无房有车"}};
const Code kCredit[] = {{"1", "未知"}, {"2", "良好"}, {"3", "不良"}};
const Code kOccupation[] = {{"2", "企业主"}, {"3", "上班族"}, {"4", "自雇"}};

struct StatusColor {
    const char* code;
    quint32 hex;
};
const StatusColor kListColors[] = {{"1", ui::theme::kStatusGreen}, {"2", ui::theme::kWarningRed},
                                   {"3", ui::theme::kDisabled},    {"4", ui::theme::kAccent},
                                   {"5", ui::theme::kDisabled},    {"10", ui::theme::kStatusRed}};

}  // namespace

QString TransferRecord::text(const QJsonObject& record, const char* key) {
    return core::jsonText(record, key);
}

// One 万 yuan is 10,000 yuan of 100 fen each, hence the 1,000,000: "5000000" gives "5.00". Text
// that is not a number converts to 0 and gives "0.00".
QString TransferRecord::wan(const QString& fen) {
    return QString::asprintf("%.2f", fen.toDouble() / 1000000.0);
}

QString TransferRecord::wanYuan(const QString& fen) {
    return QString::asprintf("%.2f 万元", fen.toDouble() / 1000000.0);
}

QColor TransferRecord::listStatusColor(const QString& status) {
    for (const StatusColor& entry : kListColors) {
        if (status == QLatin1String(entry.code)) {
            // fromRgb makes the colour opaque whatever the top byte of the number holds.
            return QColor::fromRgb(entry.hex);
        }
    }
    return {};
}

QString TransferRecord::ageText(const QString& code) {
    return lookup(kAges, code);
}
QString TransferRecord::marriageText(const QString& code) {
    return lookup(kMarriage, code);
}
QString TransferRecord::marriagePickerText(const QString& code) {
    // Just code "1" differs from marriageText; the others share its table, so "3" is "已婚" in both.
    return code == QLatin1String("1") ? QStringLiteral("未填") : lookup(kMarriage, code);
}
QString TransferRecord::assetsText(const QString& code) {
    return lookup(kAssets, code);
}
QString TransferRecord::creditText(const QString& code) {
    return lookup(kCredit, code);
}
QString TransferRecord::occupationText(const QString& code) {
    const QString text = lookup(kOccupation, code);
    return text.isEmpty() ? QStringLiteral("其他") : text;
}

std::optional<TransferRecord::StatusLook> TransferRecord::detailStatus(const QString& status) {
    // Spaces around the number are ignored, and text that is no integer becomes 0 and falls to the
    // default. These codes are a different set from the list's: "20" has a look here but no colour
    // in kListColors.
    switch (status.trimmed().toInt()) {
        case 10:
            return StatusLook{QStringLiteral("审核中"), QColor::fromRgb(ui::theme::kStatusRed)};
        case 20:
            return StatusLook{QString(), QColor::fromRgb(ui::theme::kStatusGreen)};
        case 30:
            return StatusLook{QStringLiteral("已完结"), ui::theme::hex(ui::theme::kAccent)};
        default:
            return std::nullopt;
    }
}

// Values are copied as the service sent them, so money stays in fen and the time in its raw form:
// "5000000" is saved, not "5.00". Whoever shows a saved transfer has to format them. The status is
// kept by its name, not its code.
core::saveDetailModel TransferRecord::saveModel(const QJsonObject& detail) {
    core::saveDetailModel model;
    model.saveOrderId = text(detail, "orderid");
    model.userName = text(detail, "c_jname");
    model.titleStr = text(detail, "catname");
    model.moneyStr = text(detail, "i_money");
    model.proStr = text(detail, "proname");
    model.cityStr = text(detail, "cityname");
    model.statusStr = text(detail, "statusname");
    model.timeStr = text(detail, "ctime");
    model.imgStr = text(detail, "avatar");
    return model;
}

QString TransferRecord::relativeTime(const QString& ms) {
    return core::Global::compareCurrentTime(ms);
}

}  // namespace transfers
