#pragma once

#include <QString>

namespace platform {

// Text that other people wrote (chat texts, their names), ready to be shown: the direction
// controls (U+202A-U+202E, U+2066-U+2069, U+200E, U+200F, U+061C) are left out, so a
// right-to-left override cannot turn round how the rest of the text, or the row, reads.
bool isDirectionControl(QChar c);
QString withoutDirectionControls(const QString& text);
// The first letter of such a name, for a round badge: one whole character as a reader sees it
// (a surname beyond the 16-bit range, an emoji with its modifiers), past leading blanks and
// invisible format characters; empty when nothing visible is left.
QString initialOf(const QString& name);

}  // namespace platform
