#pragma once

#include <QFlags>

namespace platform {

// What an overlay on the window is, so sign-out can clear loading views, blockers, masks and
// sheets while alerts stay.
enum class OverlayKind {
    Alert = 0x01,
    Sheet = 0x02,
    Loading = 0x04,
    Mask = 0x08,
    Blocker = 0x10,
    Hud = 0x20,
    Notice = 0x40,
    Other = 0x80,
};
Q_DECLARE_FLAGS(OverlayKinds, OverlayKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(OverlayKinds)

inline constexpr OverlayKinds kAllOverlayKinds = OverlayKinds(0xff);

}  // namespace platform
