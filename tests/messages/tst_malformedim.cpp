// Malformed IM messages from the relay, fed to the application's IM client while the chat with
// the sender is open: a malformed one is dropped whole (never stored, never counted, never
// shown), a well-formed one of an odd shape is kept and shown without taking a number from it,
// and the connection goes on carrying the next message.
#include <QJsonDocument>
#include <QJsonObject>

#include "ChatTestSupport.h"
#include "kits/im/RCUnknownMessage.h"
#include "support/TestEnvironment.h"

using chattest::kMe;
using chattest::kPeer;
using kits::im::RCIM;
using kits::im::RCMessage;

namespace {

// The compact form turns an object into one line of text, so a message body can itself sit as a
// string value inside a frame.
QString json(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// A message frame as the relay sends it, with members replaced or (null value) taken out.
QString frame(const QJsonObject& changes) {
    // The body is JSON inside JSON: "content" holds the text of an object, not the object, so rows
    // that change the body usually call json() twice, once here and once for the frame.
    QJsonObject f{{"type", "message"},         {"senderUserId", kPeer},
                  {"objectName", "RC:TxtMsg"}, {"content", json({{"content", "你好"}})},
                  {"pushContent", "新消息"},   {"sentTime", 1700000000000.0}};
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        // A null value is the sign to remove a member, so frame({{"senderUserId",
        // QJsonValue::Null}}) has no senderUserId key at all. It follows that this helper cannot
        // produce a frame holding a literal JSON null.
        if (it.value().isNull()) {
            f.remove(it.key());
        } else {
            f.insert(it.key(), it.value());
        }
    }
    return json(f);
}

// Each of the 100000 characters takes three bytes in UTF-8, so the text is 300000 bytes on the
// wire.
QString hugeText() {
    return QString(100000, QChar(u'长'));
}

// QStringLiteral takes its length from the literal, so the text goes on past the embedded U+0000.
// After it come a right-to-left override, more digits, an escape character and a newline.
const QString kControl = QStringLiteral("1380013\u0000\u202E8000\u001B\n");

// Keeps the "left" value of each delivery, so that the test can check the range of all of them
// after the exchange.
class LeftRecorder : public QObject, public kits::im::RCIMReceiveMessageDelegate {
public:
    QList<int> lefts;
    void onRCIMReceiveMessage(const RCMessage&, int left) override { lefts << left; }
};

}  // namespace

// Qt Test runs init() and cleanup() around each data row. The exact counts below rely on that: a
// message stored by an earlier row would break them.
class TestMalformedIM : public QObject {
    Q_OBJECT
    chattest::Fixture f;

private Q_SLOTS:
    void init() { f.setUp(); }
    void cleanup() {
        // The delegate is a local of the test function and is already gone here, also when a check
        // failed and returned early. It is detached before tearDown(), so nothing delivered during
        // teardown can reach it.
        RCIM::shared()->setReceiveMessageDelegate(nullptr);
        f.tearDown();
    }

    // Rows with kept set to false leave objectName and digest empty, since those two columns are
    // compared only for messages that were kept.
    void malformedMessages_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("digest");
        const QString phone = QStringLiteral("RBK:PhoneMsg");
        const QString agree = QStringLiteral("RBK:PhoneAgree");
        // Not a message at all.
        QTest::newRow("not JSON") << "<html>502</html>" << false << ""
                                  << "";
        // The element inside is a well-formed frame and the text parses as JSON, but its top level
        // is an array instead of an object.
        QTest::newRow("a list") << "[" + frame({}) + "]" << false << ""
                                << "";
        QTest::newRow("no sender") << frame({{"senderUserId", QJsonValue::Null}}) << false << ""
                                   << "";
        // The id begins with the real peer's, so a reader that cut it at the control characters
        // would file the message under kPeer.
        QTest::newRow("sender with control characters")
            << frame({{"senderUserId", kPeer + kControl}}) << false << ""
            << "";
        QTest::newRow("huge sender") << frame({{"senderUserId", hugeText()}}) << false << ""
                                     << "";
        QTest::newRow("sender a fractional number")
            << frame({{"senderUserId", 12345.678}}) << false << ""
            << "";
        QTest::newRow("sender an object")
            << frame({{"senderUserId", QJsonObject{{"x", 1}}}}) << false << ""
            << "";
        QTest::newRow("no object name") << frame({{"objectName", QJsonValue::Null}}) << false << ""
                                        << "";
        QTest::newRow("object name with control characters")
            << frame({{"objectName", QStringLiteral("RC:Txt\u0000Msg")}}) << false << ""
            << "";
        QTest::newRow("huge object name") << frame({{"objectName", hugeText()}}) << false << ""
                                          << "";
        QTest::newRow("body over the size limit")
            << frame({{"content", json({{"content", hugeText()}})}}) << false << ""
            << "";
        QTest::newRow("own type, huge number")
            << frame({{"objectName", phone},
                      {"content",
                       json({{"KEY_TXTMSG_CONTENT", "申请"}, {"KEY_TXTMSG_EXTRA", hugeText()}})}})
            << false << ""
            << "";
        // Messages of an odd shape: kept, read leniently.
        QTest::newRow("unknown object name")
            << frame({{"objectName", "XY:Whatever"}}) << true << "XY:Whatever"
            << "[未知消息]";
        QTest::newRow("text body not JSON")
            << frame({{"content", "<html>乱码</html>"}}) << true << "RC:TxtMsg"
            << "";
        // Here "content" is the object itself instead of its text, and the digest is still read
        // from it.
        QTest::newRow("text body an object")
            << frame({{"content", QJsonObject{{"content", "对象"}}}}) << true << "RC:TxtMsg"
            << "对象";
        QTest::newRow("text body a number") << frame({{"content", 12}}) << true << "RC:TxtMsg"
                                            << "";
        QTest::newRow("text of control characters")
            << frame({{"content", json({{"content", kControl}})}}) << true << "RC:TxtMsg"
            << kControl;
        // The body has "content" but not KEY_TXTMSG_CONTENT, so this type finds no text and the
        // digest is empty.
        QTest::newRow("own type, a text body")
            << frame({{"objectName", phone}, {"content", json({{"content", "你好"}})}}) << true
            << phone << "";
        // A number is not turned into text: the digest is expected to be empty, not "5".
        QTest::newRow("own type, numbers for texts")
            << frame({{"objectName", agree},
                      {"content", json({{"KEY_TXTMSG_CONTENT", 5},
                                        {"KEY_TXTMSG_EXTRA", QJsonObject{{"x", 1}}}})}})
            << true << agree << "";
        // Unlike an oversized number, one with control characters does not cost the message; the
        // digest still comes from KEY_TXTMSG_CONTENT.
        QTest::newRow("own type, control-character number")
            << frame({{"objectName", phone},
                      {"content",
                       json({{"KEY_TXTMSG_CONTENT", "申请"}, {"KEY_TXTMSG_EXTRA", kControl}})}})
            << true << phone << "申请";
        QTest::newRow("own type, body not JSON")
            << frame({{"objectName", "RBK:PhoneReject"}, {"content", "null"}}) << true
            << "RBK:PhoneReject"
            << "";
        QTest::newRow("product, empty body")
            << frame({{"objectName", "RBK:ProductMessage"}, {"content", "{}"}}) << true
            << "RBK:ProductMessage"
            << "";
        // 1e12 does not fit in a 32-bit int, so the client has to bring it into range before the
        // delegate sees it.
        QTest::newRow("time as text, huge count left")
            << frame({{"sentTime", "不是数字"}, {"left", 1e12}}) << true << "RC:TxtMsg"
            << "你好";
        QTest::newRow("no time") << frame({{"sentTime", QJsonValue::Null}}) << true << "RC:TxtMsg"
                                 << "你好";
    }
    void malformedMessages() {
        QFETCH(QString, text);
        QFETCH(bool, kept);
        QFETCH(QString, objectName);
        QFETCH(QString, digest);
        RCIM* im = RCIM::shared();
        auto* chat = f.openChat();
        LeftRecorder lefts;
        im->setReceiveMessageDelegate(&lefts);

        // The first message the relay hands over is the malformed one, then a well-formed one.
        bool first = true;
        // std::exchange yields true once, so the first frame is replaced by the row's text and
        // later ones pass unchanged. The lambda holds locals by reference, so it must not outlive
        // this function.
        f.relay->setMessageFilter([&](sandbox::KitRelay::Channel, const QJsonObject& original) {
            return std::exchange(first, false) ? text : json(original);
        });
        QSignalSpy received(im, &RCIM::messageReceived);
        f.relay->sendAs(kPeer, kMe, "RC:TxtMsg", "{}");
        f.relay->sendAs(kPeer, kMe, "RC:TxtMsg", json({{"content", "marker"}}).toUtf8());
        // The marker was sent second, so its arrival means the malformed frame has already been
        // dealt with and the counts below are final.
        QTRY_VERIFY(!received.isEmpty() &&
                    received.last().at(0).value<RCMessage>().content->conversationDigest() ==
                        "marker");
        f.relay->setMessageFilter({});

        QCOMPARE(received.size(), kept ? 2 : 1);
        const QList<RCMessage> stored = im->getLatestMessages(1, kPeer, 10);
        QCOMPARE(stored.size(), kept ? 2 : 1);
        // No conversation with anyone else came of it.
        const auto conversations = im->getConversationList({1});
        // A damaged sender id accepted as a new peer would show up here as a second conversation.
        QCOMPARE(conversations.size(), 1);
        QCOMPARE(conversations.at(0).targetId, kPeer);
        for (const int left : lefts.lefts) {
            QVERIFY(left >= 0 && left <= RCIM::kMaxQueuedLeft);
        }
        if (kept) {
            const RCMessage message = received.at(0).at(0).value<RCMessage>();
            QCOMPARE(message.objectName, objectName);
            QCOMPARE(message.content->conversationDigest(), digest);
            // The odd message is expected ahead of the marker in the stored list, as in the
            // signal's order.
            QCOMPARE(stored.at(0).objectName, objectName);
            // This also covers the rows where sentTime is text or missing: the message must still
            // end up with a positive time.
            QVERIFY(message.sentTime > 0);
        }
        // The open chat took no number from what came, and stored none.
        QTRY_VERIFY(chat->isVisible());
        // This matters most for the phone rows, where a lenient read of KEY_TXTMSG_EXTRA could
        // otherwise end up as the peer's number.
        QVERIFY(chat->phoneNum.isEmpty());
        QCOMPARE(core::RCDataBaseManager::shareInstance().getPhoneNum(kPeer), QString());
    }
};

BROKER_TEST_MAIN(TestMalformedIM)
#include "tst_malformedim.moc"
