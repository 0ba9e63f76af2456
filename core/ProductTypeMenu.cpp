/*
 * Turns a list of product types into a two-level picker list and two lookup tables, and a picked
 * text back into the keys to send. load() stores sub-type entries under the category's name and
 * the sub-type's name joined with nothing between them; choose() joins its two texts the same way
 * to find them, so both must change together.
 */
#include "core/ProductTypeMenu.h"

#include <QJsonObject>

#include "core/JsonText.h"

namespace core {

void ProductTypeMenu::load(const QJsonArray& types) {
    m_productType = QJsonArray();
    m_nameForKey.clear();
    m_nameForLei.clear();
    if (!m_all.isEmpty()) {
        m_productType.append(QJsonObject{{m_all, QJsonArray{m_all}}});
        // The entry for every type is its own only sub-entry, so choose() looks up m_all and then
        // m_all twice over; both give an empty key.
        m_nameForKey.insert(m_all, QString());
        m_nameForKey.insert(m_all + m_all, QString());
    }
    for (const QJsonValue& value : types) {
        if (!value.isObject()) {
            continue;
        }
        const QJsonObject type = value.toObject();
        const QString name = jsonText(type.value(QLatin1String("name")));
        if (name.isEmpty()) {
            continue;
        }
        m_nameForKey.insert(name, jsonText(type.value(QLatin1String("k"))));
        m_nameForLei.insert(name, jsonText(type.value(QLatin1String("typeid"))));
        const QJsonArray sub = type.value(QLatin1String("subdata")).toArray();
        QJsonArray entries;
        if (sub.isEmpty()) {
            // The category lists itself, but nothing is stored under its doubled name: for "A",
            // choose() looks up "AA" and leaves catsmallk empty.
            entries.append(name);
        } else {
            if (!m_all.isEmpty()) {
                entries.append(m_all);
                m_nameForKey.insert(name + m_all, QString());
            }
            for (const QJsonValue& s : sub) {
                const QJsonObject subType = s.toObject();
                const QString subName = jsonText(subType.value(QLatin1String("name")));
                entries.append(subName);
                m_nameForKey.insert(name + subName, jsonText(subType.value(QLatin1String("k"))));
                m_nameForLei.insert(name + subName,
                                    jsonText(subType.value(QLatin1String("typeid"))));
            }
        }
        m_productType.append(QJsonObject{{name, entries}});
    }
}

QStringList ProductTypeMenu::entriesOf(const QString& first) const {
    for (const QJsonValue& value : m_productType) {
        const QJsonObject entry = value.toObject();
        if (entry.contains(first)) {
            QStringList list;
            for (const QJsonValue& v : entry.value(first).toArray()) {
                list.append(v.toString());
            }
            return list;
        }
    }
    return {};
}

ProductTypeMenu::Choice ProductTypeMenu::choose(const QString& result) const {
    // "A##B" splits at 1 into "A" and "B". Without "##" the whole text is the category, and second
    // falls to its first entry.
    const qsizetype split = result.indexOf(QLatin1String("##"));
    const QString first = split < 0 ? result : result.left(split);
    QString second = split < 0 ? QString() : result.mid(split + 2);
    const QStringList entries = entriesOf(first);
    if (!entries.contains(second)) {
        second = entries.value(0);
    }
    Choice choice;
    choice.known = !entries.isEmpty();
    // An empty menu (no type list yet) chooses every type.
    choice.label = first.isEmpty() ? m_all : (second.isEmpty() || second == m_all ? first : second);
    // A text missing from a table reads as empty, so an unknown category gives empty keys.
    choice.catbigk = m_nameForKey.value(first);
    choice.catsmallk = m_nameForKey.value(first + second);
    choice.first = first;
    choice.second = second;
    choice.typeId = m_nameForLei.value(first + second);
    return choice;
}

}  // namespace core
