#pragma once

#include <QList>

#include "sandbox/lib/DemoModule.h"

namespace sandbox {

class DemoAccounts;

// "/app/feedback": the service takes a user's free-text feedback ("content") and logs it. An
// empty text is refused; anything else is thanked with code 0.
class DemoFeedback : public DemoModule {
public:
    struct Entry {
        QString userId;  // empty for a caller who is not signed in
        QString content;
    };

    QString name() const override { return QStringLiteral("feedback"); }
    QStringList paths() const override;
    Response handle(const RecordedRequest& request) override;
    void attach(DemoService& service) override;

    // What arrived, oldest first (the latest few hundred).
    QList<Entry> received() const { return received_; }

private:
    DemoService* service_ = nullptr;
    QList<Entry> received_;
};

}  // namespace sandbox
