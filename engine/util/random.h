#pragma once
#include <cstdint>

namespace eng {

// The one random source of the game. Float ranges include both ends; integer
// ranges exclude the upper end. Our own distributions keep runs repeatable
// across standard libraries.
class Random {
  public:
    static void seed(std::uint64_t seed);
    static float range(float min, float max);
    static int range(int min, int maxExclusive);
    static float value();               // in [0, 1]
    static bool chance(float percent);  // true with the given percent; 0 never

  private:
    static std::uint64_t next();
    static inline std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace eng
