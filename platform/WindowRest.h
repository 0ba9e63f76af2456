#pragma once

class QWidget;

namespace platform {

class Timer;

// The window rests while nothing on it can be seen: what only moves for the eye (a ticker's
// steps, a carousel's turns, a countdown's seconds) holds its timer while the window it is on
// is hidden or minimized, or covered by an alert (which dims it and takes every touch: a frame
// beneath would repaint the alert's whole dimmed layer too), and goes on with the time it had
// left when the window is back.
class WindowRest {
public:
    // Holds timer whenever owner's window is hidden or minimized, for as long as both live.
    static void holdWhileHidden(Timer* timer, QWidget* owner);
    // Whether widget's window cannot be seen: hidden, minimized or under an alert.
    static bool isResting(const QWidget* widget);
};

}  // namespace platform
