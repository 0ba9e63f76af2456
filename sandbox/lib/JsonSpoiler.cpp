/*
 * Damages exactly one randomly chosen spot of a JSON tree. spoil() translates the wanted damage
 * into two functions, a test for suitable values and a change to make; collect() walks the tree
 * and lists the path of each match, and changedAt() rebuilds the tree along the chosen path.
 * Randomness comes only from the caller's generator: the spot is drawn first, and wrongType()
 * draws after that, so changing the order or number of draws changes what a seed produces.
 */
#include "sandbox/lib/JsonSpoiler.h"

#include <QJsonArray>
#include <QJsonObject>
#include <functional>
#include <optional>
#include <variant>

namespace sandbox {

// Named, not anonymous: the library builds in unity batches.
namespace spoiler {

// The root is depth 0 and a node at depth 8 still has its children examined, so a path has at most
// nine steps.
constexpr int kMaxDepth = 8;

// A place in a JSON tree: object keys and array indexes from the root.
using JsonPath = QList<std::variant<QString, qsizetype>>;
// What to put at a place; nullopt removes it.
using Change = std::function<std::optional<QJsonValue>(const QJsonValue&)>;
using Wanted = std::function<bool(const QJsonValue&, bool inObject)>;

// QJsonObject and QJsonArray are values, so a nested member cannot be edited in place: each level
// copies its container, replaces one child with the result of the level below and returns the
// copy. For the path "data", 2, "name" three containers are rebuilt. The path must exist in node
// and must not be empty, as collect() ensures; at is the step handled by this call.
QJsonValue changedAt(const QJsonValue& node, const JsonPath& path, int at, const Change& change) {
    const auto& step = path.at(at);
    const bool last = at == path.size() - 1;
    if (const QString* key = std::get_if<QString>(&step)) {
        QJsonObject object = node.toObject();
        if (last) {
            const std::optional<QJsonValue> value = change(object.value(*key));
            if (value) {
                object.insert(*key, *value);
            } else {
                object.remove(*key);
            }
        } else {
            object.insert(*key, changedAt(object.value(*key), path, at + 1, change));
        }
        return object;
    }
    const qsizetype index = std::get<qsizetype>(step);
    QJsonArray array = node.toArray();
    if (last) {
        const std::optional<QJsonValue> value = change(array.at(index));
        if (value) {
            array.replace(index, *value);
        } else {
            array.removeAt(index);
        }
    } else {
        array.replace(index, changedAt(array.at(index), path, at + 1, change));
    }
    return array;
}

// Every place below node with a value of interest, the root's kept members left out.
void collect(const QJsonValue& node, JsonPath& path, int depth, const QSet<QString>& keep,
             const Wanted& wanted, QList<JsonPath>& out) {
    // path works as one shared stack: each child is pushed, tested, descended into and popped
    // again, so it leaves a call as it entered. out receives copies. The root itself has no path
    // and is never listed.
    if (depth > kMaxDepth) {
        return;
    }
    if (node.isObject()) {
        const QJsonObject object = node.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // Skipping before the descent keeps everything below the member out too. Deeper
            // members of the same name are not protected.
            if (depth == 0 && keep.contains(it.key())) {
                continue;
            }
            path.append(it.key());
            if (wanted(it.value(), true)) {
                out.append(path);
            }
            collect(it.value(), path, depth + 1, keep, wanted, out);
            path.removeLast();
        }
    } else if (node.isArray()) {
        const QJsonArray array = node.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            path.append(i);
            if (wanted(array.at(i), false)) {
                out.append(path);
            }
            collect(array.at(i), path, depth + 1, keep, wanted, out);
            path.removeLast();
        }
    }
}

}  // namespace spoiler

using namespace spoiler;

QString JsonSpoiler::hugeText() {
    // The character takes three bytes in UTF-8, so the text is 300,000 bytes on the wire.
    return QString(kHugeTextSize, QChar(u'长'));
}

QString JsonSpoiler::controlText() {
    // Each of the ten characters is followed by ten ordinary ones, Chinese and markup, giving 110
    // in all. The first is U+0000, so code that treats the text as a C string stops at once.
    QString text;
    for (char16_t c : {u'\u0000', u'\u0007', u'\u001B', u'\u202E', u'\u200F', u'\uFEFF', u'\r',
                       u'\n', u'\t', u'\u2028'}) {
        text += QChar(c);
        text += QStringLiteral("乱码<b>&amp;");
    }
    return text;
}

QJsonValue JsonSpoiler::wrongType(const QJsonValue& value) {
    const QJsonValue choices[] = {QJsonValue(12345.678),
                                  QJsonValue(QJsonObject{{"x", 1}}),
                                  QJsonValue(QJsonArray{1, "2"}),
                                  QJsonValue(QJsonValue::Null),
                                  QJsonValue(QStringLiteral("不是数字")),
                                  QJsonValue(true)};
    // The six choices have six different types, so at most one is refused and the loop ends. A
    // refused draw still advances the generator.
    for (;;) {
        const QJsonValue& choice = choices[m_rng.bounded(int(std::size(choices)))];
        if (choice.type() != value.type()) {
            return choice;
        }
    }
}

QJsonValue JsonSpoiler::spoil(const QJsonValue& root, Kind kind, const QSet<QString>& keep) {
    Wanted wanted;
    Change change;
    // Lists that are already empty are passed over: emptying them would change nothing, and
    // LongList below divides by the row count.
    const auto nonEmptyList = [](const QJsonValue& v, bool) {
        return v.isArray() && !v.toArray().isEmpty();
    };
    const auto text = [](const QJsonValue& v, bool) { return v.isString(); };
    switch (kind) {
        case Kind::WrongType:
            wanted = [](const QJsonValue&, bool) { return true; };
            change = [this](const QJsonValue& v) { return std::optional(wrongType(v)); };
            break;
        case Kind::MissingField:
            wanted = [](const QJsonValue&, bool inObject) { return inObject; };
            change = [](const QJsonValue&) { return std::optional<QJsonValue>(); };
            break;
        case Kind::EmptyList:
            wanted = nonEmptyList;
            change = [](const QJsonValue&) { return std::optional<QJsonValue>(QJsonArray()); };
            break;
        case Kind::LongList:
            wanted = nonEmptyList;
            change = [](const QJsonValue& v) {
                const QJsonArray rows = v.toArray();
                QJsonArray many;
                for (int i = 0; i < kLongListRows; ++i) {
                    // Rows repeat in turn: three rows come out 100 times each. A list longer than
                    // kLongListRows is cut to its first 300.
                    many.append(rows.at(i % rows.size()));
                }
                return std::optional<QJsonValue>(many);
            };
            break;
        case Kind::HugeText:
            wanted = text;
            change = [](const QJsonValue&) { return std::optional<QJsonValue>(hugeText()); };
            break;
        case Kind::ControlText:
            wanted = text;
            change = [](const QJsonValue&) { return std::optional<QJsonValue>(controlText()); };
            break;
    }
    JsonPath path;
    QList<JsonPath> places;
    collect(root, path, 0, keep, wanted, places);
    if (places.isEmpty()) {
        // The caller has to test for Undefined before using the result. No random number was drawn
        // in this case.
        return QJsonValue::Undefined;
    }
    // Each place is equally likely, whatever its depth, so a list with many rows attracts most of
    // the damage.
    return changedAt(root, places.at(m_rng.bounded(int(places.size()))), 0, change);
}

}  // namespace sandbox
