#pragma once

#include <QPixmap>
#include <QString>

namespace platform {

// The application image of that name: ":/images/<name>.png" ("nav_bar.png" and
// "SCNavTabBar.bundle/arrow.png" keep their own extension). A null pixmap when there is none.
// Call it with the name as a literal, so the image test finds every name in use.
QPixmap imageNamed(const QString& name);
QString imagePath(const QString& name);

}  // namespace platform
