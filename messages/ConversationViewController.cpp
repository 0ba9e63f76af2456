/*
 * Runs a chat screen whose top bar lets two people exchange phone numbers. A tap in exchangePhone
 * sends a request, didSendMessage turns the button to waiting once that is sent, and
 * onRCIMReceiveMessage makes it ready again when the peer answers or asks in turn. Request cards
 * from the peer are answered through agreePhoneBack and rejectPhoneBack. These paths share
 * phoneNum, the peer's number as last learnt, and isAgree_recevie, which lets a tap show a card
 * without asking; the number is also kept per peer in the database. The cell, height and portrait
 * methods choose by message type and must stay in step.
 */
#include "messages/ConversationViewController.h"

#include <QEvent>
#include <QJsonArray>
#include <QJsonObject>

#include "core/Global.h"
#include "core/JsonText.h"
#include "core/RCDataBaseManager.h"
#include "core/Session.h"
#include "kits/im/RCIM.h"
#include "kits/im/RCImageMessage.h"
#include "kits/im/RCTextMessage.h"
#include "kits/im/RCVoiceMessage.h"
#include "messages/GetPhontCell.h"
#include "messages/MyDefinedPhoneMessage.h"
#include "messages/MyDefinedPhoneMessageAgree.h"
#include "messages/MyDefinedPhoneMessageReject.h"
#include "messages/NotificationMessageCell.h"
#include "messages/PhoneNumberActions.h"
#include "messages/phonMessageCell.h"
#include "messages/unphoneMessageCell.h"
#include "platform/TableView.h"
#include "ui/Theme.h"

namespace messages {

namespace {
const QString kRequestText = QStringLiteral("我想要和您交换联系方式，您是否同意");
const QString kAgreeText = QStringLiteral("同意了交换联系方式的申请");
const QString kRejectText = QStringLiteral("拒绝了交换联系方式的申请");
const QString kReadyTitle = QStringLiteral("交换手机号");
const QString kWaitingTitle = QStringLiteral("请求中...");
// Upper limit of the stored messages requestPending looks through; a request further back counts
// as not pending.
constexpr int kHistoryScan = 200;

// The second click of a double click on the exchange button is no second tap: the partner's
// answer (the demo's partners answer at once) may have made the button ready again between
// the two clicks, and with the number known by then a second tap would add a second card for
// the one agreement.
class SingleClicks : public QObject {
public:
    explicit SingleClicks(QWidget* button) : QObject(button) { button->installEventFilter(this); }

protected:
    // Qt delivers the second press of a double click as MouseButtonDblClick, which a widget by
    // default handles like a plain press. Returning true drops it, so the release that follows
    // finds the button not pressed and emits no clicked.
    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == QEvent::MouseButtonDblClick;
    }
};

bool isExchange(const QString& objectName) {
    return objectName == MyDefinedPhoneMessage::getObjectName() ||
           objectName == MyDefinedPhoneMessageAgree::getObjectName() ||
           objectName == MyDefinedPhoneMessageReject::getObjectName();
}

// Also catches custom types this screen has no cell for, so callers test the three exchange types
// first.
bool isCustom(const QString& objectName) {
    return objectName.startsWith(QLatin1String("RBK:"));
}
}  // namespace

ConversationViewController::ConversationViewController(int type, const QString& target,
                                                       QWidget* parent)
    : kits::im::RCConversationViewController(parent) {
    setObjectName(QStringLiteral("ConversationViewController"));
    conversationType = type;
    targetId = target;
    m_actions = new PhoneNumberActions(this);
    // Registered before the kit's view loads its first messages.
    registerClass(phonMessageCell::kIdentifier,
                  [](const QString& id) { return new phonMessageCell(id); });
    registerClass(unphoneMessageCell::kIdentifier,
                  [](const QString& id) { return new unphoneMessageCell(id); });
    registerClass(NotificationMessageCell::kIdentifier,
                  [](const QString& id) { return new NotificationMessageCell(id); });
    registerClass(GetPhontCell::kIdentifier,
                  [](const QString& id) { return new GetPhontCell(id); });
}

ConversationViewController::~ConversationViewController() = default;

// Turns a number field from a message into a usable number or an empty string. A missing field and
// one that fails the check give the same result, so callers need only test for empty.
QString ConversationViewController::acceptedNumber(const std::optional<QString>& field) {
    if (!field || !core::Global::isValidateEmailAndTel(*field)) {
        return {};
    }
    return *field;
}

// Read from the session at each call, so a number changed while the screen is open goes out with
// the next card.
QString ConversationViewController::ownPhone() const {
    return core::jsonText(core::Session::shared().userInfo.value(QStringLiteral("phone")));
}

void ConversationViewController::viewDidLoad() {
    // Made before the kit's views: drawn above the messages, it comes first when Tab goes down
    // the screen.
    askPhone = new QPushButton(kReadyTitle, this);
    askPhone->setObjectName(QStringLiteral("askPhone"));
    askPhone->setFlat(true);
    askPhone->setFont(ui::theme::installedFont(14));
    connect(askPhone, &QPushButton::clicked, this, &ConversationViewController::exchangePhone);
    new SingleClicks(askPhone);
    kits::im::RCConversationViewController::viewDidLoad();
    kits::im::RCIM::shared()->setChatReceiveMessageDelegate(this);
    removeItemFromPluginBoard(kits::im::PLUGIN_BOARD_ITEM_LOCATION_TAG);
    removeItemFromPluginBoard(kits::im::PLUGIN_BOARD_ITEM_VOIP_TAG);
    userid = core::Session::shared().userId();
    requestPeerRecord();

    // The button was made before the kit's views and so lies beneath them; raising it changes the
    // drawing order but not the Tab order.
    askPhone->raise();
    setReady();

    phoneNum = QStringLiteral("");
    isAgree_recevie = false;
    // An empty stored value means no number: rejectPhoneBack writes an empty string to take back
    // an earlier one.
    const QString stored = core::RCDataBaseManager::shareInstance().getPhoneNum(targetId);
    if (!stored.isEmpty()) {
        phoneNum = stored;
        isAgree_recevie = true;
    }

    m_line = new QWidget(this);
    m_line->setAttribute(Qt::WA_StyledBackground);
    m_line->setStyleSheet(QStringLiteral("background:%1;").arg(ui::theme::css(ui::theme::kBorder)));

    enableUnreadMessageIcon = true;
    enableContinuousReadUnreadVoice = true;

    // The last request the peer sent names their number.
    for (const kits::im::RCMessage& message : std::as_const(conversationDataRepository)) {
        // The loop runs front to back and each match overwrites the one before, so the last loaded
        // request wins. isAgree_recevie is left alone here, because a request names a number but
        // is not yet an agreement.
        if (message.objectName == MyDefinedPhoneMessage::getObjectName() &&
            message.messageDirection == kits::im::MessageDirection_Receive &&
            message.senderUserId == targetId) {
            if (const auto request = message.contentAs<MyDefinedPhoneMessage>()) {
                phoneNum = acceptedNumber(request->extra);
            }
        }
    }
    // In a chat with oneself the own number is known without asking. The test for an empty userid
    // keeps a missing login from matching an empty target.
    if (!userid.isEmpty() && targetId == userid) {
        phoneNum = ownPhone();
        isAgree_recevie = true;
    }
    // Places the button and the new line at once instead of at the next resize; this override only
    // passes the event on to the kit.
    resizeEvent(nullptr);
    // The kit has already loaded its rows, while agreement cards are drawn from phoneNum, which
    // was settled only above; hence a second draw.
    conversationMessageCollectionView->reloadData();
    scrollToBottomAnimated(false);
}

// The list gets what the exchange bar and the input bar leave over. A window lower than both
// together gives height 0 rather than a negative one.
QRect ConversationViewController::messageListFrame() const {
    return QRect(0, kExchangeBarHeight, width(),
                 qMax(0, height() - kExchangeBarHeight - kInputBarHeight));
}

void ConversationViewController::resizeEvent(QResizeEvent* event) {
    kits::im::RCConversationViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has made the button and the line, so both are tested.
    if (askPhone) {
        askPhone->setGeometry(0, 0, width(), kExchangeBarHeight);
    }
    if (m_line) {
        m_line->setGeometry(0, 0, width(), 1);
        // The button covers the same top row of pixels, so the line must be above it to be seen.
        m_line->raise();
    }
}

// Refreshes the peer's name and picture in the local database. Only the first entry of the list is
// used; an empty list, an entry without an id or a failed request leaves the stored record as it
// was. The reply block touches no member of this screen.
void ConversationViewController::requestPeerRecord() {
    core::Global::getData(
        QStringLiteral("/userbase/getuserbaseinfo"), {{QStringLiteral("userids"), targetId}}, this,
        [](const QJsonValue& data) {
            const QJsonArray list = data.toObject().value(QStringLiteral("list")).toArray();
            if (list.isEmpty()) {
                return;
            }
            const QJsonObject user = list.at(0).toObject();
            const QString id = core::jsonText(user.value(QStringLiteral("userid")));
            if (id.isEmpty()) {
                return;
            }
            core::RCDataBaseManager::shareInstance().insertUserToDB(
                kits::im::RCUserInfo(id, core::jsonText(user.value(QStringLiteral("nickname"))),
                                     core::jsonText(user.value(QStringLiteral("avatar")))));
        },
        [](const QString&) {});
}

// Clears both stages of an open request, sending and waiting, so that exchangePhone accepts a tap
// again. It serves the first load, a failed send, and an answer or a request from the peer.
void ConversationViewController::setReady() {
    m_sendingRequest = false;
    m_waiting = false;
    showAskPhone(kReadyTitle, ui::theme::kAccent, true);
}

// Entered only when a request is reported as sent. The button stays disabled until setReady runs.
void ConversationViewController::setWaiting() {
    m_waiting = true;
    showAskPhone(kWaitingTitle, ui::theme::kPlaceholderGrey, false);
}

void ConversationViewController::showAskPhone(const QString& title, quint32 colour, bool enabled) {
    askPhone->setText(title);
    askPhone->setStyleSheet(
        QStringLiteral("color:%1;background:transparent;border:none;").arg(ui::theme::css(colour)));
    askPhone->setEnabled(enabled);
}

void ConversationViewController::exchangePhone() {
    // Covers both stages of an open request: m_sendingRequest from the tap to the send report, the
    // waiting state from there to the answer.
    if (m_sendingRequest || isWaiting()) {
        return;
    }
    if (isAgree_recevie) {
        // Known number: a card for this side only; nothing reaches the peer.
        auto agreement = std::make_shared<MyDefinedPhoneMessageAgree>();
        agreement->content = kAgreeText;
        agreement->extra = ownPhone();
        appendAndDisplayMessage(kits::im::RCIM::shared()->insertMessage(
            conversationType, targetId, userid, kits::im::MessageDirection_Send,
            kits::im::SentStatus_SENT, agreement));
    } else {
        auto request = std::make_shared<MyDefinedPhoneMessage>();
        request->content = kRequestText;
        const QString phone = ownPhone();
        if (!phone.isEmpty()) {
            request->extra = phone;
        }
        // No second request before this one's send report.
        m_sendingRequest = true;
        askPhone->setEnabled(false);
        // The flag must be set before this call: if the send report came back within it, setting
        // the flag afterwards would lock the button for good.
        sendMessage(request, kRequestText);
    }
    scrollToBottomAnimated(true);
}

// Climbs from the button to the card that holds it, since the button itself knows no message. If
// no card is found, nothing changes.
void ConversationViewController::answerCard(QPushButton* button) {
    // The card's message takes status 1, so it stays answered after reopening.
    for (QWidget* w = button; w; w = w->parentWidget()) {
        if (auto* card = qobject_cast<phonMessageCell*>(w)) {
            const qint64 id = card->model().messageId;
            kits::im::RCIM::shared()->setMessageReceivedStatus(id, kits::im::ReceivedStatus_READ);
            // The loaded copy is updated too, because cellForItemAtIndexPath reads the status from
            // it; otherwise a redraw would show the card as open again. The number comes from the
            // answered card itself, so agreeing to an older request uses that request's number. An
            // unusable number leaves phoneNum unchanged.
            for (kits::im::RCMessage& message : conversationDataRepository) {
                if (message.messageId == id) {
                    message.receivedStatus = kits::im::ReceivedStatus_READ;
                    if (const auto request = message.contentAs<MyDefinedPhoneMessage>()) {
                        const QString number = acceptedNumber(request->extra);
                        if (!number.isEmpty()) {
                            phoneNum = number;
                        }
                    }
                }
            }
            return;
        }
    }
}

// The order matters: answerCard puts the card's number into phoneNum, which is then stored.
// isAgree_recevie is not set here but in didSendMessage, once the agreement is reported as sent.
void ConversationViewController::agreePhoneBack(QPushButton* agree, QPushButton* reject) {
    phonMessageCell::setAnswered(agree, reject);
    answerCard(agree);
    if (!phoneNum.isEmpty()) {
        core::RCDataBaseManager::shareInstance().insertPhoneNum(targetId, phoneNum);
    }
    auto agreement = std::make_shared<MyDefinedPhoneMessageAgree>();
    agreement->content = kAgreeText;
    const QString phone = ownPhone();
    if (!phone.isEmpty()) {
        agreement->extra = phone;
    }
    sendMessage(agreement, kAgreeText);
}

void ConversationViewController::rejectPhoneBack(QPushButton* agree, QPushButton* reject) {
    phonMessageCell::setAnswered(agree, reject);
    answerCard(agree);
    auto refusal = std::make_shared<MyDefinedPhoneMessageReject>();
    refusal->content = kRejectText;
    refusal->extra = QStringLiteral("");
    sendMessage(refusal, kRejectText);
    // Must come after answerCard, which may just have set phoneNum from the rejected card. With
    // the flag cleared and an empty string stored, the next tap on the exchange button sends a
    // request, also after reopening.
    phoneNum = QStringLiteral("");
    isAgree_recevie = false;
    core::RCDataBaseManager::shareInstance().insertPhoneNum(targetId, QStringLiteral(""));
}

void ConversationViewController::PhoneBack() {
    m_actions->PhoneBack();
}

// Tells whether the latest exchange message, apart from the given one, is a request this side has
// sent. The walk starts at the end of the list and the first exchange message met decides. With a
// sent request, a text and agreement 9, and 9 excluded, it skips 9 and the text and returns true
// at the request. A request that failed or is still being sent gives false.
bool ConversationViewController::requestPending(qint64 exceptMessageId) const {
    const QList<kits::im::RCMessage> history =
        kits::im::RCIM::shared()->getLatestMessages(conversationType, targetId, kHistoryScan);
    for (qsizetype i = history.size() - 1; i >= 0; --i) {
        const kits::im::RCMessage& message = history.at(i);
        if (message.messageId == exceptMessageId || !isExchange(message.objectName)) {
            continue;
        }
        return message.objectName == MyDefinedPhoneMessage::getObjectName() &&
               message.messageDirection == kits::im::MessageDirection_Send &&
               message.sentStatus == kits::im::SentStatus_SENT;
    }
    return false;
}

void ConversationViewController::onRCIMReceiveMessage(const kits::im::RCMessage& message,
                                                      int left) {
    Q_UNUSED(left);
    // Only the conversation's own peer may move the exchange.
    if (message.conversationType != conversationType || message.targetId != targetId ||
        message.senderUserId != targetId || !askPhone) {
        return;
    }
    if (message.contentAs<MyDefinedPhoneMessageReject>()) {
        setReady();
    } else if (const auto agreement = message.contentAs<MyDefinedPhoneMessageAgree>()) {
        // An agreement counts only as the answer to an open request; otherwise button, number and
        // database stay as they are. Its own id is excluded because it may already be in the
        // history, where it would hide the request before it.
        if (!requestPending(message.messageId)) {
            return;
        }
        setReady();
        phoneNum = acceptedNumber(agreement->extra);
        // An agreement without a usable number makes the button ready but leaves the number
        // unknown, so the next tap asks again.
        isAgree_recevie = !phoneNum.isEmpty();
        if (isAgree_recevie) {
            core::RCDataBaseManager::shareInstance().insertPhoneNum(targetId, phoneNum);
        }
    } else if (const auto request = message.contentAs<MyDefinedPhoneMessage>()) {
        setReady();
        // The number is only remembered here. It is stored once the user agrees, in
        // agreePhoneBack.
        phoneNum = acceptedNumber(request->extra);
    } else {
        return;
    }
    redraw();
}

void ConversationViewController::redraw() {
    if (conversationMessageCollectionView) {
        conversationMessageCollectionView->reloadData();
        scrollToBottomAnimated(false);
    }
}

// Receives the report for each kind of message this screen sends; status 0 means sent. After a
// success the peer is sent a notice worded by message type, and the exchange moves on for requests
// and agreements.
void ConversationViewController::didSendMessage(int status,
                                                const kits::im::RCMessageContentPtr& content) {
    const bool request = std::dynamic_pointer_cast<MyDefinedPhoneMessage>(content) != nullptr;
    if (request) {
        // Cleared whatever the status, since the send is over either way; a failed request then
        // makes the button ready, a sent one sets it waiting.
        m_sendingRequest = false;
    }
    if (status != 0) {
        if (request && askPhone) {
            setReady();
        }
        return;
    }
    if (std::dynamic_pointer_cast<kits::im::RCTextMessage>(content)) {
        sendNotice(QStringLiteral("%1发来一条消息"));
    } else if (std::dynamic_pointer_cast<kits::im::RCImageMessage>(content)) {
        sendNotice(QStringLiteral("%1发来一张图片"));
    } else if (std::dynamic_pointer_cast<kits::im::RCVoiceMessage>(content)) {
        sendNotice(QStringLiteral("%1发来一条语音"));
    } else if (request) {
        setWaiting();
        sendNotice(QStringLiteral("%1发来一条申请"));
    } else if (std::dynamic_pointer_cast<MyDefinedPhoneMessageAgree>(content)) {
        // With the agreement delivered, the peer's number is settled on this side: later taps on
        // the exchange button add a local card instead of a request.
        if (!phoneNum.isEmpty()) {
            core::RCDataBaseManager::shareInstance().insertPhoneNum(targetId, phoneNum);
            isAgree_recevie = true;
        }
        redraw();
        sendNotice(QStringLiteral("%1发来一条消息"));
    } else if (std::dynamic_pointer_cast<MyDefinedPhoneMessageReject>(content)) {
        sendNotice(QStringLiteral("%1发来一条消息"));
    }
}

// The format holds one %1 for the own nickname. The request names the peer as userid and this user
// as txt. Both blocks are empty because the chat message has already gone out and does not depend
// on the notice.
void ConversationViewController::sendNotice(const QString& format) {
    const QString nickname =
        core::jsonText(core::Session::shared().userInfo.value(QStringLiteral("nickname")));
    core::Global::getData(
        QStringLiteral("/partner/push"),
        {{QStringLiteral("userid"), targetId},
         {QStringLiteral("content"), format.arg(nickname)},
         {QStringLiteral("title"), QStringLiteral("")},
         {QStringLiteral("txt"), userid},
         {QStringLiteral("name"), nickname}},
        this, [](const QJsonValue&) {}, [](const QString&) {});
}

// The static casts rely on the constructor having registered each identifier with exactly that
// cell class. Change the two together.
kits::im::RCMessageCell* ConversationViewController::cellForItemAtIndexPath(int row) {
    const kits::im::RCMessage& message = conversationDataRepository.at(row);
    const bool received = message.messageDirection == kits::im::MessageDirection_Receive;
    if (message.objectName == MyDefinedPhoneMessage::getObjectName()) {
        if (received) {
            auto* cell = static_cast<phonMessageCell*>(
                dequeueReusableMessageCell(phonMessageCell::kIdentifier));
            cell->setDelegateuser(this);
            // The status set by answerCard comes back here as 1, so an answered card stays
            // answered when its row is built again.
            cell->setDataModel(message,
                               message.receivedStatus == kits::im::ReceivedStatus_READ ? 1 : 0);
            return cell;
        }
        auto* cell = static_cast<NotificationMessageCell*>(
            dequeueReusableMessageCell(NotificationMessageCell::kIdentifier));
        cell->setDataModel(message, QStringLiteral("您已经成功向对方提出交换手机号码申请"));
        return cell;
    }
    if (message.objectName == MyDefinedPhoneMessageAgree::getObjectName()) {
        auto* cell =
            static_cast<GetPhontCell*>(dequeueReusableMessageCell(GetPhontCell::kIdentifier));
        cell->setDelegateuser(this);
        // The card is given the current phoneNum, not the number in its own message, so a new
        // number reaches older agreement rows at the next reload.
        cell->setDataModel(message, phoneNum);
        return cell;
    }
    if (message.objectName == MyDefinedPhoneMessageReject::getObjectName()) {
        auto* cell = static_cast<NotificationMessageCell*>(
            dequeueReusableMessageCell(NotificationMessageCell::kIdentifier));
        cell->setDataModel(message, received
                                        ? QStringLiteral("对方拒绝了您交换手机号码的申请")
                                        : QStringLiteral("您已经拒绝了对方提出交换手机号码申请"));
        return cell;
    }
    // Other custom messages get a cell but a height of 0 in sizeForItemAtIndexPath. They stay out
    // of sight while row numbers still match conversationDataRepository.
    if (isCustom(message.objectName)) {
        auto* cell = dequeueReusableMessageCell(unphoneMessageCell::kIdentifier);
        cell->setDataModel(message);
        return cell;
    }
    return kits::im::RCConversationViewController::cellForItemAtIndexPath(row);
}

// Tests the types in the same order as cellForItemAtIndexPath. A received request needs 120 for
// the card with its buttons, while a sent one is a single notice of 50.
QSize ConversationViewController::sizeForItemAtIndexPath(int row) {
    const kits::im::RCMessage& message = conversationDataRepository.at(row);
    const bool received = message.messageDirection == kits::im::MessageDirection_Receive;
    if (message.objectName == MyDefinedPhoneMessage::getObjectName()) {
        return {width(), received ? 120 : 50};
    }
    if (message.objectName == MyDefinedPhoneMessageAgree::getObjectName()) {
        return {width(), 100};
    }
    if (message.objectName == MyDefinedPhoneMessageReject::getObjectName()) {
        return {width(), 50};
    }
    if (isCustom(message.objectName)) {
        return {width(), 0};
    }
    return kits::im::RCConversationViewController::sizeForItemAtIndexPath(row);
}

void ConversationViewController::willDisplayMessageCell(kits::im::RCMessageCell* cell, int row) {
    const kits::im::RCMessage& message = conversationDataRepository.at(row);
    const bool sentRequest = message.objectName == MyDefinedPhoneMessage::getObjectName() &&
                             message.messageDirection == kits::im::MessageDirection_Send;
    if (sentRequest || message.objectName == MyDefinedPhoneMessageAgree::getObjectName() ||
        message.objectName == MyDefinedPhoneMessageReject::getObjectName()) {
        // Cells are reused, so the portrait has to be set both ways; without the show branch a row
        // could inherit a hidden one. A received request keeps its portrait.
        cell->portraitImageView->hide();
    } else {
        cell->portraitImageView->show();
    }
}

}  // namespace messages
