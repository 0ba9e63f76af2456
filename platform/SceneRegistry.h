#pragma once

#include <QString>
#include <QStringList>
#include <any>
#include <functional>
#include <type_traits>

namespace platform {

class ViewController;

// Screens by identifier ("loginScene", "mainPage", "realnameverify"...), so a feature opens
// another feature's screen without including it.
//
// A screen may take arguments: its factory's argument list is part of its registration, and
// instantiate() finds it only with that same list, so a screen registered for a QJsonObject is
// never made from a QString. Callers reach these through ui::Route, which fixes the list once
// for both sides.
class SceneRegistry {
public:
    template <typename... Args>
    using FactoryOf = std::function<ViewController*(const Args&...)>;
    using Factory = FactoryOf<>;

    // Replaces whatever was registered under id (with any argument list).
    template <typename... Args>
    static void registerScene(const QString& id, std::type_identity_t<FactoryOf<Args...>> factory) {
        if (factory) {
            insert(id, std::any(std::move(factory)));
        }
    }
    // A plain screen with that title, until the real one is registered.
    static void registerPlaceholder(const QString& id, const QString& title);
    static bool contains(const QString& id);
    static QStringList identifiers();

    // A new screen, owned by the caller; null for an unknown identifier or one registered with
    // other arguments. The screen's property "sceneIdentifier" names id.
    template <typename... Args>
    static ViewController* instantiate(const QString& id, const Args&... args) {
        const std::any* found = find(id);
        if (!found) {
            warnUnknown(id);
            return nullptr;
        }
        const auto* factory = std::any_cast<FactoryOf<Args...>>(found);
        if (!factory) {
            warnArguments(id);
            return nullptr;
        }
        return tagged((*factory)(args...), id);
    }
    static void unregisterScene(const QString& id);

private:
    static void insert(const QString& id, std::any factory);
    static const std::any* find(const QString& id);
    static void warnUnknown(const QString& id);
    static void warnArguments(const QString& id);
    static ViewController* tagged(ViewController* screen, const QString& id);
};

}  // namespace platform
