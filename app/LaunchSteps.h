#pragma once

namespace app {

// The launch's time line for the start-up benchmark. When the environment variable
// BROKER_LAUNCH_STEPS is set, each mark is written to standard output as
// "launch-step <name> <ns>", ns being the monotonic clock (CLOCK_MONOTONIC, shared by every
// process, so the benchmark compares it with the moment it started the program). Otherwise a
// mark costs one flag test.
class LaunchSteps {
public:
    static bool enabled();
    static void mark(const char* step);
    // Nanoseconds on the monotonic clock.
    static long long now();
};

}  // namespace app
