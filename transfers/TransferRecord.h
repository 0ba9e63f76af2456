#pragma once

#include <QColor>
#include <QJsonObject>
#include <QString>
#include <optional>

#include "core/saveDetailModel.h"

namespace transfers {

// The transfer record's reading rules, shared by every transfer screen: fields as text, money
// in fen shown in 万, the list and detail status colours and the customer code tables.
class TransferRecord {
public:
    // A field as text (numbers as their decimal text, absent as empty).
    static QString text(const QJsonObject& record, const char* key);

    // fen ÷ 1,000,000 as "%.2f": 123456 is "0.12".
    static QString wan(const QString& fen);
    // "%.2f 万元" for the customer rows.
    static QString wanYuan(const QString& fen);

    // The colour of a list row's status text; invalid for a code outside the table.
    static QColor listStatusColor(const QString& status);

    // The customer code tables; empty for a code outside its table.
    static QString ageText(const QString& code);
    static QString marriageText(const QString& code);        // "1" is "未知"
    static QString marriagePickerText(const QString& code);  // "1" is "未填"
    static QString assetsText(const QString& code);
    static QString creditText(const QString& code);
    static QString occupationText(const QString& code);  // anything else is "其他"

    // The detail's status label ("status" by its integer value): 10 "审核中", 20 empty, 30
    // "已完结"; nothing for any other status, whose label keeps what it shows.
    struct StatusLook {
        QString text;
        QColor colour;
    };
    static std::optional<StatusLook> detailStatus(const QString& status);

    // The record a saved transfer keeps, from a detail.
    static core::saveDetailModel saveModel(const QJsonObject& detail);

    // Relative publication time ("刚刚", "%ld分前") of a millisecond text.
    static QString relativeTime(const QString& ms);
};

}  // namespace transfers
