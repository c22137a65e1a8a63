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
    c->owner_ = this;
    c->order_ = c->type().executionOrder();
    components_.push_back(std::move(component));
    scene_.componentAttached(*c);
    return c;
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
