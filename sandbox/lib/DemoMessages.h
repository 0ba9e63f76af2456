#pragma once

#include <QPointer>

#include "sandbox/lib/DemoModule.h"
#include "sandbox/lib/DemoSystemMessages.h"
#include "sandbox/lib/KitRelay.h"

namespace sandbox {

class DemoAccounts;
class KitRelay;

// The chat's notice path of the demo service. "/partner/push" ("userid" the peer, "content",
// "title", "txt", "name") pushes a chat notification to the peer's app through the kits' relay:
// {"type": "8", "txt": the sender, "aps": {"alert": content}}. The sender is the signed-in user
// of the request, never what "txt" claims; the peer must be a known account.
//
// The system messages of the signed-in user (DemoSystemMessages): "/message/list" ("cursor",
// "size", "action" "" / "new" / "history"), "/message/detail" ("msgid": marks it read) and
// "/message/delete" ("msgid": removes it); an id the user does not have is refused. The demo
// desk's "/demo/messages/send" ("userid", empty: every connected app's user; "title",
// "content") adds one and pushes {"type": "1", "txt": msgid, "aps": {"alert": title}}.
class DemoMessages : public DemoModule {
public:
    static constexpr int kMaxContentChars = 200;
    static inline const QString kSendPath = QStringLiteral("/demo/messages/send");

    QString name() const override { return QStringLiteral("messages"); }
    QStringList paths() const override {
        return {QStringLiteral("/partner/push"), QStringLiteral("/message/list"),
                QStringLiteral("/message/detail"), QStringLiteral("/message/delete"), kSendPath};
    }
    Response handle(const RecordedRequest& request) override;
    void attach(DemoService& service) override;

    // Where notifications go; none: the path answers but pushes nothing.
    void setRelay(KitRelay* relay) { relay_ = relay; }
    int pushedCount() const { return pushed_; }
    DemoSystemMessages& systemMessages() { return systemMessages_; }

private:
    Response partnerPush(const RecordedRequest& request, const QString& sender);
    Response systemMessage(const RecordedRequest& request, const QString& user);
    Response sendSystemMessage(const RecordedRequest& request);

    DemoSystemMessages systemMessages_;
    DemoAccounts* accounts_ = nullptr;
    QPointer<KitRelay> relay_;
    int pushed_ = 0;
};

}  // namespace sandbox
