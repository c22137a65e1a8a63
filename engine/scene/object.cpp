#include "engine/scene/object.h"

#include <vector>

namespace eng {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Slot 0 is never handed out, so a default Ref always reads as none.
std::vector<Slot>& slots() {
    static std::vector<Slot> table(1);
    return table;
}
std::vector<std::uint32_t>& freeSlots() {
    static std::vector<std::uint32_t> list;
    return list;
}

}  // namespace

Object::Object() {
    auto& table = slots();
    auto& free = freeSlots();
    if (free.empty()) {
        slot_ = static_cast<std::uint32_t>(table.size());
        table.emplace_back();
    } else {
        slot_ = free.back();
        free.pop_back();
    }
    table[slot_].object = this;
    generation_ = table[slot_].generation;
}

Object::~Object() {
    Slot& s = slots()[slot_];
    s.object = nullptr;
    ++s.generation;
    freeSlots().push_back(slot_);
}

Object* Object::lookup(std::uint32_t slot, std::uint32_t generation) {
    auto& table = slots();
    if (slot == 0 || slot >= table.size()) return nullptr;
    const Slot& s = table[slot];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace eng
