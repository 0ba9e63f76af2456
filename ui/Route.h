#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/SceneRegistry.h"
#include "ui/PlaceholderScreen.h"

namespace ui {

// Every route's title by registry identifier (the screen tour names its pictures with them).
inline QHash<QString, QString>& routeTitles() {
    static QHash<QString, QString> titles;
    return titles;
}

// One destination between features: a screen made from typed arguments, kept in the scene
// registry under id. The feature that owns the screen registers its factory once
// (registerScreen); until it does, the route makes a PlaceholderScreen that shows and keeps the
// arguments under their names. Callers only ever write route(args...), so they stay the same
// when the real screen arrives, and the compiler checks the arguments on both sides.
template <typename... Args>
class Route {
public:
    using Factory = platform::SceneRegistry::FactoryOf<Args...>;
    using Names = std::array<const char*, sizeof...(Args)>;

    // id: the scene registry's identifier; className: the objectName the real screen carries
    // (the stand-in takes it; by default id); title: the stand-in's title.
    Route(const char* id, const char* title, Names argumentNames = {},
          const char* className = nullptr)
        : m_id(QString::fromLatin1(id)),
          m_className(className ? QString::fromLatin1(className) : m_id),
          m_title(QString::fromUtf8(title)),
          m_names(argumentNames) {
        routeTitles().insert(m_id, m_title);
    }

    const QString& id() const { return m_id; }
    const QString& className() const { return m_className; }
    const QString& title() const { return m_title; }

    // The owning feature's screen, in place of the stand-in (and of an earlier registration).
    void registerScreen(std::type_identity_t<Factory> factory) const {
        platform::SceneRegistry::registerScene<Args...>(m_id, std::move(factory));
    }
    // Registers factory only when nothing is registered yet (the shell's own stand-ins).
    void registerScreenIfMissing(std::type_identity_t<Factory> factory) const {
        if (!isRegistered()) {
            registerScreen(std::move(factory));
        }
    }
    bool isRegistered() const { return platform::SceneRegistry::contains(m_id); }

    // A new screen for args, owned by the caller: the registered one, else the stand-in. Null
    // only when a screen registered under id with other arguments, or its factory gave none.
    platform::ViewController* operator()(const Args&... args) const {
        if (isRegistered()) {
            return platform::SceneRegistry::instantiate<Args...>(m_id, args...);
        }
        auto* standIn = new PlaceholderScreen(m_className);
        standIn->setProperty("sceneIdentifier", m_id);
        standIn->setTitle(m_title);
        standIn->setReceived(named(std::index_sequence_for<Args...>{}, args...));
        return standIn;
    }

private:
    template <std::size_t... I>
    QVariantMap named(std::index_sequence<I...>, const Args&... args) const {
        QVariantMap out;
        (out.insert(QString::fromLatin1(m_names[I]), QVariant::fromValue(args)), ...);
        return out;
    }

    QString m_id;
    QString m_className;
    QString m_title;
    Names m_names;
};

}  // namespace ui
