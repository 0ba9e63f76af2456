#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace sandbox {

class KitRelay;

// Demo users who answer chats through the kits' relay as if their app were open: a text gets a
// short answer, a photo a thank-you, and a request to exchange mobile numbers an agreement with
// the peer's own number or a refusal, as the peer is set up.
class DemoChatPeers : public QObject {
    Q_OBJECT
public:
    struct Peer {
        QString userId;
        QString phone;
        bool agreesToExchange = true;
    };

    explicit DemoChatPeers(KitRelay* relay, QObject* parent = nullptr);
    void addPeer(const Peer& peer);
    QList<Peer> peers() const { return peers_; }
    int answeredCount() const { return answered_; }

    static QString answerFor(const QString& text);

private:
    void relayed(const QString& senderUserId, const QString& targetId);

    QPointer<KitRelay> relay_;
    QList<Peer> peers_;
    int answered_ = 0;
};

}  // namespace sandbox
