#pragma once
// Timing helpers shared by the benchmarks that alternate the game and bare
// Box2D in blocks.
#include <chrono>

// Under `valgrind --tool=callgrind --instr-atstart=no` only what lies between
// these is counted; outside valgrind they do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define QM_COUNT_FROM_HERE CALLGRIND_START_INSTRUMENTATION
#define QM_COUNT_UNTIL_HERE CALLGRIND_STOP_INSTRUMENTATION
#else
#define QM_COUNT_FROM_HERE
#define QM_COUNT_UNTIL_HERE
#endif

namespace bench {

template <class Fn>
double secondsOf(Fn&& fn) {
    auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench
