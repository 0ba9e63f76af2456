#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "platform/ViewController.h"

namespace platform {
class PlainLabel;
}

namespace app {

// Stands in for a screen whose feature is not built yet. It carries the class name of the screen
// it replaces as its objectName (that is what the routing compares) and keeps whatever its
// opener set on it, by setter name, so a route can be followed before the real screen exists.
// Real screens take the same values through Q_INVOKABLE setters of those names.
class PlaceholderScreen : public platform::ViewController {
    Q_OBJECT
public:
    explicit PlaceholderScreen(const QString& className, QWidget* parent = nullptr);

    QString className() const { return objectName(); }
    // Every value set, by setter name ("setOrderInfo" -> the order dictionary); a later value
    // of the same setter replaces the earlier one.
    QVariantMap received() const { return m_received; }
    QVariant receivedValue(const QString& setter) const { return m_received.value(setter); }

    // The fallback the routing uses when a screen has no setter of that name.
    Q_INVOKABLE void setScreenValue(const QString& setter, const QVariant& value);

    // Registers a placeholder scene, under the class name, for each name the scene registry does
    // not know yet; returns the names registered now.
    static QStringList registerMissing(const QStringList& classNames);

protected:
    void viewDidLoad() override;

private:
    void refreshLabel();

    QVariantMap m_received;
    platform::PlainLabel* m_label = nullptr;
};

}  // namespace app
