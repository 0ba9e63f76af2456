/*
 * Keeps one process-wide table from identifier to a type-erased factory. The header's templates
 * wrap a factory in std::any on registration and cast it back to the exact argument list on
 * instantiation, while the functions here do the untyped work: storage, lookup, warnings and
 * tagging.
 */
#include "platform/SceneRegistry.h"

#include <QHash>
#include <QLoggingCategory>

#include "platform/ViewController.h"

namespace platform {

namespace {
Q_LOGGING_CATEGORY(lcScenes, "broker.platform.scenes")

QHash<QString, std::any>& scenes() {
    // Built on first use, so registrations made during static initialisation find a ready table.
    static QHash<QString, std::any> table;
    return table;
}
}  // namespace

void SceneRegistry::insert(const QString& id, std::any factory) {
    scenes().insert(id, std::move(factory));
}

const std::any* SceneRegistry::find(const QString& id) {
    const auto it = scenes().constFind(id);
    // Points into the table's own entry, so it must not be kept across a change to the table.
    return it == scenes().constEnd() ? nullptr : &*it;
}

void SceneRegistry::warnUnknown(const QString& id) {
    qCWarning(lcScenes) << "no scene registered as" << id;
}

void SceneRegistry::warnArguments(const QString& id) {
    qCWarning(lcScenes) << "scene" << id << "was registered with other arguments";
}

ViewController* SceneRegistry::tagged(ViewController* screen, const QString& id) {
    // An identifier the factory has already set wins.
    if (screen && screen->property("sceneIdentifier").isNull()) {
        screen->setProperty("sceneIdentifier", id);
    }
    return screen;
}

void SceneRegistry::registerPlaceholder(const QString& id, const QString& title) {
    // Registered without arguments, so only instantiate(id) with no further arguments finds it.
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

void SceneRegistry::unregisterScene(const QString& id) {
    scenes().remove(id);
}

}  // namespace platform
