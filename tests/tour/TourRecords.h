#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariantMap>

namespace tour {

// Records of the demo service, asked for the way the screens' openers ask (a list, then the
// detail of its first row), for the screens that show one record. A reply that ends the session
// is read as no record: the tour never signs anyone out by asking.
class TourRecords {
public:
    // The reply's "data", or undefined when the service refused or did not answer.
    static QJsonValue fetch(const QString& path, const QVariantMap& params = {});
    // The first row of a list reply: the list itself, its "list", or its first list field.
    static QJsonObject firstRow(const QJsonValue& reply);
    // The first row of path's list whose key is not value (empty: any row).
    static QJsonObject firstRowWhere(const QJsonValue& reply, const QString& key,
                                     const QString& notValue);
    // The detail at detailPath of the first row of listPath, asked with the row's key.
    static QJsonObject detailOfFirst(const QString& listPath, const QString& detailPath,
                                     const QString& key);
};

}  // namespace tour
