#pragma once

#include <QString>

namespace ui {

// Tells the person, once per run, that the sign-in will not be remembered: no secret store
// answered, or it refused this sign-in's secrets, so they are kept in memory for this run only
// and the next launch starts signed out. An alert on the key window ("提示", "确定"); nothing
// when there is no window yet.
class SecretStoreNotice {
public:
    static QString text();
    // Shows the alert unless it was shown before in this run. Returns whether it showed it.
    static bool showOnce();
    // Tests: as if never shown.
    static void resetForTesting();
};

}  // namespace ui
