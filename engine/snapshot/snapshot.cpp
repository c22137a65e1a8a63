#include "engine/snapshot/snapshot.h"

#include <unordered_map>

#include "engine/scene/component_type.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"

namespace eng {

using json = nlohmann::json;

namespace {

bool written(const Component& c) {
    return !c.destroyRequested() && !c.leftOutOfSnapshots();
}

// Identities: an object is {"$id": [n]}, its k-th component {"$id": [n, k]},
// numbered depth first in the order written.
class Identities {
  public:
    void number(const GameObject& obj) {
        int n = next_++;
        ids_[&obj] = {n, -1};
        int k = 0;
        for (const auto& c : obj.components())
            if (written(*c)) ids_[c.get()] = {n, k++};
        for (const Transform* child : obj.transform().children())
            if (!child->gameObject().destroyRequested()) number(child->gameObject());
    }
    json of(const Object& target) const {
        if (auto it = ids_.find(&target); it != ids_.end()) {
            auto [n, k] = it->second;
            json id = json::object();
            id["$id"] = k < 0 ? json::array({n}) : json::array({n, k});
            return id;
        }
        if (auto* obj = dynamic_cast<const GameObject*>(&target)) return obj->path();
        if (auto* c = dynamic_cast<const Component*>(&target)) return c->gameObject().path();
        return nullptr;
    }

  private:
    int next_ = 0;
    std::unordered_map<const Object*, std::pair<int, int>> ids_;
};

json vec3(Vec3 v) {
    return json::array({v.x, v.y, v.z});
}

json writeObject(const GameObject& obj, const FieldWriteContext& ctx) {
    const Transform& t = obj.transform();
    json comps = json::array();
    for (const auto& c : obj.components()) {
        if (!written(*c)) continue;
        json fields = json::object();
        for (const FieldInfo& f : c->type().fields())
            if (!f.readOnly) fields[f.name] = f.save(*c, ctx);
        comps.push_back({{"type", c->type().name()},
                         {"enabled", c->enabled()},
                         {"started", c->started()},
                         {"fields", std::move(fields)}});
    }
    json children = json::array();
    for (const Transform* child : t.children())
        if (!child->gameObject().destroyRequested())
            children.push_back(writeObject(child->gameObject(), ctx));
    return {{"name", obj.name},
            {"tag", obj.tag},
            {"layer", Layers::name(obj.layer)},
            {"active", obj.activeSelf()},
            {"position", vec3(t.localPosition())},
            {"rotation", t.localRotation()},
            {"scale", vec3(t.localScale())},
            {"components", std::move(comps)},
            {"children", std::move(children)}};
}

// --- rebuilding -----------------------------------------------------------

std::string whereOf(const GameObject& obj) {
    const Transform* parent = obj.transform().parent();
    return parent ? whereOf(parent->gameObject()) + "/" + obj.name : obj.name;
}

struct PendingComponent {
    Component* component;
    const json* fields;
};

class Rebuilder {
  public:
    Rebuilder(Scene& scene, RestoreReport* report) : scene_(scene), report_(report) {}

    GameObject* buildRoot(const json& node) {
        GameObject* root = scene_.createDormantObject(text(node, "name", "GameObject"));
        roots_.push_back(root);
        fill(*root, node);
        return root;
    }

    void loadFields() {
        FieldReadContext ctx;
        ctx.resolve = [this](const std::string& path) { return scene_.find(path); };
        ctx.identity = [this](const json& id) { return lookup(id); };
        // Fields whose setters would undo others' effect come last.
        for (bool late : {false, true})
            for (const PendingComponent& p : pending_) {
                ctx.owner = &p.component->gameObject();
                loadComponent(*p.component, *p.fields, ctx, late);
            }
        pending_.clear();
    }

    void discard() {
        for (GameObject* r : roots_) scene_.destroyImmediate(r);
        roots_.clear();
    }

    const std::vector<GameObject*>& roots() const { return roots_; }

  private:
    [[noreturn]] void fail(const GameObject* at, const std::string& what) const {
        throw SnapshotError((at ? whereOf(*at) + ": " : std::string()) + what);
    }
    void skip(const std::string& what) {
        if (report_) report_->skipped.push_back(what);
    }

    std::string text(const json& node, const char* key, const char* fallback) const {
        if (!node.contains(key)) return fallback;
        if (!node[key].is_string()) fail(nullptr, std::string("\"") + key + "\" must be a text");
        return node[key].get<std::string>();
    }

    Vec3 vec(const json& node, const char* key, Vec3 fallback, const GameObject& at) const {
        if (!node.contains(key)) return fallback;
        const json& v = node[key];
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
            !v[2].is_number())
            fail(&at, std::string("\"") + key + "\" must be three numbers");
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }

    void fill(GameObject& obj, const json& node) {
        if (!node.is_object()) fail(&obj, "an object must be a JSON object");
        objects_.push_back(&obj);
        components_.emplace_back();
        std::size_t index = objects_.size() - 1;
        obj.tag = text(node, "tag", "Untagged");
        std::string layer = text(node, "layer", "Default");
        obj.layer = Layers::index(layer);
        if (obj.layer < 0) fail(&obj, "unknown layer \"" + layer + "\"");
        Transform& t = obj.transform();
        t.setLocalPosition(vec(node, "position", {0, 0, 0}, obj));
        if (node.contains("rotation")) {
            if (!node["rotation"].is_number()) fail(&obj, "\"rotation\" must be a number");
            t.setLocalRotation(node["rotation"].get<float>());
        }
        t.setLocalScale(vec(node, "scale", {1, 1, 1}, obj));
        if (node.contains("active") && !node["active"].is_boolean())
            fail(&obj, "\"active\" must be true or false");
        if (!node.value("active", true)) obj.setActive(false);
        if (node.contains("components")) {
            if (!node["components"].is_array()) fail(&obj, "\"components\" must be a list");
            for (const json& c : node["components"]) addComponent(obj, c, index);
        }
        if (node.contains("children")) {
            if (!node["children"].is_array()) fail(&obj, "\"children\" must be a list");
            for (const json& c : node["children"]) {
                if (!c.is_object()) fail(&obj, "a child must be a JSON object");
                GameObject* child =
                    scene_.createObject(text(c, "name", "GameObject"), &obj.transform());
                fill(*child, c);
            }
        }
    }

    void addComponent(GameObject& obj, const json& c, std::size_t index) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            fail(&obj, "a component needs a \"type\"");
        const std::string& typeName = c["type"].get_ref<const std::string&>();
        const ComponentType* type = ComponentRegistry::find(typeName);
        // Kept in the numbering, so later components keep their identities.
        if (!type || type->isAbstract()) {
            skip(whereOf(obj) + ": component " + typeName);
            components_[index].push_back(nullptr);
            return;
        }
        for (const char* key : {"enabled", "started"})
            if (c.contains(key) && !c[key].is_boolean())
                fail(&obj, typeName + ": \"" + key + "\" must be true or false");
        if (c.contains("fields") && !c["fields"].is_object())
            fail(&obj, typeName + ": \"fields\" must be an object");
        Component* comp = obj.addComponent(*type);
        components_[index].push_back(comp);
        if (!c.value("enabled", true)) comp->setEnabled(false);
        if (c.value("started", false)) scene_.markStarted(*comp);
        if (c.contains("fields")) pending_.push_back({comp, &c["fields"]});
    }

    Object* lookup(const json& id) const {
        const json& n = id["$id"];
        auto index = [](const json& v) { return v.is_number_integer() && v.get<long long>() >= 0; };
        if (!n.is_array() || n.empty() || n.size() > 2 || !index(n[0]))
            throw FieldError("a bad identity " + id.dump());
        std::size_t o = n[0].get<std::size_t>();
        if (o >= objects_.size()) throw FieldError("no object " + std::to_string(o));
        if (n.size() == 1) return objects_[o];
        if (!index(n[1])) throw FieldError("a bad identity " + id.dump());
        std::size_t k = n[1].get<std::size_t>();
        if (k >= components_[o].size()) throw FieldError("no component " + id.dump());
        return components_[o][k];  // null for a component left out
    }

    void loadComponent(Component& comp, const json& fields, const FieldReadContext& ctx,
                       bool late) {
        const ComponentType& type = comp.type();
        for (auto& [name, value] : fields.items()) {
            const FieldInfo* f = type.field(name);
            if (!f) {
                if (!late) skip(whereOf(comp.gameObject()) + ": " + type.name() + "." + name);
                continue;
            }
            if (f->restoredLast != late || f->readOnly) continue;
            try {
                f->load(comp, value, ctx);
            } catch (const FieldError& e) {
                // A reference to an object gone since leaves the field as it was.
                skip(whereOf(comp.gameObject()) + ": " + type.name() + "." + name + ": " +
                     e.what());
            } catch (const json::exception&) {
                fail(&comp.gameObject(), type.name() + "." + name + ": wrong type of value");
            }
        }
    }

    Scene& scene_;
    RestoreReport* report_;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> objects_;
    std::vector<std::vector<Component*>> components_;
    std::vector<PendingComponent> pending_;
};

}  // namespace

json snapshotObjects(const std::vector<GameObject*>& roots) {
    Identities ids;
    for (const GameObject* r : roots)
        if (!r->destroyRequested()) ids.number(*r);
    FieldWriteContext ctx;
    ctx.identify = [&ids](const Object& target) { return ids.of(target); };
    json objects = json::array();
    for (const GameObject* r : roots)
        if (!r->destroyRequested()) objects.push_back(writeObject(*r, ctx));
    return {{"objects", std::move(objects)}};
}

std::vector<GameObject*> buildObjects(Scene& scene, const json& snapshot, RestoreReport* report) {
    if (!snapshot.is_object() || !snapshot.contains("objects") || !snapshot["objects"].is_array())
        throw SnapshotError("a snapshot holds a list of \"objects\"");
    Rebuilder b(scene, report);
    try {
        for (const json& node : snapshot["objects"]) {
            if (!node.is_object()) throw SnapshotError("an object must be a JSON object");
            b.buildRoot(node);
        }
        b.loadFields();
    } catch (...) {
        b.discard();
        throw;
    }
    return b.roots();
}

void activateRestored(Scene& scene, const std::vector<GameObject*>& roots) {
    for (GameObject* r : roots) scene.activateTree(*r);
}

}  // namespace eng
