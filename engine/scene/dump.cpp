#include "engine/scene/dump.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/scene/component_type.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"

namespace eng {

using json = nlohmann::json;

namespace {
// Non-finite numbers have no JSON form; they are written as texts.
json finite(json j) {
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
        if (std::isnan(d)) return "NaN";
    } else if (j.is_array() || j.is_object()) {
        for (auto& e : j) e = finite(e);
    }
    return j;
}
}  // namespace

json dumpObject(const GameObject& obj) {
    const Transform& t = obj.transform();
    Vec3 p = t.position();
    Vec3 s = t.localScale();
    json comps = json::array();
    FieldWriteContext ctx;
    for (const auto& c : obj.components()) {
        json fields = json::object();
        for (const FieldInfo& f : c->type().fields()) fields[f.name] = finite(f.save(*c, ctx));
        comps.push_back(
            {{"type", c->type().name()}, {"enabled", c->enabled()}, {"fields", fields}});
    }
    json children = json::array();
    for (const Transform* child : t.children()) children.push_back(dumpObject(child->gameObject()));
    return {{"name", obj.name},
            {"tag", obj.tag},
            {"layer", Layers::name(obj.layer)},
            {"active", obj.activeSelf()},
            {"position", {p.x, p.y, p.z}},
            {"rotation", t.rotation()},
            {"scale", {s.x, s.y, s.z}},
            {"components", comps},
            {"children", children}};
}

json dumpObjects(const Scene& scene) {
    json out = json::array();
    for (const GameObject* r : scene.roots())
        if (!r->destroyRequested()) out.push_back(dumpObject(*r));
    return out;
}

}  // namespace eng
