#pragma once
#include <unordered_map>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace Quillmoor {

// The first T in an object or its parents, as GameObject::getComponentInParent
// finds it, remembering each object's own answer so that many lookups under
// the same parents test each object's components once. For one moment only:
// it does not notice components that come or go.
template <class T>
class ParentLookup {
  public:
    T* find(eng::GameObject& object) {
        for (eng::Transform* t = &object.transform(); t; t = t->parent())
            if (T* found = own(t->gameObject())) return found;
        return nullptr;
    }

  private:
    T* own(eng::GameObject& object) {
        auto [it, added] = own_.try_emplace(&object, nullptr);
        if (added) it->second = object.getComponent<T>();
        return it->second;
    }
    std::unordered_map<const eng::GameObject*, T*> own_;
};

}  // namespace Quillmoor
