/*
 * Merges a folder of JSON files into one hash from API path to reply entry, and answers a request
 * by looking up its path and following selectors until a plain value is left. load fills the hash
 * and has to run before lookups can find anything. Nothing clears the hash, so loading a second
 * folder adds to the first and replaces equal paths.
 */
#include "sandbox/lib/DemoData.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace sandbox {

// Files are merged as they are read: a bad file stops the load with error_ set, and the routes of
// the files before it stay in place.
bool DemoData::load(const QString& dirPath) {
    const QDir dir(dirPath);
    if (!dir.exists()) {
        error_ = QStringLiteral("no demo data folder %1").arg(dirPath);
        return false;
    }
    // Name order decides which file wins, because a later insert replaces an earlier value for the
    // same path.
    const QStringList files =
        dir.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& name : files) {
        QJsonObject o;
        if (!readObject(dir.filePath(name), &o, &error_)) {
            return false;
        }
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (it.key().startsWith(QLatin1Char('/'))) {
                routes_.insert(it.key(), it.value());
            }
        }
    }
    return true;
}

bool DemoData::readObject(const QString& path, QJsonObject* out, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(f.fileName(), f.errorString());
        return false;
    }
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    // Valid JSON with an array at the top is refused too, since callers need keys.
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        *error = QStringLiteral("%1: not a JSON object (%2 at %3)")
                     .arg(f.fileName(), err.errorString())
                     .arg(err.offset);
        return false;
    }
    *out = doc.object();
    return true;
}

QStringList DemoData::paths() const {
    // QHash keeps no fixed key order, so the sort makes the list repeatable.
    QStringList out = routes_.keys();
    std::sort(out.begin(), out.end());
    return out;
}

QJsonValue DemoData::entry(const RecordedRequest& request) const {
    QJsonValue entry = routes_.value(request.path);
    // Selectors may nest; the depth bound keeps a cyclic-looking file harmless.
    for (int depth = 0; depth < 8 && entry.isObject(); ++depth) {
        const QJsonObject o = entry.toObject();
        QString key;
        if (o.value(QStringLiteral("byQuery")).isString()) {
            key = request.queryValue(o.value(QStringLiteral("byQuery")).toString());
        } else if (o.value(QStringLiteral("byHeader")).isString()) {
            key = QString::fromUtf8(
                request.header(o.value(QStringLiteral("byHeader")).toString().toUtf8()));
        } else {
            // An object with neither selector is itself the reply body.
            break;
        }
        const QJsonObject cases = o.value(QStringLiteral("cases")).toObject();
        // With cases {"310000": A} and default B, the value 310000 gives A and any other value
        // gives B. Without a default the result is undefined, which ends the loop and is returned
        // as null.
        entry = cases.contains(key) ? cases.value(key) : o.value(QStringLiteral("default"));
    }
    return entry.isUndefined() ? QJsonValue() : entry;
}

Response DemoData::toResponse(const QJsonValue& entry) {
    return Response::json(entry);
}

}  // namespace sandbox
