/*
 * Builds a group record from plain values or from a keyed map, and writes it back under the same
 * three keys. Both directions go through one pair of string helpers, so a null field survives the
 * round trip as null.
 */
#include "kits/im/RCGroup.h"

#include <utility>

namespace kits::im {

RCGroup::RCGroup(QString groupId, QString groupName, QString portraitUri)
    : groupId(std::move(groupId)),
      groupName(std::move(groupName)),
      portraitUri(std::move(portraitUri)) {}

RCGroup::RCGroup(const QVariantMap& coder)
    : groupId(decodeString(coder, QStringLiteral("groupId"))),
      groupName(decodeString(coder, QStringLiteral("groupName"))),
      portraitUri(decodeString(coder, QStringLiteral("portraitUri"))) {}

void RCGroup::encodeWithCoder(QVariantMap& coder) const {
    encodeString(coder, QStringLiteral("groupId"), groupId);
    encodeString(coder, QStringLiteral("groupName"), groupName);
    encodeString(coder, QStringLiteral("portraitUri"), portraitUri);
}

void RCGroup::encodeString(QVariantMap& coder, const QString& key, const QString& value) {
    // Only null is skipped: an empty but non-null string is still written, so the two stay
    // distinct in the map.
    if (!value.isNull()) {
        coder.insert(key, value);
    }
}

QString RCGroup::decodeString(const QVariantMap& coder, const QString& key) {
    const QVariant value = coder.value(key);
    // Only text decodes; anything else in an archive reads as absent.
    if (value.metaType().id() != QMetaType::QString) {
        return {};
    }
    return value.toString();
}

}  // namespace kits::im
