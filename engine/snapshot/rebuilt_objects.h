#pragma once
#include <string>
#include <vector>

#include "engine/snapshot/snapshot.h"
#include "engine/snapshot/value_bytes.h"

namespace eng {

class Component;

// What a restore has built so far, numbered as the snapshot numbers it, so
// identities find it; discarded whole when the snapshot proves malformed.
class RebuiltObjects : public IdentityLookup {
  public:
    RebuiltObjects(Scene& scene, RestoreReport* report) : scene_(scene), report_(report) {}

    // A root or a child, counted in the snapshot's order.
    GameObject& create(const std::string& name, GameObject* parent);
    // The object's next component; null for one left out, which keeps its number.
    void add(Component* component) { components_.back().push_back(component); }
    std::size_t objectCount() const { return objects_.size(); }

    Object* at(std::size_t object, int component) const override;

    void skip(const std::string& what) {
        if (report_) report_->skipped.push_back(what);
    }
    [[noreturn]] void fail(const GameObject* at, const std::string& what) const;
    void discard();
    const std::vector<GameObject*>& roots() const { return roots_; }
    Scene& scene() { return scene_; }

  private:
    Scene& scene_;
    RestoreReport* report_;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> objects_;
    std::vector<std::vector<Component*>> components_;
};

// The object's path inside the snapshot, for messages.
std::string whereOf(const GameObject& obj);

}  // namespace eng
