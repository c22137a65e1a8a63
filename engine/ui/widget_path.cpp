#include "engine/ui/widget_path.h"

#include <vector>

#include "engine/scene/component_type.h"
#include "engine/scene/scene.h"
#include "engine/ui/widget.h"

namespace eng::ui {
namespace {

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) out.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return out;
}

bool matches(const GameObject& o, const std::string& name) {
    if (o.name == name) return true;
    for (auto& c : o.components())
        if (c->type().name() == name) return true;
    return false;
}

bool isWidget(const GameObject& o) {
    for (auto& c : o.components())
        if (c->isActiveAndEnabled() && dynamic_cast<const Widget*>(c.get())) return true;
    return false;
}

bool ancestorsMatch(const GameObject& o, const std::vector<std::string>& names) {
    int next = static_cast<int>(names.size()) - 2;
    for (const Transform* t = o.transform().parent(); t && next >= 0; t = t->parent())
        if (matches(t->gameObject(), names[next])) --next;
    return next < 0;
}

GameObject* search(GameObject& o, const std::vector<std::string>& names) {
    if (!o.activeInHierarchy() || o.destroyRequested()) return nullptr;
    if (o.name == names.back() && isWidget(o) && ancestorsMatch(o, names)) return &o;
    for (Transform* c : o.transform().children())
        if (GameObject* found = search(c->gameObject(), names)) return found;
    return nullptr;
}

}  // namespace

GameObject* findWidget(const Scene& scene, const std::string& path) {
    auto names = splitPath(path);
    if (names.empty()) return nullptr;
    for (GameObject* root : scene.roots())
        if (GameObject* found = search(*root, names)) return found;
    return nullptr;
}

}  // namespace eng::ui
