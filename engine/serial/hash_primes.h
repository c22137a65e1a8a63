#pragma once
#include <cstdint>

namespace eng {

// The bucket counts of the platform's hash map: the smallest prime of its
// table at or above min, or beyond the table the next suitable prime.
std::int32_t hashPrimeAtLeast(std::int32_t min);
// The bucket count the map grows to when full at oldSize entries.
std::int32_t expandedHashSize(std::int32_t oldSize);

}  // namespace eng
