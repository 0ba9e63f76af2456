#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

class ViewController;

// Screens by identifier ("loginScene", "mainPage", "realnameverify"...), so a feature opens
// another feature's screen without including it.
class SceneRegistry {
public:
    using Factory = std::function<ViewController*()>;

    static void registerScene(const QString& id, Factory factory);
    // A plain screen with that title, until the real one is registered.
    static void registerPlaceholder(const QString& id, const QString& title);
    static bool contains(const QString& id);
    static QStringList identifiers();
    // A new screen, owned by the caller; null for an unknown identifier.
    static ViewController* instantiate(const QString& id);
    static void unregisterScene(const QString& id);
};

}  // namespace platform
