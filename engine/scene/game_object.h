#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace eng {

class Scene;
class ComponentType;

// A final type is told by its exact type, far cheaper than a cast that
// searches the class hierarchy; the answer is the same.
template <class T>
T* componentAs(Component* c) {
    if constexpr (std::is_final_v<T>)
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

// An object's layer number. Every change of one is counted, so physics can
// tell that none changed without reading every object's layer each step.
class LayerNumber {
  public:
    LayerNumber() = default;
    LayerNumber(const LayerNumber&) = default;
    LayerNumber& operator=(int value) {
        if (value != value_) ++changes_;
        value_ = value;
        return *this;
    }
    LayerNumber& operator=(const LayerNumber& other) { return *this = other.value_; }
    operator int() const { return value_; }
    // Of any object's layer, ever: unchanged means no layer changed.
    static std::uint64_t changes() { return changes_; }

  private:
    int value_ = 0;
    static inline std::uint64_t changes_ = 0;
};

// An entity of the scene: name, tag, layer, active flag, transform and components.
class GameObject final : public Object {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    LayerNumber layer;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool destroyRequested() const { return destroyRequested_; }

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        return static_cast<T*>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* addComponent(const ComponentType& type);
    // Room for this many components, for builders that know the count.
    void reserveComponents(std::size_t n) { components_.reserve(n); }

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->destroyRequested_)
                if (auto* t = componentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyRequested_)
                if (auto* t = componentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    // Searches this object and its descendants, depth first in child order.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (auto* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    // The same into a list kept by the caller, which then allocates only to grow.
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive) {
        out.clear();
        collect<T>(out, includeInactive);
    }
    // Searches this object and its ancestors.
    template <class T>
    T* getComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // "/Root/Child/Name".
    std::string path() const;
    int rootIndex() const;

    // Transform hooks: keep the scene's root list and active state in step.
    void beforeParentChange();
    void afterParentChange();

  private:
    friend class Scene;
    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (!c->destroyRequested_)
                if (auto* t = componentAs<T>(c.get())) out.push_back(t);
        for (Transform* c : transform_.children()) c->gameObject().collect<T>(out, includeInactive);
    }
    Component* attach(std::unique_ptr<Component> component);

    Scene& scene_;
    alignas(64) Transform transform_;  // its hot parts a cache line each
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    std::size_t sceneSlot_ = 0;  // in the scene's list of objects
};

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

}  // namespace eng
