#pragma once
// Contacts found during a step, held until the step is over.
#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/physics/physics_types.h"
#include "engine/scene/object.h"

namespace eng::detail {

struct ContactEvent {
    enum class Kind : std::uint8_t { Begin, End, TriggerEnter, TriggerExit };
    Kind kind = Kind::Begin;
    int count = 0;
    Ref<Collider> a, b;
    b2Contact* contact = nullptr;  // begins only, until their impulses are read
    ContactPoint points[2];        // normals from a toward b
    Vec2 relativeVelocity;         // a minus b
    Vec2 velocityA, velocityB;     // the bodies' own, before the solver
};

// One begin when two colliders start touching and one end when they stop, as
// components expect, though a collider of several shapes (a concave polygon)
// touches through several Box2D contacts at once.
class ContactBuffer final : public b2ContactListener {
  public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // Right after the step, while every contact that began is still alive.
    void readImpulses();
    // Calls the components; events raised meanwhile wait for the next delivery.
    void deliver();
    bool empty() const { return events_.empty(); }
    void clear() {
        events_.clear();
        touching_.clear();
    }

  private:
    using Pair = std::pair<const void*, const void*>;
    static Pair pairOf(b2Contact* contact);
    // Touching shape contacts per collider pair.
    std::map<Pair, int> touching_;
    std::vector<ContactEvent> events_;
    std::vector<ContactEvent> delivering_;
};

}  // namespace eng::detail
