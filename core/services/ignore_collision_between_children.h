#pragma once
#include <vector>

#include "engine/scene/component.h"

namespace eng {
class Collider;
}

namespace Quillmoor {

// Keeps the colliders of one object tree from colliding with each other, and
// exempts the tree from another object on request.
class IgnoreCollisionBetweenChildren : public eng::Component {
    QM_COMPONENT(IgnoreCollisionBetweenChildren)
  public:
    std::vector<eng::Ref<eng::Collider>> _colliders;

    void onCreated() override;
    void IgnoreAllChildrenBetweenEachOther();
    void UnIgnoreAllChildrenBetweenEachOther();
    void IgnoreCollisionWith(eng::GameObject& other);
    void UnIgnoreCollisionWith(eng::GameObject& other);

  private:
    void refreshColliders();
    void setAmongChildren(bool ignore);
    void setAgainst(eng::GameObject& other, bool ignore);
};

}  // namespace Quillmoor
