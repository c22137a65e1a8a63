#include "engine/scene/dump.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/scene/component_type.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"

namespace eng {

using json = nlohmann::ordered_json;

namespace {

// Float fields print at float precision; non-finite numbers, which JSON
// cannot hold, become texts.
json tidy(const nlohmann::json& in) {
    if (in.is_number_float()) {
        double d = in.get<double>();
        if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
        if (std::isnan(d)) return "NaN";
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.7g", d);
        return std::strtod(buf, nullptr);
    }
    if (in.is_array()) {
        json a = json::array();
        for (const auto& e : in) a.push_back(tidy(e));
        return a;
    }
    if (in.is_object()) {
        json o = json::object();
        for (auto& [k, v] : in.items()) o[k] = tidy(v);
        return o;
    }
    return json::parse(in.dump());
}

json vec3(Vec3 v) {
    return tidy(nlohmann::json::array({v.x, v.y, v.z}));
}

}  // namespace

json dumpObject(const GameObject& obj) {
    const Transform& t = obj.transform();
    json comps = json::array();
    FieldWriteContext ctx;
    for (const auto& c : obj.components()) {
        json fields = json::object();
        for (const FieldInfo& f : c->type().fields()) fields[f.name] = tidy(f.save(*c, ctx));
        json entry = json::object();
        entry["type"] = c->type().name();
        entry["enabled"] = c->enabled();
        entry["fields"] = fields;
        comps.push_back(entry);
    }
    json children = json::array();
    for (const Transform* child : t.children()) children.push_back(dumpObject(child->gameObject()));
    json out = json::object();
    out["name"] = obj.name;
    out["tag"] = obj.tag;
    out["layer"] = Layers::name(obj.layer);
    out["active"] = obj.activeSelf();
    out["position"] = vec3(t.position());
    out["rotation"] = tidy(t.rotation());
    out["scale"] = vec3(t.localScale());
    out["components"] = comps;
    out["children"] = children;
    return out;
}

json dumpObjects(const Scene& scene) {
    json out = json::array();
    for (const GameObject* r : scene.roots())
        if (!r->destroyRequested()) out.push_back(dumpObject(*r));
    return out;
}

}  // namespace eng
