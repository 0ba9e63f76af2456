/*
 * Flattens the service's nested business types into a picker list and two lookup tables, then
 * turns a picked text back into the keys to send. A type's key is stored under its name, a
 * sub-type's under both names joined, so equal sub-type names in different types stay apart.
 * Loading again replaces everything.
 */
#include "transfers/TransferTypeTree.h"

#include <QJsonObject>

#include "core/JsonText.h"

namespace transfers {

void TransferTypeTree::load(const QJsonArray& types) {
    m_productType = QJsonArray();
    m_nameForKey.clear();
    m_entries.clear();
    for (const QJsonValue& value : types) {
        if (!value.isObject()) {
            continue;
        }
        const QJsonObject type = value.toObject();
        const QString name = core::jsonText(type.value(QLatin1String("name")));
        if (name.isEmpty()) {
            continue;
        }
        m_nameForKey.insert(name, core::jsonText(type.value(QLatin1String("k"))));
        QStringList entries;
        for (const QJsonValue& s : type.value(QLatin1String("subdata")).toArray()) {
            const QJsonObject sub = s.toObject();
            const QString subName = core::jsonText(sub.value(QLatin1String("name")));
            entries.append(subName);
            m_nameForKey.insert(name + subName, core::jsonText(sub.value(QLatin1String("k"))));
        }
        if (entries.isEmpty()) {
            entries.append(name);  // no key under the name twice: it has no sub-type
        }
        m_entries.insert(name, entries);
        m_productType.append(QJsonObject{{name, QJsonArray::fromStringList(entries)}});
    }
}

// With type "A" (key "1") and its sub-type "B" (key "7"), the table holds "A" and "AB", so "A##B"
// gives label "B", catbigk "1" and catk "7". A plain "A" has no second part and takes the first
// entry, also "B". An unknown type returns the default Choice, with chosen false.
TransferTypeTree::Choice TransferTypeTree::choose(const QString& result) const {
    const qsizetype split = result.indexOf(QLatin1String("##"));
    const QString first = split < 0 ? result : result.left(split);
    QString second = split < 0 ? QString() : result.mid(split + 2);
    Choice choice;
    const auto entries = m_entries.constFind(first);
    if (first.isEmpty() || entries == m_entries.constEnd()) {
        return choice;
    }
    if (!entries->contains(second)) {
        second = entries->value(0);
    }
    choice.chosen = true;
    choice.label = second;
    choice.catbigk = m_nameForKey.value(first);
    choice.catk = second == first && !m_nameForKey.contains(first + second)
                      ? QString()
                      : m_nameForKey.value(first + second);
    return choice;
}

}  // namespace transfers
