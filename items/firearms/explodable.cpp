#include "items/firearms/explodable.h"

#include "engine/scene/game_object.h"

namespace Quillmoor {

IExplodable* findExplodableInParents(eng::GameObject& object) {
    for (eng::Transform* t = &object.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* e = dynamic_cast<IExplodable*>(c.get())) return e;
    return nullptr;
}

}  // namespace Quillmoor
