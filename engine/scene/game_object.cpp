#include "engine/scene/game_object.h"

#include <algorithm>

#include "engine/scene/component_type.h"
#include "engine/scene/scene.h"

namespace eng {

GameObject::GameObject(Scene& scene, std::string n)
    : name(std::move(n)), scene_(scene), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    scene_.activeChanged(*this);
}

Component* GameObject::addComponent(const ComponentType& type) {
    return attach(type.create());
}

Component* GameObject::attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    const ComponentType& type = c->type();
    c->owner_ = this;
    c->transform_ = &transform_;
    c->order_ = type.executionOrder();
    components_.push_back(std::move(component));
    componentTypes_.push_back(&type);
    scene_.componentAttached(*c);
    return c;
}

void GameObject::removeComponentEntry(const Component& component) {
    auto at = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& p) { return p.get() == &component; });
    if (at == components_.end()) return;
    // Both lists are whole again before the component's destructor runs.
    std::unique_ptr<Component> going = std::move(*at);
    componentTypes_.erase(componentTypes_.begin() + (at - components_.begin()));
    components_.erase(at);
}

std::string GameObject::path() const {
    std::string p = "/" + name;
    for (const Transform* t = transform_.parent(); t; t = t->parent())
        p = "/" + t->gameObject().name + p;
    return p;
}

int GameObject::rootIndex() const {
    const auto& roots = scene_.roots();
    auto it = std::find(roots.begin(), roots.end(), this);
    return it == roots.end() ? -1 : static_cast<int>(it - roots.begin());
}

void GameObject::beforeParentChange() {
    scene_.parentChanging(*this);
}
void GameObject::afterParentChange() {
    scene_.parentChanged(*this);
}

}  // namespace eng
