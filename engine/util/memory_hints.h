#pragma once
// Where a pass over scattered objects will read, gathered once and asked for
// all together at its start: a walk down a tree otherwise waits for each
// level's memory before it learns where the next level lies. A hint only:
// when the objects move or die the list asks for memory nobody reads.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/util/prefetch.h"

namespace eng {

class MemoryHints {
  public:
    // Every cache line of `bytes` bytes from `start`.
    void add(const void* start, std::size_t bytes) {
        auto first = reinterpret_cast<std::uintptr_t>(start) & ~(kLine - 1);
        auto end = reinterpret_cast<std::uintptr_t>(start) + bytes;
        for (std::uintptr_t line = first; line < end; line += kLine)
            lines_.push_back(reinterpret_cast<const void*>(line));
    }
    void ask() const {
        for (const void* line : lines_) prefetch(line);
    }
    bool empty() const { return lines_.empty(); }

  private:
    static constexpr std::uintptr_t kLine = kCacheLine;
    std::vector<const void*> lines_;
};

}  // namespace eng
