#pragma once

#include <QJsonValue>
#include <QRandomGenerator>
#include <QSet>
#include <QString>

namespace sandbox {

// Spoils one place of a JSON tree, picked at random: the shared part of the chaos modes (the
// service's replies, the relay's messages). It draws on the caller's generator, so a seeded
// caller stays reproducible.
class JsonSpoiler {
public:
    enum class Kind {
        WrongType,     // a value of another JSON type (number, object, list, null, text, bool)
        MissingField,  // an object's member left out
        EmptyList,     // a list emptied
        LongList,      // a list repeated to hundreds of rows
        HugeText,      // a text of 100,000 characters
        ControlText,   // a text full of control characters and bidi marks
    };

    static constexpr int kLongListRows = 300;
    static constexpr int kHugeTextSize = 100000;

    explicit JsonSpoiler(QRandomGenerator& rng) : m_rng(rng) {}

    // root with one place of that kind spoilt; Undefined when root has no such place. Members
    // of the root object named in keep are left alone (and what lies below them).
    QJsonValue spoil(const QJsonValue& root, Kind kind, const QSet<QString>& keep = {});
    // A value of another JSON type than value.
    QJsonValue wrongType(const QJsonValue& value);

    static QString hugeText();
    static QString controlText();

private:
    QRandomGenerator& m_rng;
};

}  // namespace sandbox
