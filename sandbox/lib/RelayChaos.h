#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QRandomGenerator>
#include <QString>

#include "sandbox/lib/KitRelay.h"

namespace sandbox {

// Bad messages on purpose: for a share of the messages the kits' relay hands to the apps (IM
// messages, push notifications, support-chat messages), the frame is replaced by one the
// application must survive. The relay's side of the chaos mode (Chaos spoils the service's
// replies); seeded the same way: each channel's messages draw on a stream of their own, so the
// same seed gives the n-th message of a channel the same fault whatever the other channels did.
class RelayChaos {
public:
    using Channel = KitRelay::Channel;
    enum class Fault {
        NotJson,         // the frame is not JSON at all
        NotObject,       // JSON, but not an object (a list, a number, null)
        WrongType,       // a value inside the message of another JSON type
        MissingField,    // a member of the message left out
        HugeText,        // a text of the message 100,000 characters long
        ControlText,     // a text of the message full of control characters and bidi marks
        BadEnvelope,     // a member of the frame around the message missing, mistyped or odd
        BodyNotJson,     // IM content that is not JSON text; a push or support body as text
        UnknownKind,     // an IM object name nobody registered; a push "type" no route knows;
                         // a support message with none of the known members
        BadKind,         // an empty, huge or control-character object name; a push "type"
                         // of another JSON type or odd text
        OwnTypeBadBody,  // one of the application's own object names over a body of another shape
        NoAps,           // a push without "aps", or with one that is not an object
    };
    static constexpr int kFaultCount = int(Fault::NoAps) + 1;

    struct Entry {
        Channel channel;
        Fault fault;
    };

    // share: the part of the messages that get a fault, from 0 (none) to 1 (all).
    RelayChaos(quint64 seed, double share);

    // The text to send for frame: the frame itself when spared, else a spoilt one.
    QString apply(Channel channel, const QJsonObject& frame);
    // Installs apply() on relay (share 0 takes it off again). The relay must not outlive this.
    void install(KitRelay& relay);

    quint64 seed() const { return m_seed; }
    double share() const { return m_share; }
    // The faults given so far, oldest first (the last 200).
    const QList<Entry>& log() const { return m_log; }
    int spoiltCount() const { return m_count; }
    // The faults that make sense on a channel.
    static QList<Fault> faultsFor(Channel channel);
    static QString faultName(Fault fault);
    static QString channelName(Channel channel);

    // The object names of the application's own IM messages.
    static const QStringList kOwnObjectNames;

private:
    QJsonObject spoilIm(QJsonObject frame, Fault& fault);
    QJsonObject spoilPush(QJsonObject frame, Fault& fault);
    QJsonObject spoilSupport(QJsonObject frame, Fault& fault);
    // body with one place spoilt the way fault says; false when it has no such place.
    bool spoilInside(QJsonObject& body, Fault fault);
    QJsonObject spoilEnvelope(const QJsonObject& frame);
    QString oneOf(const QStringList& texts);

    QRandomGenerator m_rng;      // the stream of the message being sent
    QHash<int, quint64> m_sent;  // messages of each channel so far
    quint64 m_seed;
    double m_share;
    QList<Entry> m_log;
    int m_count = 0;
};

}  // namespace sandbox
