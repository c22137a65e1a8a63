#include "engine/util/random.h"

namespace eng {

void Random::seed(std::uint64_t seed) {
    state_ = seed * 0x9E3779B97F4A7C15ull + 1;
}

// splitmix64: small, fast and good enough for gameplay.
std::uint64_t Random::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float min, float max) {
    return min + (max - min) * value();
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(maxExclusive - min);
    return min + static_cast<int>(next() % span);
}

bool Random::chance(float percent) {
    return percent > 0 && range(0.0f, 100.0f) < percent;
}

}  // namespace eng
