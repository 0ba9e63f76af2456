/*
 * Replaces a share of the relay's outgoing frames with faulty text, repeatably for one seed.
 * apply() seeds m_rng for the message, draws whether to spoil it and with which fault, then writes
 * a replacement text itself or passes the frame to the function for its channel. Those functions
 * spoil the inner body or fall back to spoilEnvelope(), and report the fault actually made through
 * a reference, which goes into the log. The draws share one stream, so their order, and the order
 * of the lists they pick from, decide what a seed produces.
 */
#include "sandbox/lib/RelayChaos.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "sandbox/lib/JsonSpoiler.h"
#include "sandbox/lib/RandomStream.h"

namespace sandbox {

// Named, not anonymous: the library builds in unity batches.
namespace relaychaos {

constexpr int kKeptEntries = 200;

const QString kType = QStringLiteral("type");
const QString kContent = QStringLiteral("content");
const QString kPayload = QStringLiteral("payload");
const QString kObjectName = QStringLiteral("objectName");

QString compact(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QJsonObject parsedObject(const QString& text) {
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// Meant for the four faults that can be made inside a body. The default stands for ControlText, so
// any other fault passed in would be treated as ControlText without notice.
JsonSpoiler::Kind spoilerKind(RelayChaos::Fault fault) {
    switch (fault) {
        case RelayChaos::Fault::WrongType:
            return JsonSpoiler::Kind::WrongType;
        case RelayChaos::Fault::MissingField:
            return JsonSpoiler::Kind::MissingField;
        case RelayChaos::Fault::HugeText:
            return JsonSpoiler::Kind::HugeText;
        default:
            return JsonSpoiler::Kind::ControlText;
    }
}

}  // namespace relaychaos

using namespace relaychaos;

const QStringList RelayChaos::kOwnObjectNames = {
    QStringLiteral("RBK:PhoneMsg"), QStringLiteral("RBK:PhoneAgree"),
    QStringLiteral("RBK:PhoneReject"), QStringLiteral("RBK:ProductMessage")};

// The share is clamped: 1.5 acts as 1, and -0.2 as 0, which apply() and install() take as off.
RelayChaos::RelayChaos(quint64 seed, double share)
    : m_seed(seed), m_share(qBound(0.0, share, 1.0)) {}

QString RelayChaos::faultName(Fault fault) {
    // Indexed by the enum's value, so the order must follow Fault: WrongType is 2 and gives "wrong
    // type". The size hangs on NoAps being the last enumerator; a fault added after it would index
    // past the end.
    static const char* const names[kFaultCount] = {
        "not JSON",     "not an object", "wrong type",         "missing field",
        "huge text",    "control text",  "bad envelope",       "body not JSON",
        "unknown kind", "bad kind",      "own type, bad body", "no aps"};
    return QLatin1String(names[int(fault)]);
}

// The name also feeds the random stream in apply(), so changing one changes the faults that
// channel gets from the same seed.
QString RelayChaos::channelName(Channel channel) {
    switch (channel) {
        case Channel::Im:
            return QStringLiteral("im");
        case Channel::Push:
            return QStringLiteral("push");
        case Channel::SupportChat:
            return QStringLiteral("kf");
    }
    return {};
}

// apply() draws an index into this list, so its order and length are part of what a seed means. IM
// and push each add two faults to the nine shared ones; support chat keeps to the nine.
QList<RelayChaos::Fault> RelayChaos::faultsFor(Channel channel) {
    QList<Fault> faults{Fault::NotJson,      Fault::NotObject,   Fault::WrongType,
                        Fault::MissingField, Fault::HugeText,    Fault::ControlText,
                        Fault::BadEnvelope,  Fault::BodyNotJson, Fault::UnknownKind};
    if (channel == Channel::Im) {
        faults << Fault::BadKind << Fault::OwnTypeBadBody;
    } else if (channel == Channel::Push) {
        faults << Fault::BadKind << Fault::NoAps;
    }
    return faults;
}

void RelayChaos::install(KitRelay& relay) {
    if (m_share <= 0) {
        relay.setMessageFilter({});
        return;
    }
    relay.setMessageFilter(
        [this](Channel channel, const QJsonObject& frame) { return apply(channel, frame); });
}

// Takes one draw from m_rng, so apply() must have seeded it first; texts must not be empty.
QString RelayChaos::oneOf(const QStringList& texts) {
    return texts.at(m_rng.bounded(int(texts.size())));
}

QString RelayChaos::apply(Channel channel, const QJsonObject& frame) {
    if (m_share <= 0) {
        return compact(frame);
    }
    // The counter moves on for spared messages too, so the number is the message's place in its
    // channel. A fresh stream for each message means that the number of draws an earlier fault
    // took has no effect on this one.
    m_rng = randomStream(m_seed, channelName(channel), m_sent[int(channel)]++);
    // generateDouble() gives 0 up to but not including 1, so a share of 1 spoils every message.
    // With 0.25, a draw of 0.1 spoils and one of 0.25 spares.
    if (m_rng.generateDouble() >= m_share) {
        return compact(frame);
    }
    const QList<Fault> faults = faultsFor(channel);
    // Not const: the channel functions change it to BadEnvelope when the drawn fault finds nothing
    // to act on.
    Fault fault = faults.at(m_rng.bounded(int(faults.size())));
    QString text;
    switch (fault) {
        case Fault::NotJson:
            text = oneOf({QStringLiteral("<html><body>502 Bad Gateway</body></html>"),
                          compact(frame).left(20), QString(), QStringLiteral("\u0001\u0002乱码")});
            break;
        case Fault::NotObject:
            text = oneOf({QStringLiteral("[%1]").arg(compact(frame)), QStringLiteral("42"),
                          QStringLiteral("null"), QStringLiteral("\"message\"")});
            break;
        default:
            if (channel == Channel::Im) {
                text = compact(spoilIm(frame, fault));
            } else if (channel == Channel::Push) {
                text = compact(spoilPush(frame, fault));
            } else {
                text = compact(spoilSupport(frame, fault));
            }
            break;
    }
    ++m_count;
    // Logged after the spoiling, so the entry names the fault that was made and not the one first
    // drawn. Trimming the log leaves m_count alone.
    m_log.append({channel, fault});
    if (m_log.size() > kKeptEntries) {
        m_log.removeFirst();
    }
    return text;
}

// An undefined result means that the spoiler found no place for this fault; body is then left as
// it was and the caller turns to the envelope.
bool RelayChaos::spoilInside(QJsonObject& body, Fault fault) {
    const QJsonValue spoilt = JsonSpoiler(m_rng).spoil(body, spoilerKind(fault));
    if (spoilt.isUndefined()) {
        return false;
    }
    body = spoilt.toObject();
    return true;
}

// Each try draws a kind anew, since a frame without a place for one kind may have one for another.
// After eight empty tries an extra member is added, so the frame still goes out altered.
QJsonObject RelayChaos::spoilEnvelope(const QJsonObject& frame) {
    static const JsonSpoiler::Kind kinds[] = {
        JsonSpoiler::Kind::WrongType, JsonSpoiler::Kind::MissingField, JsonSpoiler::Kind::HugeText,
        JsonSpoiler::Kind::ControlText};
    JsonSpoiler spoiler(m_rng);
    for (int tries = 0; tries < 8; ++tries) {
        const QJsonValue spoilt =
            spoiler.spoil(frame, kinds[m_rng.bounded(int(std::size(kinds)))], {kType});
        if (!spoilt.isUndefined()) {
            return spoilt.toObject();
        }
    }
    QJsonObject spoilt = frame;
    spoilt.insert(QStringLiteral("unexpected"), spoiler.wrongType(QJsonValue()));
    return spoilt;
}

// IM content is JSON held as text, so a body fault parses it, spoils the object and writes it back
// as text. frame is a copy, so the caller's object stays intact.
QJsonObject RelayChaos::spoilIm(QJsonObject frame, Fault& fault) {
    switch (fault) {
        case Fault::WrongType:
        case Fault::MissingField:
        case Fault::HugeText:
        case Fault::ControlText: {
            QJsonObject body = parsedObject(frame.value(kContent).toString());
            if (spoilInside(body, fault)) {
                frame.insert(kContent, compact(body));
                return frame;
            }
            fault = Fault::BadEnvelope;  // nothing of that kind in the body
            return spoilEnvelope(frame);
        }
        case Fault::BadEnvelope:
            return spoilEnvelope(frame);
        case Fault::BodyNotJson:
            // The choices cover text that is no JSON, JSON cut short, an empty text, and valid
            // JSON whose top level is not an object.
            frame.insert(kContent, oneOf({QStringLiteral("<html>乱码</html>"),
                                          QStringLiteral("{\"KEY_TXTMSG_CONTENT\":"), QString(),
                                          QStringLiteral("null"), QStringLiteral("[1,2]"),
                                          QStringLiteral("12")}));
            return frame;
        case Fault::UnknownKind:
            frame.insert(kObjectName,
                         oneOf({QStringLiteral("RBK:Unknown"), QStringLiteral("XY:Whatever"),
                                QStringLiteral("RC:TxtMsgX"), QStringLiteral("rbk:phonemsg")}));
            return frame;
        case Fault::BadKind: {
            const int pick = m_rng.bounded(4);
            if (pick == 3) {
                frame.insert(kObjectName, 12345);
            } else {
                frame.insert(kObjectName, pick == 0   ? QString()
                                          : pick == 1 ? JsonSpoiler::hugeText()
                                                      : JsonSpoiler::controlText());
            }
            return frame;
        }
        case Fault::OwnTypeBadBody: {
            frame.insert(kObjectName, oneOf(kOwnObjectNames));
            // The name and the body are separate draws. The bodies range from a missing or
            // mistyped text member to huge and control-character texts and an empty object.
            const QJsonObject bodies[] = {
                // A text message's body under an own name.
                QJsonObject{{kContent, QStringLiteral("你好")}},
                QJsonObject{{QStringLiteral("KEY_TXTMSG_CONTENT"), 5},
                            {QStringLiteral("KEY_TXTMSG_EXTRA"), QJsonObject{{"x", 1}}}},
                QJsonObject{{QStringLiteral("KEY_TXTMSG_CONTENT"), QStringLiteral("申请")},
                            {QStringLiteral("KEY_TXTMSG_EXTRA"), JsonSpoiler::hugeText()}},
                QJsonObject{{QStringLiteral("KEY_TXTMSG_CONTENT"), JsonSpoiler::controlText()},
                            {QStringLiteral("KEY_TXTMSG_EXTRA"), JsonSpoiler::controlText()},
                            {QStringLiteral("KEY_TXTMSG_EXTREIMAGE"), QJsonArray{1}}},
                QJsonObject{{QStringLiteral("KEY_TXTMSG_EXTRA"), QStringLiteral("138 0013 8000")}},
                QJsonObject{},
            };
            frame.insert(kContent, compact(bodies[m_rng.bounded(int(std::size(bodies)))]));
            return frame;
        }
        default:
            return frame;
    }
}

// Unlike IM content, the payload is an object inside the frame. It is read out as a copy, so a
// case that changes it must break to reach the insert at the end.
QJsonObject RelayChaos::spoilPush(QJsonObject frame, Fault& fault) {
    QJsonObject payload = frame.value(kPayload).toObject();
    switch (fault) {
        case Fault::WrongType:
        case Fault::MissingField:
        case Fault::HugeText:
        case Fault::ControlText:
            if (!spoilInside(payload, fault)) {
                fault = Fault::BadEnvelope;
                return spoilEnvelope(frame);
            }
            break;
        case Fault::BadEnvelope:
            return spoilEnvelope(frame);
        case Fault::BodyNotJson:
            // The payload goes in as one string holding its own JSON: the data is intact, but
            // toObject() on the member gives an empty object.
            frame.insert(kPayload, compact(payload));
            return frame;
        case Fault::UnknownKind:
            payload.insert(kType,
                           oneOf({QStringLiteral("0"), QStringLiteral("9"), QStringLiteral("99"),
                                  QStringLiteral("-1"), QStringLiteral("abc"), QString()}));
            break;
        case Fault::BadKind: {
            // Several are 2 in another guise, such as the number, the padded text or the
            // full-width digit, so a reader that converts loosely acts differently from one that
            // compares text exactly.
            const QJsonValue kinds[] = {QJsonValue(2),
                                        QJsonValue(2.5),
                                        QJsonValue(true),
                                        QJsonValue(QJsonObject{{kType, 2}}),
                                        QJsonValue(QJsonArray{2}),
                                        QJsonValue(QJsonValue::Null),
                                        QJsonValue(QStringLiteral(" 2 ")),
                                        QJsonValue(QStringLiteral("２")),
                                        QJsonValue(JsonSpoiler::controlText()),
                                        QJsonValue(JsonSpoiler::hugeText())};
            payload.insert(kType, kinds[m_rng.bounded(int(std::size(kinds)))]);
            break;
        }
        case Fault::NoAps: {
            const int pick = m_rng.bounded(4);
            // 0 removes the member; 1, 2 and 3 leave it as a text, a list and a number, which also
            // tries code that tests only for its presence.
            if (pick == 0) {
                payload.remove(QStringLiteral("aps"));
            } else {
                payload.insert(QStringLiteral("aps"),
                               pick == 1   ? QJsonValue(QStringLiteral("您有一条新消息"))
                               : pick == 2 ? QJsonValue(QJsonArray{1, 2})
                                           : QJsonValue(7));
            }
            break;
        }
        default:
            break;
    }
    frame.insert(kPayload, payload);
    return frame;
}

QJsonObject RelayChaos::spoilSupport(QJsonObject frame, Fault& fault) {
    QJsonObject content = frame.value(kContent).toObject();
    switch (fault) {
        case Fault::WrongType:
        case Fault::MissingField:
        case Fault::HugeText:
        case Fault::ControlText:
            if (!spoilInside(content, fault)) {
                fault = Fault::BadEnvelope;
                return spoilEnvelope(frame);
            }
            break;
        case Fault::BadEnvelope:
            return spoilEnvelope(frame);
        case Fault::BodyNotJson:
            frame.insert(kContent, compact(content));
            return frame;
        case Fault::UnknownKind:
            // Replaces the content whole, so nothing of the original message survives in it.
            content = QJsonObject{{QStringLiteral("card"), QJsonObject{{"title", "卡片"}}},
                                  {QStringLiteral("kind"), 3}};
            break;
        default:
            break;
    }
    frame.insert(kContent, content);
    return frame;
}

}  // namespace sandbox
