#pragma once

#include <QObject>
#include <QStringList>

#include "sandbox/lib/DeskRoutes.h"
#include "sandbox/lib/Server.h"

namespace sandbox {

class DemoAccounts;

// The demo's reviewer: GET /demo/review lists the verifications waiting for a review (real name,
// financial consultant) with a button approving ("4") and one rejecting ("3") each;
// POST /demo/review/decide?userid=..&kind=realname|consultant&result=4|3 records the outcome.
// Only in demo mode, on 127.0.0.1.
class DemoReviewDesk : public QObject {
    Q_OBJECT
public:
    DemoReviewDesk(Server* server, DemoAccounts* accounts, QObject* parent = nullptr);
    ~DemoReviewDesk() override;  // takes its handlers off a server that is still alive

    void install();

private:
    Response page(const RecordedRequest& request);
    Response decide(const RecordedRequest& request);

    DeskRoutes routes_;
    DemoAccounts* accounts_;
};

}  // namespace sandbox
