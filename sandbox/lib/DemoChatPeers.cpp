/*
 * Plays scripted chat partners on a relay: messages people send to a registered peer get an
 * automatic reply, and a small web form lets somebody write as a peer. Replies start from the
 * relay's signal, which carries only sender and target, so the message itself is looked up in the
 * relay's list before its type selects the reply. The form's requests arrive through handlers put
 * on a server by install(). Both paths share the peer list and end in the relay's sendAs(), so
 * peers have to be added before they can answer or be chosen as sender.
 */
#include "sandbox/lib/DemoChatPeers.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "sandbox/lib/KitRelay.h"

namespace sandbox {

namespace {
const QString kTextType = QStringLiteral("RC:TxtMsg");
const QString kImageType = QStringLiteral("RC:ImgMsg");
const QString kRequestType = QStringLiteral("RBK:PhoneMsg");
const QString kAgreeText = QStringLiteral("同意了交换联系方式的申请");
const QString kRejectText = QStringLiteral("拒绝了交换联系方式的申请");

const QString kChatPagePath = QStringLiteral("/demo/chat");
const QString kChatSendPath = QStringLiteral("/demo/chat/send");

QByteArray compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
}  // namespace

// A null relay is accepted: nothing is connected then, and sendFromPeer() answers with an error
// envelope while page() still works.
DemoChatPeers::DemoChatPeers(KitRelay* relay, QObject* parent) : QObject(parent), relay_(relay) {
    if (relay) {
        // Queued: the answer follows the sender's "sent" report, as a person's would.
        connect(relay, &KitRelay::messageRelayed, this, &DemoChatPeers::relayed,
                Qt::QueuedConnection);
    }
}

DemoChatPeers::~DemoChatPeers() {
    if (server_) {
        for (const QString& path : std::as_const(installed_)) {
            server_->removeHandler(path);
        }
    }
}

// An entry without a user id is dropped silently. This keeps isPeer() false for an empty string,
// so a send request lacking "from" is refused.
void DemoChatPeers::addPeer(const Peer& peer) {
    if (!peer.userId.isEmpty()) {
        peers_.append(peer);
    }
}

bool DemoChatPeers::isPeer(const QString& userId) const {
    for (const Peer& peer : peers_) {
        if (peer.userId == userId) {
            return true;
        }
    }
    return false;
}

void DemoChatPeers::install(Server* server) {
    if (!server) {
        return;
    }
    server_ = server;
    // The handlers hold a guarded pointer rather than a bare this, so one that is called after
    // this object is destroyed answers 404 instead of touching freed memory.
    QPointer<DemoChatPeers> self(this);
    auto gone = [] { return Response::raw("Not Found", "text/plain", 404); };
    server->setHandler(kChatSendPath, [self, gone](const RecordedRequest& request) {
        return self ? self->sendFromPeer(request) : gone();
    });
    server->setHandler(kChatPagePath, [self, gone](const RecordedRequest&) {
        return self ? self->page() : gone();
    });
    // The destructor removes exactly these paths, so a handler added above must be listed here
    // too.
    installed_ = {kChatSendPath, kChatPagePath};
}

Response DemoChatPeers::sendFromPeer(const RecordedRequest& request) {
    const QString from = request.queryValue(QStringLiteral("from"));
    // Trimming comes before the cut, so surrounding blanks don't use up the 64 characters and a
    // value of blanks alone counts as empty below.
    const QString to = request.queryValue(QStringLiteral("to")).trimmed().left(64);
    const QString text = request.queryValue(QStringLiteral("text")).trimmed().left(kMaxTextChars);
    if (!relay_) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("聊天服务未启动"));
    }
    if (!isPeer(from)) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("只有演示伙伴可以发消息"));
    }
    // A peer is refused as recipient as well, which keeps the form to messages from a peer to a
    // person.
    if (to.isEmpty() || text.isEmpty() || isPeer(to)) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("请填写收件人和内容"));
    }
    if (!relay_->sendAs(from, to, kTextType, compact({{QStringLiteral("content"), text}}), text)) {
        return Response::envelope(1, QJsonValue(), QStringLiteral("消息未能送出"));
    }
    return Response::envelope(0, QJsonObject{{QStringLiteral("sent"), true}});
}

// A form for people: every value the page shows is escaped.
Response DemoChatPeers::page() const {
    QString options;
    for (const Peer& peer : peers_) {
        const QString label = peer.name.isEmpty() ? peer.userId : peer.name;
        // Both values go into one arg() call, which fills the places in a single pass; with
        // chained calls, a user id containing "%2" would be taken for the label's place.
        options += QStringLiteral("<option value=\"%1\">%2</option>")
                       .arg(peer.userId.toHtmlEscaped(), label.toHtmlEscaped());
    }
    // The form's action and its field names "from", "to" and "text" are written out here and must
    // stay equal to kChatSendPath and the keys sendFromPeer() reads.
    const QString html =
        QStringLiteral(
            "<!DOCTYPE html><html lang=\"zh\"><head><meta charset=\"utf-8\">"
            "<title>演示聊天</title></head><body><h1>演示伙伴发消息</h1>"
            "<form method=\"get\" action=\"/demo/chat/send\">"
            "<p><label>发送人 <select name=\"from\">%1</select></label></p>"
            "<p><label>用户id <input name=\"to\"></label>（登录后在\"消息\"中看到）</p>"
            "<p><label>内容 <input name=\"text\" value=\"在吗？有个客户想咨询\" "
            "size=\"40\"></label></p>"
            "<p><button type=\"submit\">发送</button></p></form></body></html>")
            .arg(options);
    return Response::raw(html.toUtf8(), "text/html; charset=utf-8");
}

// Quotes the first 40 characters of the trimmed text: "  hi " gives "收到：hi", while blanks alone
// give the fixed greeting.
QString DemoChatPeers::answerFor(const QString& text) {
    const QString said = text.trimmed().left(40);
    return said.isEmpty() ? QStringLiteral("你好，我在。") : QStringLiteral("收到：%1").arg(said);
}

void DemoChatPeers::relayed(const QString& senderUserId, const QString& targetId) {
    if (!relay_) {
        return;
    }
    // The loop has no break, so if two entries share a user id the later one answers.
    const Peer* peer = nullptr;
    for (const Peer& p : std::as_const(peers_)) {
        if (p.userId == targetId) {
            peer = &p;
        }
    }
    // Peers answer people, never each other.
    bool fromPeer = false;
    for (const Peer& p : std::as_const(peers_)) {
        fromPeer = fromPeer || p.userId == senderUserId;
    }
    if (!peer || fromPeer) {
        return;
    }
    // The message just relayed from this sender to this peer.
    const QList<RelayedMessage> all = relay_->relayedMessages();
    const RelayedMessage* message = nullptr;
    // Searches from the end so that the newest message between this pair is found first. The
    // pointer refers into the local list, which therefore has to live until the reply is sent.
    for (qsizetype i = all.size() - 1; i >= 0; --i) {
        if (all.at(i).senderUserId == senderUserId && all.at(i).targetId == targetId) {
            message = &all.at(i);
            break;
        }
    }
    if (!message) {
        return;
    }
    if (message->objectName == kTextType) {
        const QString text = message->content.value(QStringLiteral("content")).toString();
        const QString answer = answerFor(text);
        relay_->sendAs(peer->userId, senderUserId, kTextType,
                       compact({{QStringLiteral("content"), answer}}), answer);
    } else if (message->objectName == kImageType) {
        const QString answer = QStringLiteral("照片收到了，谢谢！");
        relay_->sendAs(peer->userId, senderUserId, kTextType,
                       compact({{QStringLiteral("content"), answer}}), answer);
    } else if (message->objectName == kRequestType) {
        // Agreeing sends the peer's phone in the extra field; refusing keeps the same two keys but
        // leaves that field empty.
        if (peer->agreesToExchange) {
            relay_->sendAs(peer->userId, senderUserId, QStringLiteral("RBK:PhoneAgree"),
                           compact({{QStringLiteral("KEY_TXTMSG_CONTENT"), kAgreeText},
                                    {QStringLiteral("KEY_TXTMSG_EXTRA"), peer->phone}}),
                           kAgreeText);
        } else {
            relay_->sendAs(peer->userId, senderUserId, QStringLiteral("RBK:PhoneReject"),
                           compact({{QStringLiteral("KEY_TXTMSG_CONTENT"), kRejectText},
                                    {QStringLiteral("KEY_TXTMSG_EXTRA"), QString()}}),
                           kRejectText);
        }
    } else {
        return;
    }
    // Reached only for the three message types handled above; other types return before the count.
    ++answered_;
}

}  // namespace sandbox
