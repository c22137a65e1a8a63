#pragma once
// Field declarations for component types; included by the source files that
// define component types, never by headers.
#include <array>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/component_type.h"
#include "engine/scene/execution_order.h"
#include "engine/scene/game_object.h"
#include "engine/scene/template_ref.h"

namespace eng {

using json = nlohmann::json;

// Names of an enum's values in declaration order, for templates and dumps.
template <class E>
struct EnumNames;
#define QM_ENUM_NAMES(E, ...)                              \
    template <>                                            \
    struct eng::EnumNames<E> {                             \
        static constexpr std::array names = {__VA_ARGS__}; \
    }

template <class T, class Enable = void>
struct FieldCodec;

}  // namespace eng

#include "engine/snapshot/field_bytes.h"

namespace eng {

namespace detail {
[[noreturn]] void fieldTypeError(const char* expected, const json& got);
json refToJson(const Object* target, const GameObject* object, const FieldWriteContext& ctx);
GameObject* refObjectFromJson(const json& j, const FieldReadContext& ctx, Object** direct);
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static json save(bool v, const FieldWriteContext&) { return v; }
    static void load(bool& v, const json& j, const FieldReadContext&) {
        if (j.is_boolean())
            v = j.get<bool>();
        else if (j.is_number())
            v = j.get<double>() != 0;
        else
            detail::fieldTypeError("a boolean", j);
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static json save(T v, const FieldWriteContext&) { return v; }
    static void load(T& v, const json& j, const FieldReadContext&) {
        if constexpr (std::is_floating_point_v<T>) {
            // As the state dump and room files write what JSON cannot hold.
            if (j.is_string()) {
                const std::string& s = j.get_ref<const std::string&>();
                if (s == "Infinity" || s == "-Infinity" || s == "NaN") {
                    v = s == "NaN" ? std::numeric_limits<T>::quiet_NaN()
                                   : (s[0] == '-' ? -1 : 1) * std::numeric_limits<T>::infinity();
                    return;
                }
            }
        }
        if (!j.is_number()) detail::fieldTypeError("a number", j);
        if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer()) detail::fieldTypeError("a whole number", j);
        }
        v = j.get<T>();
    }
};

template <>
struct FieldCodec<std::string> {
    static json save(const std::string& v, const FieldWriteContext&) { return v; }
    static void load(std::string& v, const json& j, const FieldReadContext&) {
        if (!j.is_string()) detail::fieldTypeError("a text", j);
        v = j.get<std::string>();
    }
};

template <>
struct FieldCodec<TemplateRef> {
    static json save(const TemplateRef& v, const FieldWriteContext&) {
        return v.path.empty() ? json(nullptr) : json(v.path);
    }
    static void load(TemplateRef& v, const json& j, const FieldReadContext&) {
        if (j.is_null())
            v.path.clear();
        else if (j.is_string())
            v.path = j.get<std::string>();
        else
            detail::fieldTypeError("a template path", j);
    }
};

namespace detail {
template <std::size_t N>
void loadFloats(float* out, const json& j, const char* what) {
    if (!j.is_array() || j.size() < 2 || j.size() > N) fieldTypeError(what, j);
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) fieldTypeError(what, j);
        out[i] = j[i].get<float>();
    }
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
    static json save(Vec2 v, const FieldWriteContext&) { return json::array({v.x, v.y}); }
    static void load(Vec2& v, const json& j, const FieldReadContext&) {
        float f[2]{};
        detail::loadFloats<2>(f, j, "two numbers");
        v = {f[0], f[1]};
    }
};

template <>
struct FieldCodec<Vec3> {
    static json save(Vec3 v, const FieldWriteContext&) { return json::array({v.x, v.y, v.z}); }
    static void load(Vec3& v, const json& j, const FieldReadContext&) {
        float f[3]{v.x, v.y, v.z};
        detail::loadFloats<3>(f, j, "two or three numbers");
        v = {f[0], f[1], j.size() > 2 ? f[2] : v.z};
    }
};

template <>
struct FieldCodec<Color> {
    static json save(Color c, const FieldWriteContext&) {
        return json::array({c.r, c.g, c.b, c.a});
    }
    static void load(Color& c, const json& j, const FieldReadContext&);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static json save(E v, const FieldWriteContext&) {
        auto i = static_cast<std::size_t>(v);
        const auto& n = EnumNames<E>::names;
        return i < n.size() ? json(n[i]) : json(static_cast<int>(i));
    }
    static void load(E& v, const json& j, const FieldReadContext&) {
        const auto& n = EnumNames<E>::names;
        if (j.is_string()) {
            for (std::size_t i = 0; i < n.size(); ++i)
                if (j.get<std::string>() == n[i]) {
                    v = static_cast<E>(i);
                    return;
                }
        }
        std::string expected = "one of";
        for (auto* name : n) expected += std::string(" \"") + name + "\"";
        detail::fieldTypeError(expected.c_str(), j);
    }
};

template <class T>
struct FieldCodec<Ref<T>> {
    static json save(const Ref<T>& r, const FieldWriteContext& ctx) {
        T* t = r.get();
        return detail::refToJson(t, t ? objectOf(t) : nullptr, ctx);
    }
    static void load(Ref<T>& r, const json& j, const FieldReadContext& ctx) {
        Object* direct = nullptr;
        GameObject* obj = detail::refObjectFromJson(j, ctx, &direct);
        if (direct) {
            r = dynamic_cast<T*>(direct);
            return;
        }
        if (!obj) {
            r.reset();
            return;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            r = obj;
        } else {
            T* c = obj->getComponent<T>();
            if (!c) throw FieldError("the object " + obj->path() + " has no such component");
            r = c;
        }
    }
    static const GameObject* objectOf(const T* t) {
        if constexpr (std::is_same_v<T, GameObject>)
            return t;
        else
            return &t->gameObject();
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static json save(const std::vector<T>& v, const FieldWriteContext& ctx) {
        json a = json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::save(e, ctx));
        return a;
    }
    static void load(std::vector<T>& v, const json& j, const FieldReadContext& ctx) {
        if (!j.is_array()) detail::fieldTypeError("a list", j);
        std::vector<T> out(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            if constexpr (std::is_same_v<T, bool>) {
                bool b = false;
                FieldCodec<bool>::load(b, j[i], ctx);
                out[i] = b;
            } else {
                FieldCodec<T>::load(out[i], j[i], ctx);
            }
        }
        v = std::move(out);
    }
};

// Collects the fields of component class C in declaration order.
template <class C>
class FieldList {
  public:
    explicit FieldList(std::vector<FieldInfo>& out) : out_(out) {}

    template <class T, class Owner>
    FieldList& operator()(const char* name, T Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C>);
        out_.push_back(
            FieldInfo{name,
                      [member](const Component& c, const FieldWriteContext& ctx) {
                          return FieldCodec<T>::save(static_cast<const C&>(c).*member, ctx);
                      },
                      [member](Component& c, const json& j, const FieldReadContext& ctx) {
                          FieldCodec<T>::load(static_cast<C&>(c).*member, j, ctx);
                      },
                      [member](const Component& c, ValueWriter& w) {
                          FieldBytes<T>::write(static_cast<const C&>(c).*member, w);
                      },
                      [member](Component& c, ValueReader& r) {
                          FieldBytes<T>::read(static_cast<C&>(c).*member, r);
                      }});
        return *this;
    }
    // A computed field: read by a getter, written by a setter.
    template <class T>
    FieldList& property(const char* name, T (C::*getter)() const, void (C::*setter)(T)) {
        using V = std::decay_t<T>;
        out_.push_back(
            FieldInfo{name,
                      [getter](const Component& c, const FieldWriteContext& ctx) {
                          return FieldCodec<V>::save((static_cast<const C&>(c).*getter)(), ctx);
                      },
                      [setter](Component& c, const json& j, const FieldReadContext& ctx) {
                          if (!setter) throw FieldError("the field is read-only");
                          V v{};
                          FieldCodec<V>::load(v, j, ctx);
                          (static_cast<C&>(c).*setter)(std::move(v));
                      },
                      [getter](const Component& c, ValueWriter& w) {
                          FieldBytes<V>::write((static_cast<const C&>(c).*getter)(), w);
                      },
                      [setter](Component& c, ValueReader& r) {
                          if (!setter) throw FieldError("the field is read-only");
                          V v{};
                          FieldBytes<V>::read(v, r);
                          (static_cast<C&>(c).*setter)(std::move(v));
                      }});
        out_.back().readOnly = setter == nullptr;
        return *this;
    }
    // Marks the field declared last as restored after the others.
    FieldList& restoredLast() {
        out_.back().restoredLast = true;
        return *this;
    }
    // Takes over the fields of a base component class first.
    template <class B>
    FieldList& base() {
        for (const FieldInfo& f : B::staticType().fields()) out_.push_back(f);
        return *this;
    }

  private:
    std::vector<FieldInfo>& out_;
};

template <class C, class Declare>
ComponentType makeComponentType(const char* name, int order, Declare declare) {
    std::vector<FieldInfo> fields;
    FieldList<C> list(fields);
    declare(list);
    ComponentType::Factory factory;
    if constexpr (!std::is_abstract_v<C>) factory = [] { return std::make_unique<C>(); };
    // A hook named through the class is still Component's own unless overridden.
    using Hook = void (Component::*)();
    StepHooks hooks{!std::is_same_v<decltype(&C::onPhysicsStep), Hook>,
                    !std::is_same_v<decltype(&C::onUpdate), Hook>,
                    !std::is_same_v<decltype(&C::onLateUpdate), Hook>};
    return ComponentType(name, order, std::move(factory), std::move(fields), hooks);
}

}  // namespace eng

// Defines the type of a component class: its registered name, execution
// order (lower runs first) and fields, e.g.
//   QM_COMPONENT_TYPE(Stickman, eng::ExecutionOrder::Default, f("IsDead", &Stickman::IsDead));
#define QM_COMPONENT_TYPE(Type, Order, ...)                                              \
    const ::eng::ComponentType& Type::staticType() {                                     \
        static const ::eng::ComponentType t =                                            \
            ::eng::makeComponentType<Type>(#Type, Order, [](::eng::FieldList<Type>& f) { \
                (void)f;                                                                 \
                __VA_ARGS__;                                                             \
            });                                                                          \
        return t;                                                                        \
    }                                                                                    \
    [[maybe_unused]] static const bool qmRegistered_##Type =                             \
        ::eng::ComponentRegistry::add(Type::staticType())
