/*
 * Reads JSON tables from the Qt resources and keeps each result by name until clearCache. A miss
 * in load goes through the name check, the resource file and parse, and a failure at any of these
 * steps comes out as an undefined value. The cache has no lock, so calls must stay on one thread.
 */
#include "core/ResourceTables.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>

namespace core {

namespace {
QHash<QString, QJsonValue>& cache() {
    static QHash<QString, QJsonValue> tables;
    return tables;
}

bool isPlainName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return pattern.match(name).hasMatch();
}

QJsonValue readTable(const QString& name) {
    if (!isPlainName(name)) {
        return QJsonValue(QJsonValue::Undefined);
    }
    QFile file(QStringLiteral(":/data/%1.json").arg(name));
    if (!file.open(QIODevice::ReadOnly)) {
        return QJsonValue(QJsonValue::Undefined);
    }
    return ResourceTables::parse(file.readAll());
}
}  // namespace

QJsonValue ResourceTables::load(const QString& name) {
    auto& tables = cache();
    auto it = tables.constFind(name);
    if (it == tables.constEnd()) {
        // An undefined result is kept as well, so a missing or malformed table is not looked up
        // again before clearCache.
        it = tables.insert(name, readTable(name));
    }
    return it.value();
}

QJsonArray ResourceTables::array(const QString& name) {
    return load(name).toArray();
}

QJsonValue ResourceTables::parse(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        return QJsonValue(QJsonValue::Undefined);
    }
    if (doc.isArray()) {
        return doc.array();
    }
    if (doc.isObject()) {
        return doc.object();
    }
    return QJsonValue(QJsonValue::Undefined);
}

void ResourceTables::clearCache() {
    cache().clear();
}

}  // namespace core
