// The support-chat kit's chat screen: a person types, sends, and reads the agent's answers,
// over the kits' relay with the sandbox's agent.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "kits/KitCloud.h"
#include "kits/Reconnect.h"
#include "kits/im/views/RCKitStyle.h"
#include "kits/supportchat/SupportChat.h"
#include "kits/supportchat/SupportChatChannel.h"
#include "kits/supportchat/SupportChatViewController.h"
#include "platform/Animation.h"
#include "platform/Clock.h"
#include "platform/Color.h"
#include "platform/FieldHint.h"
#include "platform/KeyboardAccessoryBar.h"
#include "platform/NavigationController.h"
#include "platform/PlainLabel.h"
#include "platform/TextField.h"
#include "platform/Window.h"
#include "sandbox/lib/KitRelay.h"
#include "sandbox/lib/SupportAgent.h"
#include "support/ScreenFixture.h"
#include "support/TestEnvironment.h"

using kits::supportchat::GoodsCard;
using kits::supportchat::SupportChat;
using kits::supportchat::SupportChatChannel;
using kits::supportchat::SupportChatOptions;
using kits::supportchat::SupportChatViewController;

namespace {
SupportChatOptions withGroup(const QString& groupId) {
    SupportChatOptions options;
    options.groupId = groupId;
    return options;
}
}  // namespace

class SupportChatTest : public QObject {
    Q_OBJECT

private:
    sandbox::KitRelay m_relay;
    platform::Window* m_window = nullptr;
    platform::NavigationController* m_nav = nullptr;

    SupportChatViewController* open(SupportChatOptions options) {
        auto* chat = new SupportChatViewController(std::move(options));
        m_nav->pushViewController(chat, false);
        return chat;
    }
    void type(SupportChatViewController* chat, const QString& text) {
        chat->inputField->setFocus();
        chat->inputField->clear();
        // Chinese arrives from the input method as a committed string.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(chat->inputField, &commit);
    }
    // What the event loop has left to do (layouts, scrolling) is done, as a person sees it.
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
    }
    QStringList shownTexts(SupportChatViewController* chat, const QString& name) {
        QStringList texts;
        for (auto* label : chat->messageList->widget()->findChildren<platform::PlainLabel*>(name)) {
            texts.append(label->text());
        }
        return texts;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_relay.start());
        kits::KitCloud::setRelayBase(m_relay.baseUrl());
    }
    void init() {
        platform::Animation::setInstant(true);
        SupportChat::shared().reset();
        m_window = new platform::Window;
        m_nav = new platform::NavigationController(new platform::ViewController);
        m_window->setRootViewController(m_nav);
        m_window->makeKeyAndVisible();
    }
    void cleanup() {
        delete m_window;
        SupportChat::shared().reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void chatWithTheAgent() {
        sandbox::SupportAgent agent(&m_relay);
        SupportChat::shared().loginWithUserId("u42", "顾问", "0");
        QSignalSpy incoming(&m_relay, &sandbox::KitRelay::supportChatMessageReceived);
        SupportChatViewController* chat = open(withGroup(QStringLiteral("kf_1001_team")));
        QCOMPARE(chat->objectName(), QStringLiteral("SupportChatViewController"));
        QCOMPARE(chat->title(), QStringLiteral("在线客服"));

        type(chat, "怎么提现？");
        QTest::mouseClick(chat->sendButton, Qt::LeftButton);
        QVERIFY(chat->inputField->text().isEmpty());
        QTRY_COMPARE(incoming.size(), 1);
        QCOMPARE(incoming.first().at(0).toString(), QStringLiteral("u42"));
        const QJsonObject sent = incoming.first().at(1).toJsonObject();
        QCOMPARE(sent.value("text").toString(), QStringLiteral("怎么提现？"));
        QCOMPARE(sent.value("groupId").toString(), QStringLiteral("kf_1001_team"));

        QTRY_COMPARE(shownTexts(chat, "agentMessage").size(), 1);
        QCOMPARE(shownTexts(chat, "userMessage"), QStringList{"怎么提现？"});
        QVERIFY(shownTexts(chat, "agentMessage").first().contains("怎么提现？"));
        QCOMPARE(chat->messages().size(), 2);
        QVERIFY(chat->messages().at(1).fromAgent);

        // Return sends too; blanks alone send nothing.
        type(chat, "   ");
        QTest::mouseClick(chat->sendButton, Qt::LeftButton);
        type(chat, "转人工");
        QTest::keyClick(chat->inputField, Qt::Key_Return);
        QTRY_COMPARE(shownTexts(chat, "agentMessage").size(), 2);
        QCOMPARE(incoming.size(), 2);
        QVERIFY(shownTexts(chat, "agentMessage").last().contains("人工客服"));
    }

    // A click on "发送" while typing leaves the focus in the field, as Return does: the next
    // question is typed straight away.
    void typingGoesOnAfterAClickOnSend() {
        sandbox::SupportAgent agent(&m_relay);
        SupportChat::shared().loginWithUserId("u42", "顾问", "0");
        QSignalSpy incoming(&m_relay, &sandbox::KitRelay::supportChatMessageReceived);
        SupportChatViewController* chat = open(withGroup(QStringLiteral("kf_1001_team")));
        testsupport::ScreenFixture person;  // at the key window
        person.click(chat->inputField);
        person.typeKeys(QStringLiteral("abc"));
        person.click(chat->sendButton);
        QTRY_COMPARE(incoming.size(), 1);
        QCOMPARE(incoming.first().at(1).toJsonObject().value("text").toString(),
                 QStringLiteral("abc"));
        QCOMPARE(person.focused(), chat->inputField);
        person.typeKeys(QStringLiteral("xyz"));
        QCOMPARE(chat->inputField->text(), QStringLiteral("xyz"));
    }

    // Once the chat is taller than its list, each new message, one's own and the agent's answer,
    // ends in sight at the bottom of the list, as a chat goes.
    void theNewestMessageEndsInSight() {
        sandbox::SupportAgent agent(&m_relay);
        SupportChat::shared().loginWithUserId("u47", "顾问", "0");
        SupportChatViewController* chat = open(withGroup(QStringLiteral("kf_1001_team")));
        testsupport::ScreenFixture person;  // at the key window
        QWidget* viewport = chat->messageList->viewport();
        const auto bottomInSight = [viewport](QWidget* bubble) {
            const int bottom = bubble->mapTo(viewport, QPoint(0, bubble->height())).y();
            return bottom > 0 && bottom <= viewport->height();
        };
        const auto newest = [chat](const QString& name) {
            return chat->messageList->widget()->findChildren<platform::PlainLabel*>(name).last();
        };
        QString question;
        for (int i = 0; question.size() < SupportChatViewController::kMaxMessageChars; ++i) {
            question.append(QStringLiteral("请问这笔贷款的利率和期限怎么算%1。").arg(i % 10));
        }
        question.truncate(SupportChatViewController::kMaxMessageChars);
        person.click(chat->inputField);
        person.typeKeys(question);
        person.press(Qt::Key_Return);
        QTRY_COMPARE(shownTexts(chat, "agentMessage").size(), 1);
        settle();
        QVERIFY(chat->messageList->widget()->height() > viewport->height());
        QVERIFY(bottomInSight(newest("agentMessage")));
        QVERIFY(!chat->messageList->verticalScrollBar()->isVisible());  // no desktop bar

        person.typeKeys(QStringLiteral("hello"));
        person.press(Qt::Key_Return);
        QCOMPARE(shownTexts(chat, "userMessage").last(), QStringLiteral("hello"));
        settle();
        QVERIFY(bottomInSight(newest("userMessage")));
        QTRY_COMPARE(shownTexts(chat, "agentMessage").size(), 2);
        settle();
        QVERIFY(bottomInSight(newest("agentMessage")));
    }

    // A paste longer than a message may be keeps what fits and says so at the field; typing
    // on in a full field is refused with the same hint.
    void aLongPasteKeepsWhatFitsAndSaysSo() {
        SupportChatViewController* chat = open(withGroup(QStringLiteral("kf_1001_team")));
        testsupport::ScreenFixture person;  // at the key window
        const int limit = SupportChatViewController::kMaxMessageChars;
        const QString hint = QStringLiteral("最多输入%1个字").arg(limit);
        QString pasted;
        while (pasted.size() < 1600) {
            pasted.append(QStringLiteral("我想咨询一下贷款的办理流程。"));
        }
        person.click(chat->inputField);
        person.typeKeys(QStringLiteral("hi"));
        QApplication::clipboard()->setText(pasted);
        person.press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(chat->inputField->text(), QStringLiteral("hi") + pasted.left(limit - 2));
        QCOMPARE(chat->inputField->shownHint(), hint);
        QVERIFY(person.visible<platform::FieldHint>());
        person.press(Qt::Key_Backspace);
        QVERIFY(chat->inputField->shownHint().isEmpty());
        person.typeKeys(QStringLiteral("ab"));
        QCOMPARE(chat->inputField->text().size(), limit);
        QCOMPARE(chat->inputField->shownHint(), hint);
    }

    // The input bar is the chat kit's: a grey band, the field in a white rounded box without a
    // frame of its own, "发送" a title in the tint without a button face.
    void inputBarIsTheChatKits() {
        SupportChatViewController* chat = open(withGroup(QStringLiteral("kf_1001_team")));
        QWidget* bar = chat->sendButton->parentWidget();
        QVERIFY(dynamic_cast<kits::im::RCInputBar*>(bar));
        m_window->show();
        const QImage image = bar->grab().toImage();
        const QColor grey = platform::colorFromHex(kits::im::style::kInputBar);
        const QRect send = chat->sendButton->geometry();
        for (const QPoint p :
             {send.topLeft(), send.bottomRight(), QPoint(send.left(), send.center().y())}) {
            QCOMPARE(image.pixelColor(p), grey);
        }
        bool tinted = false;
        for (int x = send.left(); x <= send.right() && !tinted; ++x) {
            for (int y = send.top(); y <= send.bottom() && !tinted; ++y) {
                const QColor c = image.pixelColor(x, y);
                tinted = c.blue() > c.green() + 80 && c.red() > c.green() + 40;
            }
        }
        QVERIFY(tinted);
        const QRect field = chat->inputField->geometry();
        // The field's edges are the box's white, not a desktop frame.
        for (const QPoint p :
             {QPoint(field.left(), field.center().y()), QPoint(field.center().x(), field.top()),
              QPoint(field.left() - 3, field.center().y())}) {
            QCOMPARE(image.pixelColor(p), QColor(Qt::white));
        }
    }

    // A goods card shows above the chat and is sent first; the agent answers about it.
    void goodsCardGoesFirst() {
        sandbox::SupportAgent agent(&m_relay);
        SupportChat::shared().loginWithUserId("u43", "顾问", "0");
        QSignalSpy incoming(&m_relay, &sandbox::KitRelay::supportChatMessageReceived);
        GoodsCard card{"3",        "2",
                       "P2001",    "https://www.loanbroker.example/p/2001",
                       "",         "房产抵押贷 抵押贷款",
                       "返佣 1.2%"};
        SupportChatOptions options = withGroup(QStringLiteral("kf_2001_team"));
        options.goods = card;
        SupportChatViewController* chat = open(options);
        QVERIFY(chat->goodsCardView);
        QCOMPARE(chat->goodsCardView->findChild<platform::PlainLabel*>("goodsTitle")->text(),
                 card.title);
        QTRY_COMPARE(incoming.size(), 1);
        const QJsonObject sent = incoming.first().at(1).toJsonObject();
        QCOMPARE(sent.value("goods").toObject().value("id").toString(), QStringLiteral("P2001"));
        QCOMPARE(sent.value("groupId").toString(), QStringLiteral("kf_2001_team"));
        QTRY_COMPARE(shownTexts(chat, "agentMessage").size(), 1);
        QVERIFY(shownTexts(chat, "agentMessage").first().contains("房产抵押贷"));
    }

    // Message text is shown as text: markup from the agent or the user stays literal.
    void messagesArePlainText() {
        SupportChat::shared().loginWithUserId("u44", "顾问", "0");
        SupportChatViewController* chat = open(SupportChatOptions());
        QSignalSpy connected(SupportChatChannel::shared(), &SupportChatChannel::connected);
        QTRY_VERIFY(SupportChatChannel::shared()->isConnected());
        QTRY_COMPARE(m_relay.supportChatUsers(), QStringList{"u44"});
        QCOMPARE(m_relay.sendSupportChatMessage("u44", {{"text", "<b>粗体</b><img src=x>"}}), 1);
        QTRY_COMPARE(shownTexts(chat, "agentMessage").size(), 1);
        auto* label = chat->messageList->widget()->findChild<platform::PlainLabel*>("agentMessage");
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), QStringLiteral("<b>粗体</b><img src=x>"));
        // Frames without text, or with text of another type, show nothing.
        m_relay.sendSupportChatMessage("u44", {{"text", QJsonArray{1}}});
        m_relay.sendSupportChatMessage("u44", {{"picture", "x"}});
        m_relay.sendSupportChatMessage("u44", {{"text", "好的"}});
        QTRY_COMPARE(shownTexts(chat, "agentMessage").size(), 2);
        QCOMPARE(shownTexts(chat, "agentMessage").last(), QStringLiteral("好的"));
    }

    // Without a signed-in kit user the chat runs as a guest of this run.
    void guestChat() {
        sandbox::SupportAgent agent(&m_relay);
        QSignalSpy incoming(&m_relay, &sandbox::KitRelay::supportChatMessageReceived);
        SupportChatViewController* chat = open(withGroup(QStringLiteral("kf_1001_team")));
        type(chat, "你好");
        QTest::mouseClick(chat->sendButton, Qt::LeftButton);
        QTRY_COMPARE(incoming.size(), 1);
        QVERIFY(incoming.first().at(0).toString().startsWith("guest_"));
        QTRY_COMPARE(shownTexts(chat, "agentMessage").size(), 1);
    }

    // A dropped channel comes back by itself after the first delay and the chat goes on; an
    // agent message over the frame limit is refused by the relay, not sent to close the channel.
    void droppedChannelComesBack() {
        SupportChat::shared().loginWithUserId("u46", "顾问", "0");
        SupportChatViewController* chat = open(SupportChatOptions());
        SupportChatChannel* channel = SupportChatChannel::shared();
        QTRY_COMPARE(m_relay.supportChatUsers(), QStringList{"u46"});
        QCOMPARE(m_relay.sendSupportChatMessage("u46", {{"text", QString(1000000, QChar(u'长'))}}),
                 0);
        QCOMPARE(m_relay.sendSupportChatMessage("u46", {{"text", "第一条"}}), 1);
        QTRY_COMPARE(shownTexts(chat, "agentMessage"), QStringList{"第一条"});
        QVERIFY(channel->isConnected());

        QSignalSpy disconnected(channel, &SupportChatChannel::disconnected);
        QCOMPARE(m_relay.dropConnections(sandbox::KitRelay::Channel::SupportChat, "u46"), 1);
        QTRY_COMPARE(disconnected.size(), 1);
        QVERIFY(!channel->isConnected());
        platform::Clock::advance(kits::relay::Reconnect::kFirstDelayMs - 1);
        QVERIFY(m_relay.supportChatUsers().isEmpty());
        platform::Clock::advance(1);
        QTRY_COMPARE(m_relay.supportChatUsers(), QStringList{"u46"});
        QCOMPARE(m_relay.sendSupportChatMessage("u46", {{"text", "回来了"}}), 1);
        QTRY_COMPARE(shownTexts(chat, "agentMessage"), (QStringList{"第一条", "回来了"}));

        // Signed out, a drop is not followed by a try.
        SupportChat::shared().logout();
        QTRY_VERIFY(m_relay.supportChatUsers().isEmpty());
        platform::Clock::advance(kits::relay::Reconnect::kMaxDelayMs);
        QCoreApplication::processEvents();
        QVERIFY(!channel->isConnected());
        QVERIFY(m_relay.supportChatUsers().isEmpty());
    }

    // Signing out of the kit closes its channel.
    void signOutCloses() {
        SupportChat::shared().loginWithUserId("u45", "顾问", "0");
        QTRY_COMPARE(m_relay.supportChatUsers(), QStringList{"u45"});
        SupportChat::shared().logout();
        QVERIFY(!SupportChatChannel::shared()->isConnected());
        QTRY_VERIFY(m_relay.supportChatUsers().isEmpty());
        QVERIFY(!SupportChatChannel::shared()->send({{"text", "x"}}));
    }
};

BROKER_TEST_MAIN(SupportChatTest)
#include "tst_supportchat.moc"
