#pragma once
#include <cstdint>

namespace eng {

// UTC time in ticks of 100 nanoseconds since 0001-01-01. Headless runs use a
// clock that starts at a fixed instant and advances with real frame time, so
// two runs of one scenario stamp their objects alike.
class Clock {
  public:
    static std::int64_t utcTicks();
    static void setDeterministic(bool on) { deterministic_ = on; }
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    // 1970-01-01 in ticks since year 1.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  private:
    static inline bool deterministic_ = false;
};

}  // namespace eng
