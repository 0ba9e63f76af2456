#pragma once

#include <functional>

#include "platform/SceneRegistry.h"
#include "platform/ViewController.h"
#include "ui/Route.h"

namespace testsupport {

// While it lives, route makes no screen (as when the registry holds its screen under other
// arguments); afterwards the route is unregistered and restore (the feature's registerScenes)
// puts the real screen back.
template <typename... Args>
class NullRoute {
public:
    NullRoute(const ui::Route<Args...>& route, std::function<void()> restore = {})
        : m_id(route.id()), m_restore(std::move(restore)) {
        route.registerScreen([](const Args&...) -> platform::ViewController* { return nullptr; });
    }
    ~NullRoute() {
        platform::SceneRegistry::unregisterScene(m_id);
        if (m_restore) {
            m_restore();
        }
    }
    NullRoute(const NullRoute&) = delete;
    NullRoute& operator=(const NullRoute&) = delete;

private:
    QString m_id;
    std::function<void()> m_restore;
};

}  // namespace testsupport
