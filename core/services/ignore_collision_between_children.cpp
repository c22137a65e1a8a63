#include "core/services/ignore_collision_between_children.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/fields.h"

namespace Quillmoor {

void IgnoreCollisionBetweenChildren::onCreated() {
    // A tree rebuilt from a saved room has its pairs back with its colliders.
    if (_colliders.empty()) IgnoreAllChildrenBetweenEachOther();
}

void IgnoreCollisionBetweenChildren::refreshColliders() {
    _colliders.clear();
    for (eng::Collider* c : gameObject().getComponentsInChildren<eng::Collider>(true))
        _colliders.push_back(c);
}

// Quadratic in the tree's colliders; runs once per tree.
void IgnoreCollisionBetweenChildren::setAmongChildren(bool ignore) {
    refreshColliders();
    for (std::size_t i = 0; i < _colliders.size(); ++i)
        for (std::size_t j = i + 1; j < _colliders.size(); ++j)
            eng::Physics::ignoreCollision(_colliders[i], _colliders[j], ignore);
}

void IgnoreCollisionBetweenChildren::setAgainst(eng::GameObject& other, bool ignore) {
    refreshColliders();
    auto theirs = other.getComponentsInChildren<eng::Collider>(true);
    for (const auto& mine : _colliders)
        for (eng::Collider* c : theirs)
            eng::Physics::ignoreCollision(mine, eng::Ref<eng::Collider>(c), ignore);
}

void IgnoreCollisionBetweenChildren::IgnoreAllChildrenBetweenEachOther() {
    setAmongChildren(true);
}
void IgnoreCollisionBetweenChildren::UnIgnoreAllChildrenBetweenEachOther() {
    setAmongChildren(false);
}
void IgnoreCollisionBetweenChildren::IgnoreCollisionWith(eng::GameObject& other) {
    setAgainst(other, true);
}
void IgnoreCollisionBetweenChildren::UnIgnoreCollisionWith(eng::GameObject& other) {
    setAgainst(other, false);
}

QM_COMPONENT_TYPE(IgnoreCollisionBetweenChildren, eng::ExecutionOrder::Default,
                  f("_colliders", &IgnoreCollisionBetweenChildren::_colliders));

}  // namespace Quillmoor
