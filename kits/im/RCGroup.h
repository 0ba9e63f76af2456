#pragma once

#include <QString>
#include <QVariantMap>

namespace kits::im {

// The IM kit's group record. It archives itself into a keyed coder (a QVariantMap, which
// QDataStream or JSON can carry further); subclasses append their own keys.
class RCGroup {
public:
    RCGroup() = default;
    RCGroup(QString groupId, QString groupName, QString portraitUri);
    // initWithCoder: reads the keys encodeWithCoder wrote; a missing key leaves the field null.
    explicit RCGroup(const QVariantMap& coder);
    virtual ~RCGroup() = default;
    RCGroup(const RCGroup&) = default;
    RCGroup& operator=(const RCGroup&) = default;

    // Writes "groupId", "groupName" and "portraitUri"; a null field writes no key, so it reads
    // back null.
    virtual void encodeWithCoder(QVariantMap& coder) const;

    QString groupId;
    QString groupName;
    QString portraitUri;

protected:
    static void encodeString(QVariantMap& coder, const QString& key, const QString& value);
    static QString decodeString(const QVariantMap& coder, const QString& key);
};

}  // namespace kits::im
