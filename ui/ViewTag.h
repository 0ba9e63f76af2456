#pragma once

#include <QObject>

class QWidget;

// A view's tag: the number a screen gives a view so that a later step finds it again (the
// counters a refresh rewrites, the rows a rebuild removes). Which row or button was tapped is
// said by the tap's own connection, never by reading a tag back.
namespace ui::ViewTag {

void set(QWidget* view, int tag);
// The tag a view was given; 0 for none.
int of(const QWidget* view);
// The first view under root carrying tag (root itself excluded), or null.
QWidget* find(const QWidget* root, int tag,
              Qt::FindChildOptions options = Qt::FindChildrenRecursively);

}  // namespace ui::ViewTag
