#include "engine/util/clock.h"

#include <chrono>

#include "engine/time/time.h"

namespace eng {

std::int64_t Clock::utcTicks() {
    if (deterministic_) {
        // 2026-01-01T00:00:00Z, then the run's own clock.
        constexpr std::int64_t start = kUnixEpochTicks + 1'767'225'600LL * kTicksPerSecond;
        return start + static_cast<std::int64_t>(Time::unscaledTime() * kTicksPerSecond);
    }
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochTicks +
           std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

}  // namespace eng
