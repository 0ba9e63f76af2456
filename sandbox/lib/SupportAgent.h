#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

namespace sandbox {

class KitRelay;

// The demo's customer-service agent on the support-chat channel ("/kf" of the kits' relay):
// answers every message a signed-in user sends, right after it arrives.
//   user -> {"text", "groupId"?, "goods"? {"title", "price", "link", "image", "id"...}}
//   agent -> {"text", "agentName", "sentTime"}
class SupportAgent : public QObject {
    Q_OBJECT
public:
    explicit SupportAgent(KitRelay* relay, QObject* parent = nullptr);

    // The answer to one message of a user.
    static QString answerFor(const QJsonObject& message);
    int answeredCount() const { return answered_; }

    static const QString kAgentName;  // "客服小信"

private:
    void answer(const QString& userId, const QJsonObject& message);

    QPointer<KitRelay> relay_;
    int answered_ = 0;
};

}  // namespace sandbox
