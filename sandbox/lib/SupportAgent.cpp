/*
 * Picks a canned reply to a support-chat message from its text and product and sends it back
 * through the relay. The constructor connects the relay's signal to answer(), which builds the
 * reply with the static answerFor() and sends it from a zero timer. The count rises only when the
 * relay's send returns more than zero.
 */
#include "sandbox/lib/SupportAgent.h"

#include <QDateTime>
#include <QTimer>

#include "sandbox/lib/KitRelay.h"

namespace sandbox {

const QString SupportAgent::kAgentName = QStringLiteral("客服小信");

namespace {
constexpr int kQuoteChars = 40;
}

SupportAgent::SupportAgent(KitRelay* relay, QObject* parent) : QObject(parent), relay_(relay) {
    // With a null relay nothing is connected, and only answerFor() is of use.
    if (relay) {
        connect(relay, &KitRelay::supportChatMessageReceived, this, &SupportAgent::answer);
    }
}

QString SupportAgent::answerFor(const QJsonObject& message) {
    const QString text = message.value(QStringLiteral("text")).toString().trimmed();
    const QJsonObject goods = message.value(QStringLiteral("goods")).toObject();
    const QString goodsTitle = goods.value(QStringLiteral("title")).toString().trimmed();
    if (text.isEmpty() && !goodsTitle.isEmpty()) {
        return QStringLiteral("您好，您正在咨询「%1」，请问有什么可以帮您？")
            .arg(goodsTitle.left(kQuoteChars));
    }
    if (text.isEmpty()) {
        return QStringLiteral("您好，%1为您服务，请问有什么可以帮您？").arg(kAgentName);
    }
    // "人工" is tested first, so a text with both words, such as "人工电话", gets the transfer reply.
    if (text.contains(QStringLiteral("人工"))) {
        return QStringLiteral("正在为您转接人工客服，请稍候。");
    }
    if (text.contains(QStringLiteral("电话"))) {
        return QStringLiteral("您也可以在工作时间拨打客服热线，我们会尽快为您处理。");
    }
    // The two-argument arg() fills both places in one pass, so a "%2" typed by the user stays as
    // typed.
    return QStringLiteral("收到您的问题：「%1」。%2会尽快为您处理，请稍候。")
        .arg(text.left(kQuoteChars), kAgentName);
}

void SupportAgent::answer(const QString& userId, const QJsonObject& message) {
    const QJsonObject reply{
        {QStringLiteral("text"), answerFor(message)},
        {QStringLiteral("agentName"), kAgentName},
        {QStringLiteral("sentTime"), QDateTime::currentMSecsSinceEpoch()},
    };
    // After the relay has finished with the user's frame, as a person would answer.
    QPointer<SupportAgent> self(this);
    QTimer::singleShot(0, this, [self, userId, reply] {
        if (self && self->relay_ && self->relay_->sendSupportChatMessage(userId, reply) > 0) {
            ++self->answered_;
        }
    });
}

}  // namespace sandbox
