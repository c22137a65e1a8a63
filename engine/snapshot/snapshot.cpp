// Rebuilding from a snapshot's JSON form, as room files hold it.
#include "engine/snapshot/snapshot.h"

#include <limits>

#include "engine/scene/component_type.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/snapshot/rebuilt_objects.h"

namespace eng {

using json = nlohmann::json;

namespace {

// A component already built whose fields wait for loadFields. The fields pointer leads into the
// caller's JSON, which must stay alive and unchanged until then.
struct PendingComponent {
    Component* component;
    const json* fields;
};

// Rebuilds in two passes: buildRoot makes and numbers the objects and components, then loadFields
// sets the fields. The split is needed because a field may refer to an object that comes later in
// the snapshot.
class JsonRebuilder {
  public:
    JsonRebuilder(Scene& scene, RestoreReport* report) : built_(scene, report) {}

    void buildRoot(const json& node) {
        if (!node.is_object()) throw SnapshotError("an object must be a JSON object");
        fill(built_.create(text(node, "name", "GameObject"), nullptr), node);
    }

    // Call after the last buildRoot: identities and paths are looked up among what is built by
    // then.
    void loadFields() {
        FieldReadContext ctx;
        ctx.resolve = [this](const std::string& path) { return built_.scene().find(path); };
        ctx.identity = [this](const json& id) { return lookup(id); };
        // Fields whose setters would undo others' effect come last.
        for (bool late : {false, true})
            for (const PendingComponent& p : pending_) {
                ctx.owner = &p.component->gameObject();
                loadComponent(*p.component, *p.fields, ctx, late);
            }
        pending_.clear();
    }

    RebuiltObjects& built() { return built_; }

  private:
    // A missing key gives the fallback, but a value of another type fails the whole restore. The
    // message has no object path, as the name is read before its object exists.
    std::string text(const json& node, const char* key, const char* fallback) const {
        if (!node.contains(key)) return fallback;
        if (!node[key].is_string())
            built_.fail(nullptr, std::string("\"") + key + "\" must be a text");
        return node[key].get<std::string>();
    }

    Vec3 vec(const json& node, const char* key, Vec3 fallback, const GameObject& at) const {
        if (!node.contains(key)) return fallback;
        const json& v = node[key];
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
            !v[2].is_number())
            built_.fail(&at, std::string("\"") + key + "\" must be three numbers");
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }

    // Sets the object's own state, then its components, then its children, recursively. Components
    // must come before children: RebuiltObjects::add appends to the object created last, which
    // after the first child is no longer this one.
    void fill(GameObject& obj, const json& node) {
        obj.tag = text(node, "tag", "Untagged");
        std::string layer = text(node, "layer", "Default");
        obj.layer = Layers::index(layer);
        if (obj.layer < 0) built_.fail(&obj, "unknown layer \"" + layer + "\"");
        Transform& t = obj.transform();
        t.setLocalPosition(vec(node, "position", {0, 0, 0}, obj));
        if (node.contains("rotation")) {
            if (!node["rotation"].is_number()) built_.fail(&obj, "\"rotation\" must be a number");
            t.setLocalRotation(node["rotation"].get<float>());
        }
        t.setLocalScale(vec(node, "scale", {1, 1, 1}, obj));
        // value() throws a JSON type error when the stored value does not convert, so this check
        // comes first and gives a SnapshotError that names the object.
        if (node.contains("active") && !node["active"].is_boolean())
            built_.fail(&obj, "\"active\" must be true or false");
        if (!node.value("active", true)) obj.setActive(false);
        if (node.contains("components")) {
            if (!node["components"].is_array()) built_.fail(&obj, "\"components\" must be a list");
            for (const json& c : node["components"]) addComponent(obj, c);
        }
        if (node.contains("children")) {
            if (!node["children"].is_array()) built_.fail(&obj, "\"children\" must be a list");
            for (const json& c : node["children"]) {
                if (!c.is_object()) built_.fail(&obj, "a child must be a JSON object");
                fill(built_.create(text(c, "name", "GameObject"), &obj), c);
            }
        }
    }

    void addComponent(GameObject& obj, const json& c) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            built_.fail(&obj, "a component needs a \"type\"");
        const std::string& typeName = c["type"].get_ref<const std::string&>();
        const ComponentType* type = ComponentRegistry::find(typeName);
        // Kept in the numbering, so later components keep their identities.
        if (!type || type->isAbstract()) {
            built_.skip(whereOf(obj) + ": component " + typeName);
            // If the unknown type is the first of three, the other two still answer to 1 and 2,
            // and a reference to 0 finds null.
            built_.add(nullptr);
            return;
        }
        for (const char* key : {"enabled", "started"})
            if (c.contains(key) && !c[key].is_boolean())
                built_.fail(&obj, typeName + ": \"" + key + "\" must be true or false");
        if (c.contains("fields") && !c["fields"].is_object())
            built_.fail(&obj, typeName + ": \"fields\" must be an object");
        Component* comp = obj.addComponent(*type);
        built_.add(comp);
        if (!c.value("enabled", true)) comp->setEnabled(false);
        if (c.value("started", false)) built_.scene().markStarted(*comp);
        if (c.contains("fields")) pending_.push_back({comp, &c["fields"]});
    }

    // Takes [object] for an object and [object, component] for a component: [2, 0] is the first
    // component of the third object. A list of another shape or with a number out of range throws
    // FieldError.
    Object* lookup(const json& id) const {
        const json& n = id["$id"];
        // In range before narrowing, so a huge number cannot wrap onto another component.
        auto index = [](const json& v, long long most) {
            // Without the upper bound, component 4294967296 would narrow to 0 in a 32-bit int and
            // find the first component.
            return v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= most;
        };
        if (!n.is_array() || n.empty() || n.size() > 2 ||
            !index(n[0], std::numeric_limits<long long>::max()) ||
            (n.size() == 2 && !index(n[1], std::numeric_limits<int>::max())))
            throw FieldError("a bad identity " + id.dump());
        return built_.at(n[0].get<std::size_t>(), n.size() == 1 ? -1 : n[1].get<int>());
    }

    // Runs twice for each component, and a field is loaded in the one pass that matches its
    // restoredLast. Read-only fields are passed over without a report.
    void loadComponent(Component& comp, const json& fields, const FieldReadContext& ctx,
                       bool late) {
        const ComponentType& type = comp.type();
        for (auto& [name, value] : fields.items()) {
            const FieldInfo* f = type.field(name);
            if (!f) {
                if (!late)
                    built_.skip(whereOf(comp.gameObject()) + ": " + type.name() + "." + name);
                continue;
            }
            if (f->restoredLast != late || f->readOnly) continue;
            try {
                f->load(comp, value, ctx);
            } catch (const FieldError& e) {
                // A reference to an object gone since leaves the field as it was.
                built_.skip(whereOf(comp.gameObject()) + ": " + type.name() + "." + name + ": " +
                            e.what());
            } catch (const json::exception&) {
                // A value of the wrong type means a malformed snapshot and ends the restore, while
                // a FieldError costs just the one field.
                built_.fail(&comp.gameObject(), type.name() + "." + name + ": wrong type of value");
            }
        }
    }

    RebuiltObjects built_;
    std::vector<PendingComponent> pending_;
};

}  // namespace

std::vector<GameObject*> buildObjects(Scene& scene, const json& snapshot, RestoreReport* report) {
    if (!snapshot.is_object() || !snapshot.contains("objects") || !snapshot["objects"].is_array())
        throw SnapshotError("a snapshot holds a list of \"objects\"");
    JsonRebuilder b(scene, report);
    try {
        for (const json& node : snapshot["objects"]) b.buildRoot(node);
        b.loadFields();
    } catch (...) {
        // The objects were built straight into the scene, so they are taken out again on any
        // exception, also one that is not a SnapshotError.
        b.built().discard();
        throw;
    }
    return b.built().roots();
}

// Kept apart from buildObjects, so that the calls made here find every object built and the fields
// loaded, whichever root comes first.
void activateRestored(Scene& scene, const std::vector<GameObject*>& roots) {
    for (GameObject* r : roots) scene.activateTree(*r);
}

}  // namespace eng
