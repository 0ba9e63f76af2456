#pragma once

#include <QPoint>
#include <QSize>
#include <QSizeF>

class QWidget;

// Frame accessors of every view, as free functions on the widget's geometry (its frame in its
// parent). Setters keep what they do not name.
namespace ui::ViewGeometry {

QPoint origin(const QWidget* view);
void setOrigin(QWidget* view, QPoint origin);
QSize size(const QWidget* view);
void setSize(QWidget* view, QSize size);
int left(const QWidget* view);
void setLeft(QWidget* view, int x);
int top(const QWidget* view);
void setTop(QWidget* view, int y);
int right(const QWidget* view);             // x + width
void setRight(QWidget* view, int right);    // moves the view
int bottom(const QWidget* view);            // y + height
void setBottom(QWidget* view, int bottom);  // moves the view
int width(const QWidget* view);
void setWidth(QWidget* view, int width);
int height(const QWidget* view);
void setHeight(QWidget* view, int height);
QPoint bottomRight(const QWidget* view);
QPoint bottomLeft(const QWidget* view);
QPoint topRight(const QWidget* view);
void moveBy(QWidget* view, QPoint delta);    // the centre moves by delta
void scaleBy(QWidget* view, double factor);  // origin kept
// Shrinks the frame into size keeping its proportions; never grows it.
void fitInSize(QWidget* view, QSizeF size);

}  // namespace ui::ViewGeometry
