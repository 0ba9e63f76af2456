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

QByteArray compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
}  // namespace

DemoChatPeers::DemoChatPeers(KitRelay* relay, QObject* parent) : QObject(parent), relay_(relay) {
    if (relay) {
        // Queued: the answer follows the sender's "sent" report, as a person's would.
        connect(relay, &KitRelay::messageRelayed, this, &DemoChatPeers::relayed,
                Qt::QueuedConnection);
    }
}

void DemoChatPeers::addPeer(const Peer& peer) {
    if (!peer.userId.isEmpty()) {
        peers_.append(peer);
    }
}

QString DemoChatPeers::answerFor(const QString& text) {
    const QString said = text.trimmed().left(40);
    return said.isEmpty() ? QStringLiteral("你好，我在。") : QStringLiteral("收到：%1").arg(said);
}

void DemoChatPeers::relayed(const QString& senderUserId, const QString& targetId) {
    if (!relay_) {
        return;
    }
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
    ++answered_;
}

}  // namespace sandbox
