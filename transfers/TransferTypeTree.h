#pragma once

#include <QHash>
#include <QJsonArray>
#include <QString>

namespace transfers {

// The publish form's business types from "/quick2/getproducttype": the two-wheel picker's list
// (each type's name mapped to its sub-types' names, or to its own name alone) and the keys
// sent for a choice. Unlike the market's menu there is no "all" entry: a transfer has one type.
class TransferTypeTree {
public:
    struct Choice {
        bool chosen = false;  // false before the types arrive or for a name not in the tree
        QString label;        // the sub-type's name (the type's own without sub-types)
        QString catbigk;
        QString catk;  // empty for a type without sub-types
    };

    void load(const QJsonArray& types);
    bool isEmpty() const { return m_productType.isEmpty(); }
    QJsonArray productType() const { return m_productType; }
    const QHash<QString, QString>& nameForKey() const { return m_nameForKey; }

    // The picker's "type##sub-type"; a sub-type not of that type is taken as its first.
    Choice choose(const QString& result) const;

private:
    QJsonArray m_productType;
    QHash<QString, QString> m_nameForKey;
    QHash<QString, QStringList> m_entries;
};

}  // namespace transfers
