#pragma once

#include <QString>

namespace core {

// Tells the service which city the consultant works in ("/index2/changecity" {"citycode"}).
// The reply only writes settings: "kf_team_code" (the city's support-chat group) and
// "isassesscity" ("2" when valuations are offered), so it is bound to the application and
// lands even after the screen that asked is gone. Failures leave both as they were.
class CityChange {
public:
    static void send(const QString& cityCode);
};

}  // namespace core
