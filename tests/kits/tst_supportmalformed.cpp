// Malformed support-chat frames from the relay, fed to the open chat screen: only a message
// object with a text shows, as plain text at most kMaxMessageChars long, and the chat goes on;
// a frame over the size limit closes the channel, and the person's next message opens it again.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include "kits/KitCloud.h"
#include "kits/supportchat/SupportChat.h"
#include "kits/supportchat/SupportChatChannel.h"
#include "kits/supportchat/SupportChatViewController.h"
#include "platform/Animation.h"
#include "platform/NavigationController.h"
#include "platform/PlainLabel.h"
#include "platform/TextField.h"
#include "platform/Window.h"
#include "sandbox/lib/KitRelay.h"
#include "support/TestEnvironment.h"

using kits::supportchat::SupportChat;
using kits::supportchat::SupportChatChannel;
using kits::supportchat::SupportChatViewController;

namespace {

QString json(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// An undefined content leaves the key out, so frame(QJsonValue::Undefined) gives
// {"type":"message"}; any other value goes in as it is, whatever its JSON type.
QString frame(const QJsonValue& content) {
    QJsonObject f{{"type", "message"}};
    if (!content.isUndefined()) {
        f.insert("content", content);
    }
    return json(f);
}

// QStringLiteral takes its length from the array and not from a terminator, so the leading U+0000
// stays part of the string, both in the frame sent and in the text compared.
const QString kControl = QStringLiteral("\u0000\u202E<b>乱码</b>\r\n\u001B");

}  // namespace

// The relay runs for the whole class, while the window, the login and the channel are made anew
// for each data row. Whatever a row leaves on the relay would therefore reach the next one.
class TestSupportMalformed : public QObject {
    Q_OBJECT
    sandbox::KitRelay m_relay;
    platform::Window* m_window = nullptr;

    // Reads the labels named "agentMessage" below the message list. malformedFrames takes the last
    // entry as the newest message, so the order in which findChildren returns them matters.
    QStringList agentTexts(SupportChatViewController* chat) {
        QStringList texts;
        for (auto* label :
             chat->messageList->widget()->findChildren<platform::PlainLabel*>("agentMessage")) {
            // Shown as text: anything else is marked so the comparison fails.
            texts.append(label->textFormat() == Qt::PlainText ? label->text()
                                                              : QStringLiteral("<not plain>"));
        }
        return texts;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_relay.start()); }
    void init() {
        platform::Animation::setInstant(true);
        // The relay gets its address when it starts, so the kit is pointed at it here, before a
        // row logs in and the channel connects.
        kits::KitCloud::setRelayBase(m_relay.baseUrl());
        SupportChat::shared().reset();
        m_window = new platform::Window;
        m_window->setRootViewController(
            new platform::NavigationController(new platform::ViewController));
        m_window->makeKeyAndVisible();
    }
    void cleanup() {
        // The filter refers to locals of malformedFrames, which have ended by now, so it is
        // dropped before anything else can pass through the relay.
        m_relay.setMessageFilter({});
        delete m_window;
        SupportChatChannel::shared()->close();
        SupportChat::shared().reset();
        // The next row starts with no connection of this one left at the relay.
        QTRY_VERIFY(m_relay.supportChatUsers().isEmpty());
        // Objects given to deleteLater() wait for the event loop; deleting them now keeps them out
        // of the next row.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void malformedFrames_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");  // null: nothing shown
        QTest::addColumn<bool>("closes");
        QTest::newRow("not JSON") << "<html>502</html>" << QString() << false;
        // The list holds a well-formed message frame, so this row shows that a frame counts by its
        // outermost value and is not searched for messages inside.
        QTest::newRow("a list") << "[" + frame(QJsonObject{{"text", "好"}}) + "]" << QString()
                                << false;
        QTest::newRow("no content") << frame(QJsonValue::Undefined) << QString() << false;
        QTest::newRow("content text") << frame("好的") << QString() << false;
        QTest::newRow("content list") << frame(QJsonArray{1}) << QString() << false;
        QTest::newRow("no text") << frame(QJsonObject{{"card", QJsonObject{{"x", 1}}}}) << QString()
                                 << false;
        QTest::newRow("text an object")
            << frame(QJsonObject{{"text", QJsonObject{{"x", 1}}}}) << QString() << false;
        // The one row where a text that is no JSON string still shows: the number 12 becomes "12",
        // while the object in the row above is dropped.
        QTest::newRow("text a number") << frame(QJsonObject{{"text", 12}}) << "12" << false;
        QTest::newRow("text of control characters")
            << frame(QJsonObject{{"text", kControl}}) << kControl << false;
        // 5000 characters of three UTF-8 bytes each make about 15,000 bytes, which the channel
        // still accepts; the screen then cuts the text. The row tests the cut as long as
        // kMaxMessageChars is below 5000.
        QTest::newRow("long text")
            << frame(QJsonObject{{"text", QString(5000, QChar(u'长'))}})
            << QString(SupportChatViewController::kMaxMessageChars, QChar(u'长')) << false;
        // 100,000 characters of three bytes make about 300,000 bytes, which is over the limit, so
        // the channel closes and no text is shown.
        QTest::newRow("over the size limit")
            << frame(QJsonObject{{"text", QString(100000, QChar(u'长'))}}) << QString() << true;
    }
    void malformedFrames() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(bool, closes);
        SupportChat::shared().loginWithUserId("u50", "顾问", "0");
        auto* chat = new SupportChatViewController({});
        qobject_cast<platform::NavigationController*>(m_window->rootViewController())
            ->pushViewController(chat, false);
        // The relay must list the connection before anything is sent, or the send below would have
        // nobody to go to.
        QTRY_COMPARE(m_relay.supportChatUsers(), QStringList{"u50"});

        bool first = true;
        // std::exchange returns true once and false from then on: the first message is replaced by
        // the row's text, and later ones go out unchanged. The words "第一条" therefore never reach
        // the screen.
        m_relay.setMessageFilter([&](sandbox::KitRelay::Channel, const QJsonObject& original) {
            return std::exchange(first, false) ? text : json(original);
        });
        QCOMPARE(m_relay.sendSupportChatMessage("u50", {{"text", "第一条"}}), 1);
        if (closes) {
            QTRY_VERIFY(!SupportChatChannel::shared()->isConnected());
            // The person's next message opens the channel again and goes through.
            QSignalSpy incoming(&m_relay, &sandbox::KitRelay::supportChatMessageReceived);
            // The spy above exists before the click, so the message cannot arrive unnoticed.
            // Waiting for it also means the channel is open again before the marker is sent.
            chat->inputField->setText("还在吗");
            QTest::mouseClick(chat->sendButton, Qt::LeftButton);
            QTRY_COMPARE(incoming.size(), 1);
        }
        // That nothing was shown cannot be waited for, so a good message follows the malformed
        // one. Once "marker" is on the screen, the earlier frame has been handled and the texts
        // can be counted.
        QCOMPARE(m_relay.sendSupportChatMessage("u50", {{"text", "marker"}}), 1);
        QTRY_VERIFY(!agentTexts(chat).isEmpty() && agentTexts(chat).last() == "marker");
        const QStringList texts = agentTexts(chat);
        // A null shown expects the marker alone, so 1; otherwise the row's text comes first and
        // the marker second, so 2.
        QCOMPARE(texts.size(), shown.isNull() ? 1 : 2);
        if (!shown.isNull()) {
            QCOMPARE(texts.first(), shown);
        }
    }
};

BROKER_TEST_MAIN(TestSupportMalformed)
#include "tst_supportmalformed.moc"
