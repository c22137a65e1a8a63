#include "engine/templates/templates.h"

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/asset_directory.h"
#include "engine/scene/scene.h"
#include "engine/templates/prepared_template.h"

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
// Each template prepared once, beside the expanded node its fields point into.
std::map<std::string, PreparedTemplate>& preparedCache() {
    static std::map<std::string, PreparedTemplate> c;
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

}  // namespace

void Templates::setDirectory(std::filesystem::path dir) {
    dirRef() = std::move(dir);
    clearCache();
}
const std::filesystem::path& Templates::directory() {
    return dirRef();
}
void Templates::clearCache() {
    preparedCache().clear();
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
const PreparedTemplate& prepared(const std::string& path, const json& node) {
    auto& c = preparedCache();
    if (auto it = c.find(path); it != c.end()) return it->second;
    PreparedTemplate p = PreparedTemplate::prepare(node, [&path] { return fileOf(path); });
    return c.emplace(path, std::move(p)).first->second;
}

GameObject* buildTree(Scene& scene, const PreparedTemplate& prepared, const SourceName& source) {
    PreparedBuilder b(scene, source);
    GameObject* root = b.buildTree(prepared);
    try {
        b.loadFields();
        return root;
    } catch (...) {
        b.discard();
        throw;
    }
}
}  // namespace

GameObject* Templates::build(Scene& scene, const json& node, const std::string& source) {
    SourceName name = [&source] { return source; };
    return buildTree(scene, PreparedTemplate::prepare(node, name), name);
}

GameObject* Templates::instantiate(Scene& scene, const std::string& path, Vec2 at,
                                   Transform* parent) {
    const json& n = node(path);
    if (n.contains("roots")) throw TemplateError(fileOf(path) + ": a scene cannot be spawned");
    GameObject* root = buildTree(scene, prepared(path, n), [&path] { return fileOf(path); });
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
        roots.push_back(buildTree(scene, prepared(path, n), source));
    } else {
        std::vector<PreparedTemplate> each;
        for (const json& r : n["roots"]) each.push_back(PreparedTemplate::prepare(r, source));
        PreparedBuilder b(scene, source);
        for (const PreparedTemplate& p : each) roots.push_back(b.buildTree(p));
        try {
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
