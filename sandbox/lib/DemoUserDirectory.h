#pragma once

#include <QJsonObject>
#include <QObject>
#include <functional>

#include "sandbox/lib/DeskRoutes.h"
#include "sandbox/lib/Server.h"

namespace sandbox {

// "/userbase/getuserbaseinfo" in demo mode: the public records of users by id ("userids", one
// id or several joined by ","), {"list": [{"userid", "nickname", "avatar"}]}. Users the lookup
// does not know get a demo name, so a chat opened from a pushed notification always has one.
class DemoUserDirectory : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxIds = 50;
    using Lookup = std::function<QJsonObject(const QString& userId)>;

    explicit DemoUserDirectory(Server* server, QObject* parent = nullptr);
    ~DemoUserDirectory() override;

    // Where known users' records come from (the demo accounts); empty records are unknown.
    void setLookup(Lookup lookup) { lookup_ = std::move(lookup); }
    void install();

private:
    Response userBaseInfo(const RecordedRequest& request);

    DeskRoutes routes_;
    Lookup lookup_;
};

}  // namespace sandbox
