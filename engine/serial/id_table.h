#pragma once
#include <cstdint>
#include <vector>

namespace eng::nrbf {

// Object ids of a stream mapped to indices: open addressing with no per-entry
// allocation, since a large stream holds thousands of ids. The hash is seeded
// per process so that crafted ids cannot make every lookup collide.
class IdTable {
  public:
    static constexpr std::uint32_t kMissing = 0xffffffffu;

    IdTable();

    // False when the id is present already.
    bool insert(std::int32_t id, std::uint32_t index) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        Slot& s = probe(id);
        if (s.index != kMissing) return false;
        s = {id, index};
        ++count_;
        return true;
    }
    std::uint32_t find(std::int32_t id) const {
        if (slots_.empty()) return kMissing;
        return const_cast<IdTable*>(this)->probe(id).index;
    }
    std::size_t capacityBytes() const { return slots_.capacity() * sizeof(Slot); }
    // Room for n ids without growing.
    void reserve(std::size_t n) {
        std::size_t size = 16;
        while (size < 2 * n) size *= 2;
        if (size > slots_.size()) {
            std::vector<Slot> old = std::move(slots_);
            slots_.assign(size, Slot{});
            for (const Slot& s : old)
                if (s.index != kMissing) probe(s.id) = s;
        }
    }

  private:
    struct Slot {
        std::int32_t id = 0;
        std::uint32_t index = kMissing;
    };
    Slot& probe(std::int32_t id) {
        std::size_t mask = slots_.size() - 1;
        std::uint32_t h = static_cast<std::uint32_t>(id) ^ seed_;
        h ^= h >> 16;
        h *= 0x85ebca6bu;
        h ^= h >> 13;
        h *= 0xc2b2ae35u;
        h ^= h >> 16;
        std::size_t i = h & mask;
        while (slots_[i].index != kMissing && slots_[i].id != id) i = (i + 1) & mask;
        return slots_[i];
    }
    void grow() { reserve(slots_.empty() ? 8 : slots_.size()); }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
    std::uint32_t seed_;
};

}  // namespace eng::nrbf
