#pragma once
// How each kind of declared field goes into a binary snapshot and back,
// beside its JSON codec (engine/scene/fields.h). A kind without its own
// goes through its JSON codec; included by fields.h.
#include <type_traits>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"
#include "engine/snapshot/value_bytes.h"

namespace eng {

template <class T, class Enable>
struct FieldCodec;
template <class E>
struct EnumNames;

template <class T, class Enable = void>
struct FieldBytes {
    static void write(const T& v, ValueWriter& w) { w.json(FieldCodec<T>::save(v, w.context())); }
    static void read(T& v, ValueReader& r) { FieldCodec<T>::load(v, r.json(), r.context); }
};

template <>
struct FieldBytes<bool> {
    static void write(bool v, ValueWriter& w) { w.boolean(v); }
    static void read(bool& v, ValueReader& r) { v = r.boolean(); }
};

template <class T>
struct FieldBytes<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void write(T v, ValueWriter& w) {
        if constexpr (std::is_floating_point_v<T>)
            w.number(v);
        else if constexpr (std::is_signed_v<T>)
            w.integer(v);
        else
            w.unsignedInteger(v);
    }
    static void read(T& v, ValueReader& r) {
        if constexpr (std::is_floating_point_v<T>)
            v = static_cast<T>(r.number());
        else
            v = static_cast<T>(r.integer());
    }
};

template <>
struct FieldBytes<std::string> {
    static void write(const std::string& v, ValueWriter& w) { w.text(v); }
    static void read(std::string& v, ValueReader& r) { v = r.text(); }
};

template <>
struct FieldBytes<TemplateRef> {
    static void write(const TemplateRef& v, ValueWriter& w) {
        if (v.path.empty())
            w.null();
        else
            w.text(v.path);
    }
    static void read(TemplateRef& v, ValueReader& r) {
        if (r.peek() == ValueTag::Null) {
            r.tag();
            v.path.clear();
        } else {
            v.path = r.text();
        }
    }
};

template <>
struct FieldBytes<Vec2> {
    static void write(Vec2 v, ValueWriter& w) {
        float f[2]{v.x, v.y};
        w.floats(f, 2);
    }
    static void read(Vec2& v, ValueReader& r) {
        float f[2]{};
        if (r.floats(f, 2, "two numbers") != 2) r.mismatch("two numbers");
        v = {f[0], f[1]};
    }
};

template <>
struct FieldBytes<Vec3> {
    static void write(Vec3 v, ValueWriter& w) {
        float f[3]{v.x, v.y, v.z};
        w.floats(f, 3);
    }
    static void read(Vec3& v, ValueReader& r) {
        float f[3]{};
        if (r.floats(f, 3, "three numbers") != 3) r.mismatch("three numbers");
        v = {f[0], f[1], f[2]};
    }
};

template <>
struct FieldBytes<Color> {
    static void write(Color c, ValueWriter& w) {
        float f[4]{c.r, c.g, c.b, c.a};
        w.floats(f, 4);
    }
    static void read(Color& c, ValueReader& r) {
        float f[4]{};
        if (r.floats(f, 4, "a colour") != 4) r.mismatch("a colour");
        c = {f[0], f[1], f[2], f[3]};
    }
};

template <class E>
struct FieldBytes<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void write(E v, ValueWriter& w) {
        static const std::uint32_t names = internNames(EnumNames<E>::names);
        auto i = static_cast<std::size_t>(v);
        if (i < EnumNames<E>::names.size())
            w.enumValue(names, i);
        else
            w.integer(static_cast<int>(i));
    }
    static void read(E& v, ValueReader& r) {
        std::uint64_t i = r.enumValue();
        if (i >= EnumNames<E>::names.size()) r.mismatch("a named value");
        v = static_cast<E>(i);
    }
};

template <class T>
struct FieldBytes<Ref<T>> {
    static void write(const Ref<T>& ref, ValueWriter& w) { w.reference(ref.get()); }
    static void read(Ref<T>& ref, ValueReader& r) {
        std::string path;
        Object* direct = r.reference(&path);
        if (!path.empty()) {
            // Outside the snapshot: found as a template's path is.
            FieldCodec<Ref<T>>::load(ref, nlohmann::json(path), r.context);
            return;
        }
        ref = direct ? dynamic_cast<T*>(direct) : nullptr;
    }
};

template <class T>
struct FieldBytes<std::vector<T>> {
    static void write(const std::vector<T>& v, ValueWriter& w) {
        w.list(v.size());
        for (const auto& e : v) FieldBytes<T>::write(e, w);
    }
    static void read(std::vector<T>& v, ValueReader& r) {
        std::vector<T> out(r.list());
        for (std::size_t i = 0; i < out.size(); ++i) {
            if constexpr (std::is_same_v<T, bool>) {
                bool b = false;
                FieldBytes<bool>::read(b, r);
                out[i] = b;
            } else {
                FieldBytes<T>::read(out[i], r);
            }
        }
        v = std::move(out);
    }
};

}  // namespace eng
