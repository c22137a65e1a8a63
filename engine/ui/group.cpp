#include "engine/ui/group.h"

#include "engine/scene/fields.h"

namespace eng::ui {

GroupEffect groupEffectAt(const GameObject& object) {
    GroupEffect e;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (Group* g : t->gameObject().getComponents<Group>()) {
            if (!g->isActiveAndEnabled()) continue;
            e.alpha *= g->alpha;
            e.interactable = e.interactable && g->interactable;
            e.blocksPointer = e.blocksPointer && g->blocksPointer;
        }
    }
    return e;
}

QM_COMPONENT_TYPE(Group, ExecutionOrder::Default, f("alpha", &Group::alpha);
                  f("interactable", &Group::interactable);
                  f("blocksPointer", &Group::blocksPointer));

}  // namespace eng::ui
