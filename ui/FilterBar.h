#pragma once

#include <QList>
#include <QRect>
#include <QStringList>
#include <functional>

class QLabel;
class QWidget;

namespace platform {
class PlainLabel;
}

namespace ui {

// A hairline in the border colour that lets touches through.
QWidget* hairline(QWidget* parent, const QRect& frame);

// The lists' filter bar: one white cell a third of the width wide per menu, its title centred
// ("Helvetica-light" 14) and the arrow image "right" (8 × 4) near its right edge, hairlines
// between the cells and under the bar. A tap on cell i calls tapped(i). Cells are named after
// names[i] (their label name + "Label", their arrow name + "Arrow"). A cell is a button to a
// screen reader, read by the title its label shows now (a choice made replaces the first).
struct FilterBar {
    QList<QWidget*> cells;
    QList<platform::PlainLabel*> labels;
    QList<QLabel*> arrows;

    static FilterBar build(QWidget* parent, const QStringList& names, const QStringList& titles,
                           int top, int height, const std::function<void(int)>& tapped);
};

}  // namespace ui
