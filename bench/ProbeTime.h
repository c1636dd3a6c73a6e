#pragma once

// What the probe programs tell app_bench on their standard output: a line
// "<event> at <the steady clock's time in nanoseconds>". The steady clock is the system's
// monotonic clock, the same in every process, so app_bench compares it with its own.

#include <chrono>
#include <cstdio>

namespace bench {

inline void PrintProbeTime(const char* event)
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("%s at %lld\n", event,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stdout);
}

}  // namespace bench
