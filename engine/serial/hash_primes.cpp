/*
 * Picks prime bucket counts for a hash map, taking them from a table first and finding larger ones
 * by trial division.
 */
#include "engine/serial/hash_primes.h"

#include <array>

namespace eng {
namespace {
// Must stay in ascending order, because the lookup returns the first entry that is large enough.
constexpr std::array<std::int32_t, 72> kPrimes = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,
    71,      89,      107,     131,     163,     197,     239,     293,     353,
    431,     521,     631,     761,     919,     1103,    1327,    1597,    1931,
    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,
    62851,   75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,
    324449,  389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263,
    1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
constexpr std::int32_t kMaxPrimeArrayLength = 0x7FEFFFFD;
constexpr std::int32_t kHashPrime = 101;

bool isPrime(std::int32_t n) {
    if ((n & 1) == 0) return n == 2;
    // The 64-bit divisor keeps d * d from overflowing: for n near 2^31 the loop ends at 46341,
    // whose square exceeds a 32-bit int.
    for (std::int64_t d = 3; d * d <= n; d += 2)
        if (n % d == 0) return false;
    return true;
}
}  // namespace

std::int32_t hashPrimeAtLeast(std::int32_t min) {
    for (std::int32_t p : kPrimes)
        if (p >= min) return p;
    // Setting the low bit starts on an odd number, so steps of 2 skip the even ones.
    for (std::int64_t i = min | 1; i < 0x7fffffff; i += 2) {
        auto n = static_cast<std::int32_t>(i);
        if (isPrime(n) && (n - 1) % kHashPrime != 0) return n;
    }
    return min;
}

std::int32_t expandedHashSize(std::int32_t oldSize) {
    std::int64_t newSize = 2 * static_cast<std::int64_t>(oldSize);
    // Doubling 1,100,000,000 passes the cap, so the cap is returned; doubling 3 gives 6, which
    // becomes 7.
    if (newSize > kMaxPrimeArrayLength && kMaxPrimeArrayLength > oldSize)
        return kMaxPrimeArrayLength;
    return hashPrimeAtLeast(static_cast<std::int32_t>(newSize));
}

}  // namespace eng
