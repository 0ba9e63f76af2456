/*
 * Swaps the human-readable strings inside a JSON reply for difficult ones. The server's reply
 * filter calls apply(), which parses the body, hands the "data" member to the recursive applyTo()
 * and writes the envelope back. applyTo() carries the nearest key and list index down to each
 * string, and kindFor() turns them, with the round, into one of five replacements. Nothing is
 * random, so equal input gives equal output.
 */
#include "sandbox/lib/HostileTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace sandbox {

namespace hostile {

// Bounds the recursion of applyTo(): the root has depth 0, and a value at depth 13 or below is
// left as it is.
constexpr int kMaxDepth = 12;

}  // namespace hostile

QString HostileTexts::text(Kind kind) {
    switch (kind) {
        case Kind::Long:
            return QStringLiteral(
                "这是一段很长很长的文字 with many words in two scripts 用来看每一行是否在词与词之间"
                "折行 and whether one line ends with an ellipsis 而不是在标签的边上被直接截断");
        case Kind::Unbroken:
            return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ").repeated(5);
        case Kind::Mixed:
            return QStringLiteral("顾问Advisor مستشار יועץ Консультант 상담사 顾问Advisorمستشار명");
        case Kind::RightToLeft:
            return QStringLiteral(
                "\u202E演示顾问 Demo\u200F مستشار القروض\u202C 第2号\u200F\u2067ערך\u2069");
        case Kind::Empty:
            break;
    }
    // Kind::Empty ends here; the field stays a JSON string without characters and does not become
    // null.
    return {};
}

QString HostileTexts::kindName(Kind kind) {
    static const char* const names[kKindCount] = {"long", "unbroken", "mixed scripts",
                                                  "right-to-left marks", "empty"};
    return QLatin1String(names[int(kind)]);
}

// One match is enough. Digits and punctuation beyond ASCII are not letters, so a value made only
// of them stays, as does an empty string.
bool HostileTexts::isShownText(const QString& value) {
    for (const QChar c : value) {
        if (c.unicode() > 0x7F && c.isLetter()) {
            return true;
        }
    }
    return false;
}

HostileTexts::Kind HostileTexts::kindFor(const QString& key, qsizetype row) const {
    // A sum of the key's characters: the same in every run and every Qt version.
    qsizetype sum = 0;
    for (const QChar c : key) {
        sum += c.unicode();
    }
    // For the key "name" the sum is 417, so row 0 in round 0 gets 417 % 5 = 2, Mixed, and row 1
    // gets RightToLeft. The total must not be negative, as % would keep the sign and give no valid
    // Kind.
    return Kind((sum + row + m_round) % kKindCount);
}

QJsonValue HostileTexts::applyTo(const QJsonValue& value, const QString& key, qsizetype row,
                                 int depth) const {
    if (depth > hostile::kMaxDepth) {
        return value;
    }
    if (value.isString()) {
        return isShownText(value.toString()) ? QJsonValue(text(kindFor(key, row))) : value;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            // Elements keep the list's key but take their own index as row, so in nested lists the
            // innermost index counts.
            array.replace(i, applyTo(array.at(i), key, i, depth + 1));
        }
        return array;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // Only the value behind the iterator changes, never the set of keys, so the iterator
            // stays valid.
            it.value() = applyTo(it.value(), it.key(), row, depth + 1);
        }
        return object;
    }
    return value;
}

QJsonValue HostileTexts::apply(const QJsonValue& value) const {
    return applyTo(value, QString(), 0, 0);
}

Response HostileTexts::apply(const RecordedRequest& request, const Response& response) const {
    Q_UNUSED(request);
    // These replies have no finished body to rewrite yet.
    if (response.never || response.deferred || response.stream) {
        return response;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(response.body, &error);
    QJsonObject envelope = doc.object();
    // A body that is no JSON object yields an empty envelope here, so it leaves unchanged as well.
    if (error.error != QJsonParseError::NoError || !envelope.contains(QStringLiteral("data"))) {
        return response;
    }
    // The envelope's own message stays: it is the service's, not a record's.
    envelope.insert(QStringLiteral("data"), apply(envelope.value(QStringLiteral("data"))));
    Response out = response;
    out.body = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
    return out;
}

void HostileTexts::install(Server& server) const {
    server.setReplyFilter(
        [texts = *this](const RecordedRequest& request, const Response& response) {
            return texts.apply(request, response);
        });
}

}  // namespace sandbox
