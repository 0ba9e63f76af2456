/*
 * Builds a row of equal, tappable filter cells across the screen and returns plain pointers to
 * their parts, so the caller can change a title or an arrow later. The returned struct deletes
 * nothing, and its pointers are good only while the widgets live.
 */
#include "ui/FilterBar.h"

#include <QLabel>

#include "platform/Device.h"
#include "platform/ImageNamed.h"
#include "platform/PlainLabel.h"
#include "platform/TapRecognizer.h"
#include "ui/Theme.h"

namespace ui {

QWidget* hairline(QWidget* parent, const QRect& frame) {
    QWidget* line =
        theme::filledView(parent, QStringLiteral("hairline"), theme::hex(theme::kBorder));
    line->setGeometry(frame);
    // The lines are created after the cells and lie over them; without this a tap on a line would
    // not reach the cell below.
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    return line;
}

FilterBar FilterBar::build(QWidget* parent, const QStringList& names, const QStringList& titles,
                           int top, int height, const std::function<void(int)>& tapped) {
    FilterBar bar;
    const int w = platform::Device::screenSize().width();
    const int count = int(names.size());
    // qMax avoids a division by zero when names is empty. The division drops the remainder: 375
    // over 4 cells gives 93 each and leaves 3 at the right.
    const int cellW = w / qMax(1, count);
    for (int i = 0; i < count; ++i) {
        QWidget* cell = theme::filledView(parent, names.at(i), Qt::white);
        cell->setGeometry(i * cellW, top, cellW, height);
        // A missing title gives an empty label, as value(i) tolerates a short list.
        auto* label = new platform::PlainLabel(titles.value(i), cell);
        label->setObjectName(names.at(i) + QStringLiteral("Label"));
        label->setFont(theme::font(14));
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(0, 0, cellW - 12, height);
        auto* arrow = new QLabel(cell);
        arrow->setObjectName(names.at(i) + QStringLiteral("Arrow"));
        arrow->setPixmap(platform::imageNamed(QStringLiteral("right")).scaled(8, 4));
        arrow->setGeometry(cellW - 20, 20, 8, 5);
        // The callback and the index are captured by value, since both end with this call; the
        // cell as context drops the connection when it is destroyed.
        QObject::connect(platform::TapRecognizer::attachControl(cell),
                         &platform::TapRecognizer::tapped, cell, [tapped, i] { tapped(i); });
        bar.cells.append(cell);
        bar.labels.append(label);
        bar.arrows.append(arrow);
    }
    for (int i = 1; i < count; ++i) {
        hairline(parent, QRect(cellW * i, 0, 1, height));
    }
    hairline(parent, QRect(0, height, w, 1));
    return bar;
}

}  // namespace ui
