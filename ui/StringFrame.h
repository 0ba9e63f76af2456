#pragma once

#include <QSize>

class QLabel;

// The text-size operation of every label, as a free function.
namespace ui::StringFrame {

// The size the label's text takes in the label's font within size: lines wrapped at word
// boundaries, the font's leading counted, and the text cut after the last line that fits.
QSize boundingRectWithSize(const QLabel* label, QSize size);

}  // namespace ui::StringFrame
