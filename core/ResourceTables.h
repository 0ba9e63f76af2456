#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>

namespace core {

// The application's resource tables (the city tables "cityCode" and "city"): JSON documents
// compiled into the Qt resources as ":/data/<name>.json", each in the shape of the property
// list it stands for. Read on the GUI thread; each name is parsed once and kept.
class ResourceTables {
public:
    // The table's top-level array or object. A missing table, a malformed document or a name
    // that is not a plain file name gives an undefined QJsonValue.
    static QJsonValue load(const QString& name);
    // load() when the table is an array, else an empty array.
    static QJsonArray array(const QString& name);

    // The top-level array or object of a JSON document; undefined when it is not JSON.
    static QJsonValue parse(const QByteArray& json);
    // Tests: forget what was loaded.
    static void clearCache();
};

}  // namespace core
