#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "platform/ViewController.h"

namespace platform {
class PlainLabel;
}

namespace ui {

// Stands in for a screen whose feature is not built yet (see Route). It carries the class name
// of the screen it replaces as its objectName (that is what the push routing compares), and
// shows, and keeps, the arguments it was opened with under the route's argument names, so a
// route can be followed and checked before the real screen exists.
class PlaceholderScreen : public platform::ViewController {
    Q_OBJECT
public:
    explicit PlaceholderScreen(const QString& className, QWidget* parent = nullptr);

    QString className() const { return objectName(); }
    // Every argument, by name ("orderInfo" -> the order dictionary).
    QVariantMap received() const { return m_received; }
    QVariant receivedValue(const QString& name) const { return m_received.value(name); }
    void setReceived(const QVariantMap& arguments);

protected:
    void viewDidLoad() override;

private:
    void refreshLabel();

    QVariantMap m_received;
    platform::PlainLabel* m_label = nullptr;
};

}  // namespace ui
