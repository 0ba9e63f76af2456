/*
 * Turns reply rows into records, all or nothing: fromRow checks the nested parts by hand and then
 * fills strictly, and fromRows keeps the rows that pass.
 */
#include "valuation/evaluationModel.h"

#include <QJsonArray>

namespace valuation {

std::optional<evaluationModel> evaluationModel::fromRow(const QJsonObject& row) {
    const QJsonValue kefu = row.value(QStringLiteral("kefu"));
    if (!kefu.isObject()) {
        return std::nullopt;
    }
    // Every address must be text (or a number as its text).
    for (const QJsonValue& img : row.value(QStringLiteral("imgs")).toArray()) {
        if (!img.isString() && !img.isDouble()) {
            return std::nullopt;
        }
    }
    // A missing "imgs" reads as an empty array and passes the loop above, so it is refused here; a
    // real empty array goes on.
    if (!row.value(QStringLiteral("imgs")).isArray()) {
        return std::nullopt;
    }
    evaluationModel model;
    // kefu is not a declared property, so it is filled on its own.
    if (!model.kefu.initWithDicStrictly(kefu.toObject()) || !model.initWithDicStrictly(row)) {
        return std::nullopt;
    }
    return model;
}

QList<evaluationModel> evaluationModel::fromRows(const QJsonArray& rows) {
    QList<evaluationModel> models;
    for (const QJsonValue& row : rows) {
        if (std::optional<evaluationModel> model = fromRow(row.toObject())) {
            models.append(*model);
        }
    }
    return models;
}

bool evaluationModel::isFailed() const {
    return status == QLatin1String("3") || status == QLatin1String("5");
}

bool evaluationModel::isFinished() const {
    return status == QLatin1String("6");
}

}  // namespace valuation
