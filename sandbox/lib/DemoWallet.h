#pragma once

#include "sandbox/lib/DemoModule.h"

namespace sandbox {

// The wallet side of the demo service: the wallet home's figures of the signed-in user, from
// the balance the accounts keep ("money" of the user's record).
class DemoWallet : public DemoModule {
public:
    QString name() const override { return QStringLiteral("wallet"); }
    QStringList paths() const override;
    Response handle(const RecordedRequest& request) override;
    void attach(DemoService& service) override { service_ = &service; }

private:
    Response myWallet(const RecordedRequest& request);

    DemoService* service_ = nullptr;
};

}  // namespace sandbox
