#pragma once

#include <QString>

namespace platform {

// Text that other people wrote (chat texts, their names), ready to be shown: the direction
// controls (U+202A-U+202E, U+2066-U+2069, U+200E, U+200F, U+061C) are left out, so a
// right-to-left override cannot turn round how the rest of the text, or the row, reads.
bool isDirectionControl(QChar c);
QString withoutDirectionControls(const QString& text);

}  // namespace platform
