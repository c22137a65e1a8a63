#include "engine/scene/component_type.h"

#include <map>
#include <stdexcept>

#include "engine/scene/fields.h"

namespace eng {

ComponentType::ComponentType(std::string name, int executionOrder, Factory factory,
                             std::vector<FieldInfo> fields, StepHooks hooks)
    : name_(std::move(name)),
      executionOrder_(executionOrder),
      factory_(std::move(factory)),
      fields_(std::move(fields)),
      hooks_(hooks) {}

const FieldInfo* ComponentType::field(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

std::unique_ptr<Component> ComponentType::create() const {
    if (!factory_) throw std::logic_error("component type " + name_ + " cannot be created");
    return factory_();
}

namespace {
std::map<std::string, const ComponentType*, std::less<>>& registry() {
    static std::map<std::string, const ComponentType*, std::less<>> types;
    return types;
}
}  // namespace

bool ComponentRegistry::add(const ComponentType& type) {
    auto [it, fresh] = registry().emplace(type.name(), &type);
    if (!fresh && it->second != &type)
        throw std::logic_error("two component types named " + type.name());
    return true;
}

const ComponentType* ComponentRegistry::find(std::string_view name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::all() {
    std::vector<const ComponentType*> out;
    for (auto& [name, type] : registry()) out.push_back(type);
    return out;
}

bool copyFields(Component& to, const Component& from) {
    if (&to.type() != &from.type()) return false;
    FieldWriteContext write{.copy = true};
    FieldReadContext read{.owner = &to.gameObject(), .resolve = nullptr};
    for (const FieldInfo& f : from.type().fields()) {
        try {
            f.load(to, f.save(from, write), read);
        } catch (const FieldError&) {
            // A field that cannot take the value keeps its own.
        }
    }
    return true;
}

namespace detail {

void fieldTypeError(const char* expected, const json& got) {
    std::string shown = got.dump();
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    throw FieldError(std::string("expected ") + expected + ", got " + shown);
}

json refToJson(const Object* target, const GameObject* object, const FieldWriteContext& ctx) {
    if (!target || !object) return nullptr;
    if (ctx.identify) return ctx.identify(*target);
    if (ctx.copy) return json{{"$slot", target->slot()}, {"$generation", target->generation()}};
    return object->path();
}

GameObject* refObjectFromJson(const json& j, const FieldReadContext& ctx, Object** direct) {
    *direct = nullptr;
    if (j.is_null()) return nullptr;
    if (j.is_object() && j.contains("$id") && ctx.identity) {
        *direct = ctx.identity(j);
        return nullptr;
    }
    if (j.is_object() && j.contains("$slot")) {
        *direct =
            Object::lookup(j["$slot"].get<std::uint32_t>(), j["$generation"].get<std::uint32_t>());
        return nullptr;
    }
    if (!j.is_string()) fieldTypeError("a path to an object", j);
    if (!ctx.resolve) throw FieldError("references cannot be set here");
    GameObject* obj = ctx.resolve(j.get<std::string>());
    if (!obj) throw FieldError("no object at \"" + j.get<std::string>() + "\"");
    return obj;
}

}  // namespace detail

void FieldCodec<Color>::load(Color& c, const json& j, const FieldReadContext&) {
    if (j.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            try {
                unsigned long v = std::stoul(s.substr(1), nullptr, 16);
                if (s.size() == 7) v = (v << 8) | 0xFF;
                c = {((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f,
                     ((v >> 8) & 0xFF) / 255.0f, (v & 0xFF) / 255.0f};
                return;
            } catch (const std::exception&) {
            }
        }
        detail::fieldTypeError("a colour", j);
    }
    if (!j.is_array() || j.size() < 3 || j.size() > 4) detail::fieldTypeError("a colour", j);
    float f[4]{1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) detail::fieldTypeError("a colour", j);
        f[i] = j[i].get<float>();
    }
    c = {f[0], f[1], f[2], f[3]};
}

}  // namespace eng
