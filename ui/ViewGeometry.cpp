#include "ui/ViewGeometry.h"

#include <QWidget>
#include <cmath>

namespace ui::ViewGeometry {

QPoint origin(const QWidget* view) {
    return view->geometry().topLeft();
}
void setOrigin(QWidget* view, QPoint origin) {
    view->move(origin);
}
QSize size(const QWidget* view) {
    return view->size();
}
void setSize(QWidget* view, QSize size) {
    view->resize(size);
}
int left(const QWidget* view) {
    return view->x();
}
void setLeft(QWidget* view, int x) {
    view->move(x, view->y());
}
int top(const QWidget* view) {
    return view->y();
}
void setTop(QWidget* view, int y) {
    view->move(view->x(), y);
}
int right(const QWidget* view) {
    return view->x() + view->width();
}
void setRight(QWidget* view, int right) {
    view->move(right - view->width(), view->y());
}
int bottom(const QWidget* view) {
    return view->y() + view->height();
}
void setBottom(QWidget* view, int bottom) {
    view->move(view->x(), bottom - view->height());
}
int width(const QWidget* view) {
    return view->width();
}
void setWidth(QWidget* view, int width) {
    view->resize(width, view->height());
}
int height(const QWidget* view) {
    return view->height();
}
void setHeight(QWidget* view, int height) {
    view->resize(view->width(), height);
}
QPoint bottomRight(const QWidget* view) {
    return {right(view), bottom(view)};
}
QPoint bottomLeft(const QWidget* view) {
    return {view->x(), bottom(view)};
}
QPoint topRight(const QWidget* view) {
    return {right(view), view->y()};
}
void moveBy(QWidget* view, QPoint delta) {
    view->move(view->pos() + delta);
}
void scaleBy(QWidget* view, double factor) {
    view->resize(int(std::lround(view->width() * factor)),
                 int(std::lround(view->height() * factor)));
}
void fitInSize(QWidget* view, QSizeF size) {
    double w = view->width();
    double h = view->height();
    if (h != 0 && h > size.height()) {
        w = w * size.height() / h;
        h = size.height();
    }
    if (w != 0 && w >= size.width()) {
        h = h * size.width() / w;
        w = size.width();
    }
    view->resize(int(std::lround(w)), int(std::lround(h)));
}

}  // namespace ui::ViewGeometry
