#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace platform {

// The application image of that name: ":/images/<name>.png" ("nav_bar.png" and
// "SCNavTabBar.bundle/arrow.png" keep their own extension). A null pixmap when there is none.
// Call it with the name as a literal, so the image test finds every name in use.
QPixmap imageNamed(const QString& name);
// The same image as an icon, read when it is first drawn or measured: an icon a launch sets
// and does not show yet (a tab's selected look, a menu's options) costs no reading then.
enum class AsIcon { Lazily };
QIcon imageNamed(const QString& name, AsIcon);
QString imagePath(const QString& name);

}  // namespace platform
