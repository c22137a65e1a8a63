#pragma once
// Passes over every body, renderer or component each frame find each one in
// memory of its own, and wait on memory more than they compute. Asking for
// the objects a few places ahead lets them arrive while the ones before are
// worked on. A hint only: nothing is read, and a wrong guess costs nothing.
#include <cstddef>
#include <vector>

namespace eng {

inline constexpr std::size_t kCacheLine = 64;

inline void prefetch(const void* p) {
    __builtin_prefetch(p);
}

// The first `lines` cache lines from `p`.
inline void prefetchLines(const void* p, int lines) {
    for (int i = 0; i < lines; ++i) prefetch(static_cast<const char*>(p) + kCacheLine * i);
}

// The object `ahead` places on from `i` in a list of pointers, and the
// memory that `also` names of the one half as far on, whose object has
// arrived by then.
template <class T, class Also>
void prefetchAhead(const std::vector<T*>& list, std::size_t i, Also&& also, std::size_t ahead = 8) {
    if (i + ahead < list.size()) prefetch(list[i + ahead]);
    if (i + ahead / 2 < list.size()) also(*list[i + ahead / 2]);
}

}  // namespace eng
