/*
 * Keeps what a restore has built in lists whose positions are the snapshot's numbers, so that an
 * identity is found by index. Each new object opens a component list of its own, and a failed
 * restore is undone through the roots.
 */
#include "engine/snapshot/rebuilt_objects.h"

#include "engine/scene/component_type.h"
#include "engine/scene/scene.h"

namespace eng {

std::string whereOf(const GameObject& obj) {
    const Transform* parent = obj.transform().parent();
    return parent ? whereOf(parent->gameObject()) + "/" + obj.name : obj.name;
}

GameObject& RebuiltObjects::create(const std::string& name, GameObject* parent) {
    GameObject* obj =
        parent ? scene_.createObject(name, &parent->transform()) : scene_.createDormantObject(name);
    if (!parent) roots_.push_back(obj);
    objects_.push_back(obj);
    // Stays in step with objects_, as at() uses one index for both.
    components_.emplace_back();
    return *obj;
}

// A negative component asks for the object itself. For an object 0 with two components, (0, -1)
// gives the object, (0, 1) its second component, and (0, 2) throws.
Object* RebuiltObjects::at(std::size_t object, int component) const {
    if (object >= objects_.size()) throw FieldError("no object " + std::to_string(object));
    if (component < 0) return objects_[object];
    const auto& comps = components_[object];
    if (static_cast<std::size_t>(component) >= comps.size())
        throw FieldError("no component " + std::to_string(component) + " of object " +
                         std::to_string(object));
    return comps[static_cast<std::size_t>(component)];  // null for a component left out
}

void RebuiltObjects::fail(const GameObject* at, const std::string& what) const {
    throw SnapshotError((at ? whereOf(*at) + ": " : std::string()) + what);
}

void RebuiltObjects::discard() {
    for (GameObject* r : roots_) scene_.destroyImmediate(r);
    roots_.clear();
    objects_.clear();
    components_.clear();
}

}  // namespace eng
