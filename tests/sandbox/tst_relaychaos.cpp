// The relay's chaos mode: which messages it spoils, how, that a seed replays the same faults,
// and that the relay sends the spoilt frames to the apps.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

#include "sandbox/lib/KitRelay.h"
#include "sandbox/lib/RelayChaos.h"
#include "support/TestEnvironment.h"

using sandbox::RelayChaos;
using Channel = sandbox::KitRelay::Channel;

namespace {

// The content is a JSON text held in a string, not a nested object, so a reader has to parse twice
// to reach KEY_TXTMSG_CONTENT.
QJsonObject imFrame() {
    return {{"type", "message"},
            {"senderUserId", "u2"},
            {"objectName", "RBK:PhoneMsg"},
            {"content",
             QString::fromUtf8(QJsonDocument(QJsonObject{{"KEY_TXTMSG_CONTENT", "交换手机号"},
                                                         {"KEY_TXTMSG_EXTRA", "13800138000"}})
                                   .toJson(QJsonDocument::Compact))},
            {"pushContent", "申请"},
            {"sentTime", 1700000000000.0}};
}

// The payload's own "type" is the string "2", inside the range 1 to 8 that the UnknownKind check
// below takes as known.
QJsonObject pushFrame() {
    return {{"type", "notification"},
            {"payload", QJsonObject{{"type", "2"},
                                    {"txt", "1001"},
                                    {"aps", QJsonObject{{"alert", "新订单"}, {"badge", 1}}}}}};
}

// Unlike the IM frame, content is a real object here, and there is no objectName.
QJsonObject supportFrame() {
    return {
        {"type", "message"},
        {"content",
         QJsonObject{{"text", "您好"}, {"agentName", "客服小信"}, {"sentTime", 1700000000000.0}}}};
}

QJsonObject frameFor(Channel channel) {
    switch (channel) {
        case Channel::Im:
            return imFrame();
        case Channel::Push:
            return pushFrame();
        case Channel::SupportChat:
            return supportFrame();
    }
    // The switch names each channel and has no default, so a compiler can warn about one left out;
    // this return serves only a value outside them.
    return {};
}

// QJsonObject keeps its keys sorted, so equal objects give equal text and an unspoilt frame can be
// compared as a string.
QString compact(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

}  // namespace

class TestRelayChaos : public QObject {
    Q_OBJECT

    static void channels() {
        QTest::addColumn<Channel>("channel");
        QTest::newRow("im") << Channel::Im;
        QTest::newRow("push") << Channel::Push;
        QTest::newRow("support chat") << Channel::SupportChat;
    }

private Q_SLOTS:
    void shareDecidesHowMany_data() {
        QTest::addColumn<double>("share");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::newRow("none") << 0.0 << 0 << 0;
        // Of 1000 messages about 200 should be spoilt, with a standard deviation near 13, so 120
        // to 280 leaves about six deviations on either side.
        QTest::newRow("a fifth") << 0.2 << 120 << 280;
        QTest::newRow("all") << 1.0 << 1000 << 1000;
    }
    void shareDecidesHowMany() {
        QFETCH(double, share);
        QFETCH(int, low);
        QFETCH(int, high);
        RelayChaos chaos(7, share);
        int spoilt = 0;
        for (int i = 0; i < 1000; ++i) {
            // A message counts as spoilt only if its text changed, so the comparison with
            // spoiltCount below also fails when a fault is counted but leaves the frame as it was.
            spoilt += chaos.apply(Channel::Push, pushFrame()) != compact(pushFrame()) ? 1 : 0;
        }
        QVERIFY2(spoilt >= low && spoilt <= high, qPrintable(QString::number(spoilt)));
        QCOMPARE(chaos.spoiltCount(), spoilt);
    }

    void everyFaultTurnsUp_data() { channels(); }
    void everyFaultTurnsUp() {
        QFETCH(Channel, channel);
        // Share 1.0 spoils each message, so the last log entry belongs to the apply call just
        // made.
        RelayChaos chaos(11, 1.0);
        QSet<int> seen;
        // Enough draws that no fault is missed by chance: with ten equally likely faults, one
        // would stay away with probability 0.9 to the power 600, far below one in a billion.
        for (int i = 0; i < 600; ++i) {
            chaos.apply(channel, frameFor(channel));
            seen.insert(int(chaos.log().last().fault));
            QCOMPARE(chaos.log().last().channel, channel);
        }
        QSet<int> expected;
        for (RelayChaos::Fault fault : RelayChaos::faultsFor(channel)) {
            expected.insert(int(fault));
        }
        // Comparing sets checks both directions: a listed fault that was not drawn fails, and so
        // does a drawn fault that faultsFor does not list for this channel.
        QCOMPARE(seen, expected);
    }

    void seedReplays_data() { channels(); }
    void seedReplays() {
        QFETCH(Channel, channel);
        RelayChaos first(5, 0.5);
        RelayChaos again(5, 0.5);
        RelayChaos other(6, 0.5);
        int differ = 0;
        for (int i = 0; i < 200; ++i) {
            const QString a = first.apply(channel, frameFor(channel));
            // The two equal seeds are stepped together, since a message's fault depends on its
            // place in the sequence as well as on the seed.
            QCOMPARE(again.apply(channel, frameFor(channel)), a);
            differ += other.apply(channel, frameFor(channel)) != a ? 1 : 0;
        }
        // Different seeds may agree on single messages, for instance where both leave the frame
        // alone, so one difference in 200 is enough.
        QVERIFY(differ > 0);
    }

    // A channel's messages get the same faults whatever the other channels carried between
    // them.
    void channelsDoNotShiftEachOther() {
        // By the end mixed has carried 100 push and 34 support chat messages more than alone, yet
        // each IM text must match; one random sequence shared by the channels would shift after
        // the first push.
        RelayChaos alone(8, 0.5);
        RelayChaos mixed(8, 0.5);
        for (int i = 0; i < 100; ++i) {
            mixed.apply(Channel::Push, frameFor(Channel::Push));
            if (i % 3 == 0) {
                mixed.apply(Channel::SupportChat, frameFor(Channel::SupportChat));
            }
            QCOMPARE(mixed.apply(Channel::Im, frameFor(Channel::Im)),
                     alone.apply(Channel::Im, frameFor(Channel::Im)));
        }
    }

    // Each fault spoils the message the way its name says.
    void faultsSpoilWhatTheySay_data() { channels(); }
    void faultsSpoilWhatTheySay() {
        QFETCH(Channel, channel);
        using Fault = RelayChaos::Fault;
        RelayChaos chaos(3, 1.0);
        const QJsonObject original = frameFor(channel);
        const QString bodyKey = channel == Channel::Push ? "payload" : "content";
        for (int i = 0; i < 400; ++i) {
            const QString text = chaos.apply(channel, original);
            const Fault fault = chaos.log().last().fault;
            // A text that does not parse gives a null document, and object() then gives an empty
            // object, so frame means something only after the isObject check below.
            const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
            const QJsonObject frame = doc.object();
            const QString what = RelayChaos::faultName(fault) + ": " + text.left(200);
            if (fault == Fault::NotJson) {
                QVERIFY2(doc.isNull(), qPrintable(what));
                continue;
            }
            if (fault == Fault::NotObject) {
                // isObject is false for an array and for unparsable text alike; the extra
                // condition rules out an empty message.
                QVERIFY2(!text.isEmpty() && !doc.isObject(), qPrintable(what));
                continue;
            }
            QVERIFY2(doc.isObject(), qPrintable(what));
            // Parsed objects are compared, so a mere change of spacing in the text would not pass
            // as a fault.
            QVERIFY2(frame != original, qPrintable(what));
            // The frame's own "type" stays, so the app reads it as a message.
            QCOMPARE(frame.value("type"), original.value("type"));
            const QJsonValue body = frame.value(bodyKey);
            switch (fault) {
                case Fault::BodyNotJson:
                    QVERIFY2(body.isString(), qPrintable(what));
                    if (channel == Channel::Im) {
                        // A healthy IM body is already a string, so being one proves nothing here;
                        // its text must also fail to parse as an object. On the other channels a
                        // healthy body is an object.
                        QVERIFY2(!QJsonDocument::fromJson(body.toString().toUtf8()).isObject(),
                                 qPrintable(what));
                    }
                    break;
                case Fault::UnknownKind:
                    if (channel == Channel::Im) {
                        QVERIFY2(!RelayChaos::kOwnObjectNames.contains(
                                     frame.value("objectName").toString()),
                                 qPrintable(what));
                    } else if (channel == Channel::Push) {
                        const QString type = body.toObject().value("type").toString();
                        // toInt gives 0 for a missing or non-numeric type, which is below 1 and so
                        // passes as unknown, just as "9" would.
                        QVERIFY2(type.toInt() < 1 || type.toInt() > 8, qPrintable(what));
                    }
                    break;
                case Fault::OwnTypeBadBody:
                    QVERIFY(
                        RelayChaos::kOwnObjectNames.contains(frame.value("objectName").toString()));
                    // The name stays one the app handles itself while the content changes, so the
                    // damage is met by the code that reads that body.
                    QVERIFY(frame.value("content").toString() !=
                            original.value("content").toString());
                    break;
                case Fault::NoAps:
                    // A removed aps and one replaced by another kind of value both pass, because
                    // value() of a missing key is not an object.
                    QVERIFY2(!body.toObject().value("aps").isObject(), qPrintable(what));
                    break;
                case Fault::BadKind:
                    if (channel == Channel::Push) {
                        // The comparison includes the JSON type, so a number 2 in place of the
                        // string "2" counts as a bad kind too.
                        QVERIFY(body.toObject().value("type") != QJsonValue("2"));
                    } else {
                        QVERIFY(frame.value("objectName") != original.value("objectName"));
                    }
                    break;
                default:
                    // The remaining faults are held only to the checks above the switch: still an
                    // object, changed, and with its outer type kept.
                    break;
            }
        }
    }

    // Installed on a relay, the spoilt frames reach a real client; share 0 takes it off.
    void installedOnTheRelay() {
        sandbox::KitRelay relay;
        QVERIFY(relay.start());
        QWebSocket client;
        QStringList frames;
        // Connected before open, so that no frame can arrive unseen.
        connect(&client, &QWebSocket::textMessageReceived, this,
                [&frames](const QString& text) { frames.append(text); });
        QSignalSpy registered(&relay, &sandbox::KitRelay::pushClientRegistered);
        client.open(relay.baseUrl().resolved(QUrl("push")));
        QTRY_COMPARE(client.state(), QAbstractSocket::ConnectedState);
        client.sendTextMessage(compact({{"type", "register"}, {"alias", "u1"}}));
        QTRY_COMPARE(registered.size(), 1);
        QTRY_COMPARE(frames.size(), 1);  // the registration's answer
        frames.clear();

        // Only the payload is handed over; the relay adds the outer notification object, as the
        // last text comparison shows.
        const QJsonObject payload = pushFrame().value("payload").toObject();
        RelayChaos chaos(9, 1.0);
        chaos.install(relay);
        QCOMPARE(relay.pushNotification("u1", payload), 1);
        QTRY_COMPARE(frames.size(), 1);
        QVERIFY(frames.last() != compact(pushFrame()));
        QCOMPARE(chaos.spoiltCount(), 1);

        RelayChaos off(9, 0.0);
        // This install takes the place of the first: the next frame arrives intact and the first
        // object's count stays at 1.
        off.install(relay);
        QCOMPARE(relay.pushNotification("u1", payload), 1);
        QTRY_COMPARE(frames.size(), 2);
        QCOMPARE(frames.last(), compact(pushFrame()));
        QCOMPARE(chaos.spoiltCount(), 1);
    }
};

BROKER_TEST_MAIN(TestRelayChaos)
#include "tst_relaychaos.moc"
