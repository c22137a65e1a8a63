#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {

class GameObject;

// Whether a component goes into snapshots: not when it is on its way out, nor
// when it belongs to the pointer rather than the room.
inline bool captured(const Component& c) {
    return !c.destroyRequested() && !c.leftOutOfSnapshots();
}

// Where an object stands in a snapshot: its root, its place in that root's
// objects depth first, and for a component its place among the object's.
struct Identity {
    std::uint32_t root = 0;
    std::uint32_t object = 0;
    std::int32_t component = -1;  // -1: the object itself
};

// The identities of the objects being captured, found by their slot. Each
// root counts its objects from 0, so a root's bytes do not change when
// another root gains or loses objects.
class ObjectNumbering {
  public:
    // Numbers the root and everything under it not being destroyed; returns
    // how many objects that is.
    std::uint32_t number(const GameObject& root, std::uint32_t rootIndex);
    const Identity* find(const Object& target) const {
        if (target.slot() >= bySlot_.size()) return nullptr;
        const Entry& e = bySlot_[target.slot()];
        return e.generation == target.generation() ? &e.id : nullptr;
    }

  private:
    void numberObject(const GameObject& obj, std::uint32_t rootIndex, std::uint32_t& next);
    void put(const Object& o, Identity id);

    struct Entry {
        std::uint32_t generation = 0;  // 0: not in the snapshot
        Identity id;
    };
    std::vector<Entry> bySlot_;
};

}  // namespace eng
