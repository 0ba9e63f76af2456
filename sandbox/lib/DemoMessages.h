#pragma once

#include <QPointer>

#include "sandbox/lib/DemoModule.h"

namespace sandbox {

class DemoAccounts;
class KitRelay;

// The chat's notice path of the demo service. "/partner/push" ("userid" the peer, "content",
// "title", "txt", "name") pushes a chat notification to the peer's app through the kits' relay:
// {"type": "8", "txt": the sender, "aps": {"alert": content}}. The sender is the signed-in user
// of the request, never what "txt" claims; the peer must be a known account.
class DemoMessages : public DemoModule {
public:
    static constexpr int kMaxContentChars = 200;

    QString name() const override { return QStringLiteral("messages"); }
    QStringList paths() const override { return {QStringLiteral("/partner/push")}; }
    Response handle(const RecordedRequest& request) override;
    void attach(DemoService& service) override;

    // Where notifications go; none: the path answers but pushes nothing.
    void setRelay(KitRelay* relay) { relay_ = relay; }
    int pushedCount() const { return pushed_; }

private:
    DemoAccounts* accounts_ = nullptr;
    QPointer<KitRelay> relay_;
    int pushed_ = 0;
};

}  // namespace sandbox
