#include "engine/render/material.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/asset_directory.h"
#include "engine/render/sprites.h"
#include "engine/scene/fields.h"
#include "engine/util/log.h"

namespace eng {

using json = nlohmann::json;

float Material::getFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

Color Material::getColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color{} : it->second;
}

const std::shared_ptr<Material>& Material::defaultMaterial() {
    static const std::shared_ptr<Material> m = [] {
        auto d = std::make_shared<Material>("sprite");
        d->setName("Default");
        return d;
    }();
    return m;
}

namespace {

struct Cache {
    std::map<std::string, std::shared_ptr<Material>> loaded;
    std::set<std::string> failed;
};
Cache& cache() {
    static Cache c;
    return c;
}

Color parseColor(const json& j) {
    Color c;
    FieldCodec<Color>::load(c, j, FieldReadContext{});
    return c;
}

std::shared_ptr<Material> load(const std::string& path) {
    if (path.empty() || path.find("..") != std::string::npos || path[0] == '/')
        throw std::runtime_error("not a material path");
    std::ifstream in(assetDirectory() / "shaders" / "materials" / (path + ".json"));
    if (!in) throw std::runtime_error("no such material");
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw std::runtime_error("bad JSON");
    auto m = std::make_shared<Material>(j.value("shader", std::string("sprite")));
    m->setName(path);
    std::string blend = j.value("blend", std::string("alpha"));
    if (blend == "additive")
        m->blend = BlendMode::Additive;
    else if (blend != "alpha")
        throw std::runtime_error("\"blend\" must be \"alpha\" or \"additive\"");
    if (j.contains("texture")) {
        if (!j["texture"].is_string())
            throw std::runtime_error("\"texture\" must be a sprite path");
        if (auto sprite = Sprites::get(j["texture"].get<std::string>())) m->mainSprite = sprite;
    }
    const json floats = j.value("floats", json::object());
    const json colors = j.value("colors", json::object());
    if (!floats.is_object() || !colors.is_object())
        throw std::runtime_error("\"floats\" and \"colors\" must be objects");
    for (auto& [k, v] : floats.items()) {
        if (!v.is_number()) throw std::runtime_error("float \"" + k + "\" must be a number");
        m->setFloat(k, v.get<float>());
    }
    for (auto& [k, v] : colors.items()) m->setColor(k, parseColor(v));
    return m;
}

}  // namespace

std::shared_ptr<Material> Materials::get(const std::string& resourcePath) {
    Cache& c = cache();
    if (auto it = c.loaded.find(resourcePath); it != c.loaded.end()) return it->second;
    if (!c.failed.count(resourcePath)) {
        try {
            auto m = load(resourcePath);
            c.loaded[resourcePath] = m;
            return m;
        } catch (const std::exception& e) {
            c.failed.insert(resourcePath);
            logWarning("material \"" + resourcePath + "\": " + e.what());
        }
    }
    return Material::defaultMaterial();
}

std::shared_ptr<Material> Materials::copy(const Material& material) {
    return std::make_shared<Material>(material);
}

void Materials::clearCache() {
    cache().loaded.clear();
    cache().failed.clear();
}

}  // namespace eng
