#pragma once
#include "engine/scene/game_object.h"
#include "engine/ui/widget.h"

namespace eng::ui {

// Fades, disables or lets the pointer through a whole subtree. Alphas of
// nested groups multiply; a subtree is interactable only when every group
// above it is; a group that does not block lets the pointer pass to what lies
// beneath. A group faded to alpha 0 still blocks unless told not to.
class Group final : public Widget {
    QM_COMPONENT(Group)
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksPointer = true;
};

// The combined effect of the groups on an object and above it.
struct GroupEffect {
    float alpha = 1;
    bool interactable = true;
    bool blocksPointer = true;
};
GroupEffect groupEffectAt(const GameObject& object);

}  // namespace eng::ui
