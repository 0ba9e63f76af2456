/*
 * Carries a message's three optional texts in two outside forms and back: a compact JSON body
 * (encode, decode) and a variant map (archive, unarchive). The two forms use different key names,
 * so each writer must stay in step with its own reader. Both readers replace all three fields,
 * except that decode leaves them as they were when the data is empty.
 */
#include "messages/MyDefinedMessage.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace messages {

namespace {
const QString kContentKey = QStringLiteral("KEY_TXTMSG_CONTENT");
const QString kExtraKey = QStringLiteral("KEY_TXTMSG_EXTRA");
const QString kImageKey = QStringLiteral("KEY_TXTMSG_EXTREIMAGE");

// Only a JSON string counts: a number, a null or an absent key gives nullopt, while "" stays a
// present, empty text.
std::optional<QString> definedText(const QJsonObject& body, const QString& key) {
    const QJsonValue value = body.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// The type is checked first because QVariant::toString would turn a stored 5 into "5" instead of
// leaving the field null.
std::optional<QString> archivedText(const QVariantMap& archive, const QString& key) {
    const QVariant value = archive.value(key);
    return value.typeId() == QMetaType::QString ? std::optional<QString>(value.toString())
                                                : std::nullopt;
}
}  // namespace

QByteArray MyDefinedMessage::encode() const {
    QJsonObject body;
    // A null content goes as "" (no sender makes one).
    body.insert(kContentKey, content.value_or(QString()));
    // A null text leaves its key out, so decode gives null again and not an empty text.
    if (extra) {
        body.insert(kExtraKey, *extra);
    }
    if (extraImage) {
        body.insert(kImageKey, *extraImage);
    }
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

void MyDefinedMessage::decode(const QByteArray& data) {
    if (data.isEmpty()) {
        return;
    }
    // Stays empty when the data exceeds kMaxBodyBytes or is no object; the lookups below then set
    // all three fields to null.
    QJsonObject body;
    if (data.size() <= kMaxBodyBytes) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
        if (error.error == QJsonParseError::NoError && doc.isObject()) {
            body = doc.object();
        }
    }
    content = definedText(body, kContentKey);
    extra = definedText(body, kExtraKey);
    extraImage = definedText(body, kImageKey);
}

QVariantMap MyDefinedMessage::archive() const {
    QVariantMap out;
    // Note the key "extreImage": the archive's own spelling.
    if (content) {
        out.insert(QStringLiteral("content"), *content);
    }
    if (extra) {
        out.insert(QStringLiteral("extra"), *extra);
    }
    if (extraImage) {
        out.insert(QStringLiteral("extreImage"), *extraImage);
    }
    return out;
}

void MyDefinedMessage::unarchive(const QVariantMap& archive) {
    content = archivedText(archive, QStringLiteral("content"));
    extra = archivedText(archive, QStringLiteral("extra"));
    extraImage = archivedText(archive, QStringLiteral("extreImage"));
}

}  // namespace messages
