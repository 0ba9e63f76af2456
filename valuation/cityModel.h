#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace valuation {

// A district of a valuation city: its "citycode" is sent as "citycode".
struct cityModel {
    QString citycode;
    QString cityname;

    // Nothing when the object lacks a key or holds something other than text or a number.
    static std::optional<cityModel> fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
};

}  // namespace valuation
