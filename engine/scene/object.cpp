/*
 * Gives each new object a slot in a shared table, taking freed slots before growing it, and
 * returns the slot on destruction.
 */
#include "engine/scene/object.h"

namespace eng {
namespace {

std::vector<std::uint32_t>& freeSlots() {
    static std::vector<std::uint32_t> list;
    return list;
}

}  // namespace

Object::Object() {
    auto& table = table_.slots;
    auto& free = freeSlots();
    // The first object made puts in entry 0, so that object gets slot 1.
    if (table.empty()) table.emplace_back();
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
    Slot& s = table_.slots[slot_];
    s.object = nullptr;
    ++s.generation;
    freeSlots().push_back(slot_);
}

}  // namespace eng
