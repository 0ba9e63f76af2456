#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "sandbox/lib/Server.h"

namespace sandbox {

class KitRelay;

// Demo users who answer chats through the kits' relay as if their app were open: a text gets a
// short answer, a photo a thank-you, and a request to exchange mobile numbers an agreement with
// the peer's own number or a refusal, as the peer is set up.
//
// On the demo desk they also write first, so a person sees conversations and unread marks:
//   GET /demo/chat/send?from=<a peer's user id>&to=<user id>&text=...
// has the peer send the text (the relay keeps it while the user is signed out) and answers
// {"code":0,"data":{"sent":true}}; only the peers write, and an empty text or user is refused.
// GET /demo/chat is a small HTML page with the same form.
class DemoChatPeers : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxTextChars = 500;

    struct Peer {
        QString userId;
        QString phone;
        bool agreesToExchange = true;
        QString name;  // shown on the desk
    };

    explicit DemoChatPeers(KitRelay* relay, QObject* parent = nullptr);
    ~DemoChatPeers() override;  // takes its handlers off a server that is still alive
    void addPeer(const Peer& peer);
    void install(Server* server);
    // The desk's send, as GET /demo/chat/send answers it.
    Response sendFromPeer(const RecordedRequest& request);
    // The desk's page, as GET /demo/chat answers it.
    Response page() const;
    QList<Peer> peers() const { return peers_; }
    int answeredCount() const { return answered_; }

    static QString answerFor(const QString& text);

private:
    void relayed(const QString& senderUserId, const QString& targetId);
    bool isPeer(const QString& userId) const;

    QPointer<KitRelay> relay_;
    QPointer<Server> server_;
    QStringList installed_;
    QList<Peer> peers_;
    int answered_ = 0;
};

}  // namespace sandbox
