#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include "sandbox/lib/Server.h"

namespace sandbox {

// The demo replies read from JSON files: each file is an object whose keys starting with "/"
// are API paths and whose values are reply entries (other keys are notes and are skipped):
//   - {"byQuery": "citycode", "cases": {"310000": entry, ...}, "default": entry}
//     picks an entry by a query parameter ("byHeader" picks by a request header instead);
//   - anything else is sent as the JSON body, usually an envelope {"code": 0, "data": ...}.
// Later files (by name) replace paths of earlier ones.
class DemoData {
public:
    bool load(const QString& dir);  // adds every *.json in dir
    QString errorString() const { return error_; }
    void setErrorString(const QString& error) { error_ = error; }

    bool contains(const QString& path) const { return routes_.contains(path); }
    QStringList paths() const;
    // The reply for request, or nothing (a null entry) when the path is unknown or no case and
    // no default matches.
    QJsonValue entry(const RecordedRequest& request) const;
    static Response toResponse(const QJsonValue& entry);
    // Reads the file at path as a JSON object; false with *error set when it is not one.
    static bool readObject(const QString& path, QJsonObject* out, QString* error);

private:
    QHash<QString, QJsonValue> routes_;
    QString error_;
};

}  // namespace sandbox
