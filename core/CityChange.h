#pragma once

#include <QString>

namespace core {

// Tells the service which city the consultant works in ("/index2/changecity" {"citycode"}).
// The reply only writes settings: "kf_team_code" (the city's support-chat group) and
// "isassesscity" ("2" when valuations are offered), so it is bound to the application and
// lands even after the screen that asked is gone. Failures leave both as they were, silently.
class CityChange {
public:
    // Posted when a reply has stored the city's settings (they may differ from those a screen
    // was built with).
    static inline const QString kStoredNotification = QStringLiteral("CityChangeStored");

    static void send(const QString& cityCode);
    // Sends the last city again when its request failed and none has been answered since: the
    // service was out of reach then, and the settings still belong to another city or none.
    static void sendAgainIfFailed();
};

}  // namespace core
