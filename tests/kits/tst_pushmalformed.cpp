// Malformed push frames from the relay, fed to the push kit: only a frame carrying a payload
// object reaches the application, and the channel goes on carrying the next push; one over the
// size limit closes the channel, which the kit opens again after its delay on the platform clock.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include "kits/KitCloud.h"
#include "kits/Reconnect.h"
#include "kits/push/PushKit.h"
#include "platform/Clock.h"
#include "sandbox/lib/KitRelay.h"
#include "support/TestEnvironment.h"

using kits::push::PushKit;

namespace {

QString json(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QJsonObject payload(const QString& type) {
    return {{"type", type}, {"txt", "1001"}, {"aps", QJsonObject{{"alert", "新订单"}}}};
}

QString frame(const QJsonValue& payload) {
    QJsonObject f{{"type", "notification"}};
    if (!payload.isUndefined()) {
        f.insert("payload", payload);
    }
    return json(f);
}

}  // namespace

class TestPushMalformed : public QObject {
    Q_OBJECT
    sandbox::KitRelay m_relay;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_relay.start()); }
    void init() {
        kits::KitCloud::reset();
        kits::KitCloud::setRelayBase(m_relay.baseUrl());
        PushKit::resetShared();
        platform::Clock::useVirtualTime();
    }
    void cleanup() {
        m_relay.setMessageFilter({});
        PushKit::resetShared();
        // The next row starts with no connection of this one left at the relay.
        QTRY_COMPARE(m_relay.pushClientCount(), 0);
        kits::KitCloud::reset();
        platform::Clock::useRealTime();
    }

    void malformedFrames_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reaches");
        QTest::addColumn<bool>("closes");  // over the size limit
        QTest::newRow("not JSON") << "<html>502</html>" << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("a list") << "[" + frame(payload("2")) + "]" << false << false;
        QTest::newRow("no payload") << frame(QJsonValue::Undefined) << false << false;
        QTest::newRow("payload text") << frame(json(payload("2"))) << false << false;
        QTest::newRow("payload list") << frame(QJsonArray{1, 2}) << false << false;
        QTest::newRow("payload null") << frame(QJsonValue::Null) << false << false;
        QTest::newRow("unknown type") << frame(payload("99")) << true << false;
        QTest::newRow("no aps") << frame(QJsonObject{{"type", "2"}, {"txt", "1"}}) << true << false;
        QTest::newRow("control characters")
            << frame(payload(QStringLiteral("2\u0000\u202E\n"))) << true << false;
        QTest::newRow("over the size limit")
            << frame(QJsonObject{{"type", "2"},
                                 {"aps", QJsonObject{{"alert", QString(100000, QChar(u'长'))}}}})
            << false << true;
    }
    void malformedFrames() {
        QFETCH(QString, text);
        QFETCH(bool, reaches);
        QFETCH(bool, closes);
        PushKit* push = PushKit::shared();
        QSignalSpy registered(&m_relay, &sandbox::KitRelay::pushClientRegistered);
        push->setupWithOption({}, "key", "Publish channel", true, "device");
        push->setAlias("u1");
        QTRY_COMPARE(m_relay.pushAliases(), QStringList{"u1"});
        QSignalSpy received(push, &PushKit::remoteNotificationReceived);

        bool first = true;
        m_relay.setMessageFilter([&](sandbox::KitRelay::Channel, const QJsonObject& original) {
            return std::exchange(first, false) ? text : json(original);
        });
        QCOMPARE(m_relay.pushNotification("u1", payload("2")), 1);
        if (closes) {
            QTRY_VERIFY(!push->isChannelOpen());
            QTRY_COMPARE(m_relay.pushClientCount(), 0);
            // Opened again after the first delay, with the alias it had.
            platform::Clock::advance(kits::relay::Reconnect::kFirstDelayMs - 1);
            QVERIFY(!push->isChannelOpen());
            platform::Clock::advance(1);
            QTRY_COMPARE(m_relay.pushAliases(), QStringList{"u1"});
        }
        QCOMPARE(m_relay.pushNotification("u1", payload("4")), 1);
        QTRY_VERIFY(!received.isEmpty() &&
                    received.last().at(0).toMap().value("type").toString() == "4");
        QCOMPARE(received.size(), reaches ? 2 : 1);
        QVERIFY(push->isChannelOpen());
    }

    // A notification over the frame limit is refused by the relay, not sent to close the
    // channel; a dropped channel is opened again after the first delay. Either way the next
    // notification arrives.
    void oversizedAndDroppedChannel() {
        PushKit* push = PushKit::shared();
        push->setupWithOption({}, "key", "Publish channel", true, "device");
        push->setAlias("u3");
        QTRY_COMPARE(m_relay.pushAliases(), QStringList{"u3"});
        QSignalSpy received(push, &PushKit::remoteNotificationReceived);
        QJsonObject huge = payload("2");
        huge.insert("aps", QJsonObject{{"alert", QString(1000000, QChar(u'长'))}});
        QCOMPARE(m_relay.pushNotification("u3", huge), 0);
        QCOMPARE(m_relay.pushToAll(huge), 0);
        QCOMPARE(m_relay.pushNotification("u3", payload("3")), 1);
        QTRY_COMPARE(received.size(), 1);
        QVERIFY(push->isChannelOpen());

        QCOMPARE(m_relay.dropConnections(sandbox::KitRelay::Channel::Push, "u3"), 1);
        QTRY_VERIFY(!push->isChannelOpen());
        QCOMPARE(m_relay.pushNotification("u3", payload("4")), 0);
        platform::Clock::advance(kits::relay::Reconnect::kFirstDelayMs);
        QTRY_COMPARE(m_relay.pushAliases(), QStringList{"u3"});
        QCOMPARE(m_relay.pushNotification("u3", payload("5")), 1);
        QTRY_COMPARE(received.size(), 2);
        QCOMPARE(received.last().at(0).toMap().value("type").toString(), QStringLiteral("5"));
    }

    // A relay that goes away is tried again every delay until it is back.
    void lostRelayIsTriedAgain() {
        sandbox::KitRelay relay;
        QVERIFY(relay.start());
        const quint16 port = relay.port();
        kits::KitCloud::setRelayBase(relay.baseUrl());
        PushKit* push = PushKit::shared();
        push->setupWithOption({}, "key", "Publish channel", true, "device");
        push->setAlias("u2");
        QTRY_COMPARE(relay.pushAliases(), QStringList{"u2"});
        relay.stop();
        QTRY_VERIFY(!push->isChannelOpen());
        // Refused while it is away; each delay brings another try.
        for (int i = 0; i < 3; ++i) {
            platform::Clock::advance(kits::relay::Reconnect::kMaxDelayMs);
            QCoreApplication::processEvents();
        }
        QVERIFY(!push->isChannelOpen());
        QVERIFY(relay.start(port));
        QTRY_VERIFY([&] {
            platform::Clock::advance(kits::relay::Reconnect::kMaxDelayMs);
            return relay.pushAliases() == QStringList{"u2"};
        }());
        QSignalSpy received(push, &PushKit::remoteNotificationReceived);
        QCOMPARE(relay.pushNotification("u2", payload("5")), 1);
        QTRY_COMPARE(received.size(), 1);
    }
};

BROKER_TEST_MAIN(TestPushMalformed)
#include "tst_pushmalformed.moc"
