#include "items/handheld/usable.h"

#include "engine/scene/game_object.h"

namespace Quillmoor {

namespace {
template <class I>
I* findOn(eng::GameObject& object) {
    for (eng::Component* c : object.getComponents<eng::Component>())
        if (auto* i = dynamic_cast<I*>(c)) return i;
    return nullptr;
}
}  // namespace

IUsable* findUsable(eng::GameObject& object) {
    return findOn<IUsable>(object);
}

IFlippable* findFlippable(eng::GameObject& object) {
    return findOn<IFlippable>(object);
}

}  // namespace Quillmoor
