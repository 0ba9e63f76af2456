#pragma once

#include <QHash>
#include <QJsonArray>
#include <QString>
#include <utility>

namespace core {

// The two-level type menu built from "/quick2/getproducttype" (the product list's, the
// declaration form's, the transfer market's and the transfer form's): the picker's list of
// one-entry objects (a category's name mapped to "全部类型" and its sub-types' names, or to its
// own name alone when it has none) and the key table from picker texts to the keys sent as
// "catbigk" / "catsmallk" (the transfers' "catk"), and to the "typeid" of each category and
// sub-type. A category without a name cannot be shown and is left out. Before a type list has
// loaded the menu is empty and a choice sends both keys empty. A menu made with an empty `all`
// has no entry for every type (the declaration form's, the transfer form's).
class ProductTypeMenu {
public:
    static inline const QString kAll = QStringLiteral("全部类型");

    // all is the entry that stands for every type ("全部类型", the market's "全部业务").
    explicit ProductTypeMenu(QString all = kAll) : m_all(std::move(all)) {}

    struct Choice {
        bool known = false;  // first is a category of the menu (or the entry for every type)
        QString label;       // what the menu's cell shows
        QString catbigk;
        QString catsmallk;
        QString first;   // the category's name
        QString second;  // the sub-type's name (the category's own when it has none)
        QString typeId;  // the "typeid" under first + second; empty when there is none
    };

    // Rebuilds both from the reply's "list"; entries that are not objects are skipped.
    void load(const QJsonArray& types);
    bool isEmpty() const { return m_productType.isEmpty(); }

    QJsonArray productType() const { return m_productType; }
    const QHash<QString, QString>& nameForKey() const { return m_nameForKey; }
    // Category name, and category name + sub-type name, to "typeid".
    const QHash<QString, QString>& nameForLei() const { return m_nameForLei; }

    // The picker's result "first##second" (or an empty one from an empty picker) as a choice.
    // A second text that is not in the first's list (left from another category) is taken as
    // that list's first entry.
    Choice choose(const QString& result) const;

private:
    QStringList entriesOf(const QString& first) const;

    QString m_all;
    QJsonArray m_productType;
    QHash<QString, QString> m_nameForKey;
    QHash<QString, QString> m_nameForLei;
};

}  // namespace core
