#include "engine/templates/templates.h"

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/asset_directory.h"
#include "engine/scene/component_type.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"

namespace eng {

using json = nlohmann::json;

namespace {

std::filesystem::path& dirRef() {
    static std::filesystem::path dir = assetDirectory() / "templates";
    return dir;
}
std::map<std::string, json>& cache() {
    static std::map<std::string, json> c;
    return c;
}

std::string fileOf(const std::string& resourcePath) {
    return (dirRef() / (resourcePath + ".json")).string();
}

[[noreturn]] void fail(const std::string& source, const std::string& where,
                       const std::string& what) {
    throw TemplateError(source + ": " + (where.empty() ? "" : where + ": ") + what);
}

json readFile(const std::string& resourcePath) {
    std::string file = fileOf(resourcePath);
    std::ifstream in(file);
    if (!in) throw TemplateError(file + ": no such template");
    try {
        return json::parse(in);
    } catch (const json::parse_error& e) {
        std::string msg = e.what();
        auto pos = msg.find("] ");
        throw TemplateError(
            file + ": bad JSON: " + (pos == std::string::npos ? msg : msg.substr(pos + 2)));
    }
}

const std::set<std::string> kNodeKeys = {"name",       "base",     "tag",      "layer",
                                         "active",     "position", "rotation", "scale",
                                         "components", "children", "$root"};

void mergeComponents(json& into, const json& extra) {
    std::map<std::string, int> seen;
    for (const json& c : extra) {
        std::string type = c.value("type", "");
        int k = seen[type]++;
        json* match = nullptr;
        for (json& existing : into)
            if (existing.value("type", "") == type && k-- == 0) {
                match = &existing;
                break;
            }
        if (!match) {
            into.push_back(c);
            continue;
        }
        for (auto& [key, value] : c.items()) {
            if (key == "fields" && match->contains("fields"))
                for (auto& [f, v] : value.items()) (*match)["fields"][f] = v;
            else
                (*match)[key] = value;
        }
    }
}

json expand(const json& node, const std::string& source, std::vector<std::string>& stack);

void mergeNode(json& into, const json& extra, const std::string& source,
               std::vector<std::string>& stack) {
    for (auto& [key, value] : extra.items()) {
        if (key == "base") continue;
        if (key == "components") {
            if (!into.contains("components")) into["components"] = json::array();
            mergeComponents(into["components"], value);
        } else if (key == "children") {
            if (!into.contains("children")) into["children"] = json::array();
            for (const json& child : value) {
                json* match = nullptr;
                if (!child.contains("base") && child.contains("name"))
                    for (json& existing : into["children"])
                        if (existing.value("name", "") == child["name"]) match = &existing;
                if (match)
                    mergeNode(*match, child, source, stack);
                else
                    into["children"].push_back(expand(child, source, stack));
            }
        } else {
            into[key] = value;
        }
    }
}

const json& loadExpanded(const std::string& path, std::vector<std::string>& stack);

json expand(const json& node, const std::string& source, std::vector<std::string>& stack) {
    if (!node.is_object()) fail(source, "", "an object node must be a JSON object");
    if (!node.contains("base")) {
        json out = node;
        if (out.contains("children")) {
            json kids = json::array();
            for (const json& c : out["children"]) kids.push_back(expand(c, source, stack));
            out["children"] = kids;
        }
        return out;
    }
    if (!node["base"].is_string()) fail(source, "", "\"base\" must be a template path");
    json out = loadExpanded(node["base"].get<std::string>(), stack);
    mergeNode(out, node, source, stack);
    out["$root"] = true;
    return out;
}

const json& loadExpanded(const std::string& path, std::vector<std::string>& stack) {
    if (auto it = cache().find(path); it != cache().end()) return it->second;
    if (std::find(stack.begin(), stack.end(), path) != stack.end())
        throw TemplateError(fileOf(path) + ": base templates form a cycle");
    stack.push_back(path);
    json raw = readFile(path);
    std::string source = fileOf(path);
    json out;
    if (raw.contains("roots")) {
        out = json::object();
        out["roots"] = json::array();
        for (const json& r : raw["roots"]) out["roots"].push_back(expand(r, source, stack));
    } else {
        out = expand(raw, source, stack);
        if (!out.contains("name")) out["name"] = std::filesystem::path(path).filename().string();
        out["$root"] = true;
    }
    stack.pop_back();
    return cache().emplace(path, std::move(out)).first->second;
}

// --- building ------------------------------------------------------------

struct PendingFields {
    Component* component;
    GameObject* owner;
    GameObject* templateRoot;
    const json* fields;
};

// "Root/Child", the place in the tree an error names; made only for an error,
// so that building allocates nothing for it.
std::string whereOf(const GameObject& obj) {
    const Transform* parent = obj.transform().parent();
    return parent ? whereOf(parent->gameObject()) + "/" + obj.name : obj.name;
}
std::string whereOf(const Component& c) {
    return whereOf(c.gameObject()) + ": " + c.type().name();
}

// The file a build reads, for its error lines; named only when one is written.
using SourceName = std::function<std::string()>;

class Builder {
  public:
    Builder(Scene& scene, const SourceName& source) : scene_(scene), source_(source) {
        pending_.reserve(16);  // one allocation for most templates' components
    }

    GameObject* buildRoot(const json& node) {
        GameObject* root = scene_.createDormantObject(node.value("name", "GameObject"));
        roots_.push_back(root);
        fill(*root, node, root);
        return root;
    }

    // Removes whatever was built when a template turns out bad.
    void discard() {
        for (GameObject* r : roots_) scene_.destroyImmediate(r);
        roots_.clear();
    }

    void loadFields() {
        for (const PendingFields& p : pending_) loadComponentFields(p);
        pending_.clear();
    }

  private:
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        eng::fail(source_(), where, what);
    }

    template <class T>
    T get(const json& node, const char* key, T fallback, const GameObject& at, const char* what) {
        if (!node.contains(key)) return fallback;
        try {
            return node[key].get<T>();
        } catch (const json::exception&) {
            fail(whereOf(at), std::string("\"") + key + "\" must be " + what);
        }
    }

    Vec3 vec(const json& node, const char* key, Vec3 fallback, const GameObject& at) {
        if (!node.contains(key)) return fallback;
        const json& v = node[key];
        if (!v.is_array() || v.size() < 2 || v.size() > 3 || !v[0].is_number() ||
            !v[1].is_number() || (v.size() == 3 && !v[2].is_number()))
            fail(whereOf(at), std::string("\"") + key + "\" must be two or three numbers");
        return {v[0].get<float>(), v[1].get<float>(),
                v.size() == 3 ? v[2].get<float>() : fallback.z};
    }

    void fill(GameObject& obj, const json& node, GameObject* templateRoot) {
        for (auto& [key, value] : node.items())
            if (!kNodeKeys.count(key)) fail(whereOf(obj), "unknown key \"" + key + "\"");
        if (node.value("$root", false)) templateRoot = &obj;
        obj.tag = get<std::string>(node, "tag", "Untagged", obj, "a text");
        std::string layer = get<std::string>(node, "layer", "Default", obj, "a layer name");
        obj.layer = Layers::index(layer);
        if (obj.layer < 0) fail(whereOf(obj), "unknown layer \"" + layer + "\"");
        Transform& t = obj.transform();
        t.setLocalPosition(vec(node, "position", {0, 0, 0}, obj));
        t.setLocalRotation(get<float>(node, "rotation", 0.0f, obj, "a number"));
        t.setLocalScale(vec(node, "scale", {1, 1, 1}, obj));
        bool active = get<bool>(node, "active", true, obj, "true or false");
        if (!active) obj.setActive(false);

        if (node.contains("components")) {
            if (!node["components"].is_array()) fail(whereOf(obj), "\"components\" must be a list");
            for (const json& c : node["components"]) addComponent(obj, c, templateRoot);
        }
        if (node.contains("children")) {
            if (!node["children"].is_array()) fail(whereOf(obj), "\"children\" must be a list");
            for (const json& c : node["children"]) {
                GameObject* child =
                    scene_.createObject(c.value("name", "GameObject"), &obj.transform());
                fill(*child, c, templateRoot);
            }
        }
    }

    void addComponent(GameObject& obj, const json& c, GameObject* templateRoot) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            fail(whereOf(obj), "a component needs a \"type\"");
        const std::string& typeName = c["type"].get_ref<const std::string&>();
        const ComponentType* type = ComponentRegistry::find(typeName);
        if (!type) fail(whereOf(obj), "unknown component \"" + typeName + "\"");
        if (type->isAbstract())
            fail(whereOf(obj), "component \"" + typeName + "\" cannot be created");
        for (auto& [key, value] : c.items())
            if (key != "type" && key != "fields" && key != "enabled")
                fail(whereOf(obj) + ": " + typeName, "unknown key \"" + key + "\"");
        Component* comp = obj.addComponent(*type);
        if (c.contains("enabled")) comp->setEnabled(c["enabled"].get<bool>());
        if (c.contains("fields")) {
            if (!c["fields"].is_object())
                fail(whereOf(obj) + ": " + typeName, "\"fields\" must be an object");
            pending_.push_back({comp, &obj, templateRoot, &c["fields"]});
        }
    }

    GameObject* resolve(const std::string& path, GameObject& owner, GameObject* templateRoot) {
        if (path.rfind("~/", 0) == 0 || path == "~") {
            if (!templateRoot) return nullptr;
            Transform* t = templateRoot->transform().find(path.size() > 2 ? path.substr(2) : "");
            return t ? &t->gameObject() : nullptr;
        }
        if (!path.empty() && path[0] == '/') return scene_.find(path);
        Transform* t = owner.transform().find(path);
        return t ? &t->gameObject() : nullptr;
    }

    void loadComponentFields(const PendingFields& p) {
        const ComponentType& type = p.component->type();
        FieldReadContext ctx;
        ctx.owner = p.owner;
        ctx.resolve = [this, &p](const std::string& path) {
            return resolve(path, *p.owner, p.templateRoot);
        };
        for (auto& [name, value] : p.fields->items()) {
            const FieldInfo* f = type.field(name);
            if (!f) fail(whereOf(*p.component), "unknown field \"" + name + "\"");
            try {
                f->load(*p.component, value, ctx);
            } catch (const FieldError& e) {
                fail(whereOf(*p.component) + "." + name, e.what());
            } catch (const json::exception& e) {
                fail(whereOf(*p.component) + "." + name, "wrong type of value");
            }
        }
    }

    Scene& scene_;
    const SourceName& source_;
    std::vector<PendingFields> pending_;
    std::vector<GameObject*> roots_;
};

}  // namespace

void Templates::setDirectory(std::filesystem::path dir) {
    dirRef() = std::move(dir);
    clearCache();
}
const std::filesystem::path& Templates::directory() {
    return dirRef();
}
void Templates::clearCache() {
    cache().clear();
}

bool Templates::exists(const std::string& path) {
    if (path.empty() || path.find("..") != std::string::npos) return false;
    return std::filesystem::is_regular_file(fileOf(path));
}

const json& Templates::node(const std::string& path) {
    if (path.empty() || path.find("..") != std::string::npos || path[0] == '/')
        throw TemplateError("\"" + path + "\": not a template path");
    std::vector<std::string> stack;
    return loadExpanded(path, stack);
}

json Templates::expand(const json& node, const std::string& source) {
    std::vector<std::string> stack;
    return eng::expand(node, source, stack);
}

namespace {
GameObject* buildTree(Scene& scene, const json& node, const SourceName& source) {
    Builder b(scene, source);
    try {
        GameObject* root = b.buildRoot(node);
        b.loadFields();
        return root;
    } catch (...) {
        b.discard();
        throw;
    }
}
}  // namespace

GameObject* Templates::build(Scene& scene, const json& node, const std::string& source) {
    return buildTree(scene, node, [&source] { return source; });
}

GameObject* Templates::instantiate(Scene& scene, const std::string& path, Vec2 at,
                                   Transform* parent) {
    const json& n = node(path);
    if (n.contains("roots")) throw TemplateError(fileOf(path) + ": a scene cannot be spawned");
    GameObject* root = buildTree(scene, n, [&path] { return fileOf(path); });
    root->name += "(Clone)";
    Vec3 p = root->transform().localPosition();
    root->transform().setPosition(Vec3{at, p.z});
    if (parent) root->transform().setParent(parent, true);
    scene.activateTree(*root);
    return root;
}

GameObject* Templates::instantiate(Scene& scene, const std::string& path) {
    const json& n = node(path);
    Vec3 p{0, 0, 0};
    if (n.contains("position") && n["position"].is_array() && n["position"].size() >= 2)
        p = {n["position"][0].get<float>(), n["position"][1].get<float>()};
    return instantiate(scene, path, p.xy());
}

std::vector<GameObject*> Templates::loadScene(Scene& scene, const std::string& path) {
    const json& n = node(path);
    SourceName source = [&path] { return fileOf(path); };
    std::vector<GameObject*> roots;
    if (!n.contains("roots")) {
        roots.push_back(buildTree(scene, n, source));
    } else {
        Builder b(scene, source);
        try {
            for (const json& r : n["roots"]) roots.push_back(b.buildRoot(r));
            b.loadFields();
        } catch (...) {
            b.discard();
            throw;
        }
    }
    for (GameObject* r : roots) scene.activateTree(*r);
    return roots;
}

}  // namespace eng
