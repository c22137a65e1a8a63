#include "engine/templates/prepared_template.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/scene/component_type.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/templates/templates.h"

namespace eng {

using json = nlohmann::json;

namespace {

const std::set<std::string> kNodeKeys = {"name",       "base",     "tag",      "layer",
                                         "active",     "position", "rotation", "scale",
                                         "components", "children", "$root"};

// Reads one node's tree into the prepared form, checking it as it goes.
class Preparer {
  public:
    Preparer(PreparedTemplate& out, const SourceName& source) : out_(out), source_(source) {}

    void node(const json& n, int parent, int templateRoot) {
        int index = static_cast<int>(out_.nodes.size());
        out_.nodes.emplace_back();
        out_.nodes[index].name = n.value("name", "GameObject");
        out_.nodes[index].parent = parent;
        for (auto& [key, value] : n.items())
            if (!kNodeKeys.count(key)) fail(index, "unknown key \"" + key + "\"");
        if (parent < 0 || n.value("$root", false)) templateRoot = index;
        place(out_.nodes[index], n, index);
        out_.nodes[index].templateRoot = templateRoot;
        if (n.contains("components")) {
            if (!n["components"].is_array()) fail(index, "\"components\" must be a list");
            out_.nodes[index].firstComponent = static_cast<int>(out_.parts.size());
            for (const json& c : n["components"]) component(index, c);
            out_.nodes[index].componentCount =
                static_cast<int>(out_.parts.size()) - out_.nodes[index].firstComponent;
        }
        if (n.contains("children")) {
            if (!n["children"].is_array()) fail(index, "\"children\" must be a list");
            for (const json& c : n["children"]) node(c, index, templateRoot);
        }
    }

    // Fields are matched after the whole tree, as they are loaded after it.
    void matchFields() {
        for (std::size_t i = 0; i < pendingFields_.size(); ++i) {
            auto [owner, fields] = pendingFields_[i];
            PreparedTemplate::Part& part = out_.parts[partOfPending_[i]];
            part.firstField = static_cast<int>(out_.fields.size());
            for (auto& [name, value] : fields->items()) {
                const FieldInfo* f = part.type->field(name);
                if (!f)
                    fail(where(owner) + ": " + part.type->name(), "unknown field \"" + name + "\"");
                out_.fields.push_back({f, &value});
            }
            part.fieldCount = static_cast<int>(out_.fields.size()) - part.firstField;
        }
    }

  private:
    [[noreturn]] void fail(const std::string& at, const std::string& what) const {
        std::string source = source_();
        throw TemplateError(source + ": " + (at.empty() ? "" : at + ": ") + what);
    }
    [[noreturn]] void fail(int index, const std::string& what) const { fail(where(index), what); }

    // "Root/Child", the place in the tree an error names.
    std::string where(int index) const {
        const PreparedTemplate::Node& n = out_.nodes[index];
        return n.parent < 0 ? n.name : where(n.parent) + "/" + n.name;
    }

    template <class T>
    T get(const json& n, const char* key, T fallback, int at, const char* what) const {
        if (!n.contains(key)) return fallback;
        try {
            return n[key].get<T>();
        } catch (const json::exception&) {
            fail(at, std::string("\"") + key + "\" must be " + what);
        }
    }

    Vec3 vec(const json& n, const char* key, Vec3 fallback, int at) const {
        if (!n.contains(key)) return fallback;
        const json& v = n[key];
        if (!v.is_array() || v.size() < 2 || v.size() > 3 || !v[0].is_number() ||
            !v[1].is_number() || (v.size() == 3 && !v[2].is_number()))
            fail(at, std::string("\"") + key + "\" must be two or three numbers");
        return {v[0].get<float>(), v[1].get<float>(),
                v.size() == 3 ? v[2].get<float>() : fallback.z};
    }

    void place(PreparedTemplate::Node& node, const json& n, int index) const {
        node.tag = get<std::string>(n, "tag", "Untagged", index, "a text");
        std::string layer = get<std::string>(n, "layer", "Default", index, "a layer name");
        node.layer = Layers::index(layer);
        if (node.layer < 0) fail(index, "unknown layer \"" + layer + "\"");
        node.position = vec(n, "position", {0, 0, 0}, index);
        node.rotation = get<float>(n, "rotation", 0.0f, index, "a number");
        node.scale = vec(n, "scale", {1, 1, 1}, index);
        node.active = get<bool>(n, "active", true, index, "true or false");
    }

    void component(int owner, const json& c) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            fail(owner, "a component needs a \"type\"");
        const std::string& typeName = c["type"].get_ref<const std::string&>();
        const ComponentType* type = ComponentRegistry::find(typeName);
        if (!type) fail(owner, "unknown component \"" + typeName + "\"");
        if (type->isAbstract()) fail(owner, "component \"" + typeName + "\" cannot be created");
        for (auto& [key, value] : c.items())
            if (key != "type" && key != "fields" && key != "enabled")
                fail(where(owner) + ": " + typeName, "unknown key \"" + key + "\"");
        PreparedTemplate::Part part;
        part.type = type;
        if (c.contains("enabled")) part.enabled = c["enabled"].get<bool>() ? 1 : 0;
        if (c.contains("fields")) {
            if (!c["fields"].is_object())
                fail(where(owner) + ": " + typeName, "\"fields\" must be an object");
            pendingFields_.push_back({owner, &c["fields"]});
            partOfPending_.push_back(out_.parts.size());
        }
        out_.parts.push_back(part);
    }

    PreparedTemplate& out_;
    const SourceName& source_;
    std::vector<std::pair<int, const json*>> pendingFields_;
    std::vector<std::size_t> partOfPending_;
};

}  // namespace

PreparedTemplate PreparedTemplate::prepare(const json& node, const SourceName& source) {
    PreparedTemplate out;
    Preparer p(out, source);
    p.node(node, -1, 0);
    p.matchFields();
    return out;
}

// --- building ------------------------------------------------------------

template <class T>
void PreparedBuilder::Scratch<T>::push(T v) {
    if (spilled.empty() && size < kInPlace) {
        inPlace[size++] = v;
        return;
    }
    if (spilled.empty()) spilled.assign(inPlace, inPlace + size);
    spilled.push_back(v);
    ++size;
}

GameObject* PreparedBuilder::buildTree(const PreparedTemplate& prepared) {
    built_.push({&prepared, objects_.size, components_.size});
    std::size_t first = objects_.size;
    for (const PreparedTemplate::Node& n : prepared.nodes) {
        GameObject* obj;
        if (n.parent < 0) {
            // Room for the "(Clone)" an instantiated root is given.
            std::string name;
            name.reserve(n.name.size() + 7);
            name = n.name;
            obj = scene_.createDormantObject(std::move(name));
        } else {
            obj = scene_.createObject(n.name, &objects_.data()[first + n.parent]->transform());
        }
        objects_.push(obj);
        obj->tag = n.tag;
        obj->layer = n.layer;
        Transform& t = obj->transform();
        t.setLocalPosition(n.position);
        t.setLocalRotation(n.rotation);
        t.setLocalScale(n.scale);
        if (!n.active) obj->setActive(false);
        obj->reserveComponents(static_cast<std::size_t>(n.componentCount));
        for (int i = 0; i < n.componentCount; ++i) {
            const PreparedTemplate::Part& part = prepared.parts[n.firstComponent + i];
            Component* c = obj->addComponent(*part.type);
            if (part.enabled >= 0) c->setEnabled(part.enabled == 1);
            components_.push(c);
        }
    }
    return objects_.data()[first];
}

namespace {
// "Root/Child", the place in the built tree an error names.
std::string whereOf(const GameObject& obj) {
    const Transform* parent = obj.transform().parent();
    return parent ? whereOf(parent->gameObject()) + "/" + obj.name : obj.name;
}
}  // namespace

void PreparedBuilder::fail(const Component& c, const PreparedTemplate::Field& field,
                           const char* what) const {
    throw TemplateError(source_() + ": " + whereOf(c.gameObject()) + ": " + c.type().name() + "." +
                        field.info->name + ": " + what);
}

void PreparedBuilder::loadFields() {
    for (std::size_t i = 0; i < built_.size; ++i) loadFields(built_.data()[i]);
}

void PreparedBuilder::loadFields(const Built& built) {
    const PreparedTemplate& prepared = *built.prepared;
    GameObject** objects = objects_.data() + built.firstObject;
    Component** components = components_.data() + built.firstComponent;
    for (std::size_t k = 0; k < prepared.nodes.size(); ++k) {
        const PreparedTemplate::Node& n = prepared.nodes[k];
        Owner owner{objects[k], objects[n.templateRoot]};
        FieldReadContext ctx;
        ctx.owner = owner.object;
        ctx.resolve = [this, &owner](const std::string& path) { return resolve(path, owner); };
        for (int i = 0; i < n.componentCount; ++i) {
            const PreparedTemplate::Part& part = prepared.parts[n.firstComponent + i];
            Component& c = *components[n.firstComponent + i];
            for (int f = 0; f < part.fieldCount; ++f) {
                const PreparedTemplate::Field& field = prepared.fields[part.firstField + f];
                try {
                    field.info->load(c, *field.value, ctx);
                } catch (const FieldError& e) {
                    fail(c, field, e.what());
                } catch (const json::exception&) {
                    fail(c, field, "wrong type of value");
                }
            }
        }
    }
}

GameObject* PreparedBuilder::resolve(const std::string& path, const Owner& owner) const {
    if (path.rfind("~/", 0) == 0 || path == "~") {
        Transform* t = owner.templateRoot->transform().find(path.size() > 2 ? path.substr(2) : "");
        return t ? &t->gameObject() : nullptr;
    }
    if (!path.empty() && path[0] == '/') return scene_.find(path);
    Transform* t = owner.object->transform().find(path);
    return t ? &t->gameObject() : nullptr;
}

void PreparedBuilder::discard() {
    for (std::size_t i = 0; i < built_.size; ++i)
        scene_.destroyImmediate(objects_.data()[built_.data()[i].firstObject]);
    built_ = {};
}

}  // namespace eng
