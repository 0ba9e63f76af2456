/*
 * Prints named launch steps with monotonic timestamps when an environment variable asks for them.
 */
#include "app/LaunchSteps.h"

#include <QtGlobal>
#include <chrono>
#include <cstdio>

namespace app {

bool LaunchSteps::enabled() {
    // Read once, on the first call; later changes to the environment have no effect.
    static const bool on = qEnvironmentVariableIsSet("BROKER_LAUNCH_STEPS");
    return on;
}

long long LaunchSteps::now() {
    // steady_clock is CLOCK_MONOTONIC with glibc.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void LaunchSteps::mark(const char* step) {
    if (enabled()) {
        std::printf("launch-step %s %lld\n", step, now());
    }
}

}  // namespace app
