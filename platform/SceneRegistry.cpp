#include "platform/SceneRegistry.h"

#include <QHash>
#include <QLoggingCategory>

#include "platform/ViewController.h"

namespace platform {

namespace {
Q_LOGGING_CATEGORY(lcScenes, "broker.platform.scenes")

QHash<QString, SceneRegistry::Factory>& scenes() {
    static QHash<QString, SceneRegistry::Factory> table;
    return table;
}
}  // namespace

void SceneRegistry::registerScene(const QString& id, Factory factory) {
    if (factory) {
        scenes().insert(id, std::move(factory));
    }
}

void SceneRegistry::registerPlaceholder(const QString& id, const QString& title) {
    registerScene(id, [id, title]() {
        auto* screen = new ViewController();
        screen->setObjectName(QStringLiteral("Placeholder"));
        screen->setAccessibleName(title);
        screen->setProperty("sceneIdentifier", id);
        screen->setTitle(title);
        return screen;
    });
}

bool SceneRegistry::contains(const QString& id) {
    return scenes().contains(id);
}

QStringList SceneRegistry::identifiers() {
    return scenes().keys();
}

ViewController* SceneRegistry::instantiate(const QString& id) {
    const auto it = scenes().constFind(id);
    if (it == scenes().constEnd()) {
        qCWarning(lcScenes) << "no scene registered as" << id;
        return nullptr;
    }
    ViewController* screen = (*it)();
    if (screen && screen->property("sceneIdentifier").isNull()) {
        screen->setProperty("sceneIdentifier", id);
    }
    return screen;
}

void SceneRegistry::unregisterScene(const QString& id) {
    scenes().remove(id);
}

}  // namespace platform
