#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/files/record_library.h"
#include "engine/serial/class_shape.h"
#include "engine/serial/net_dictionary.h"
#include "engine/serial/net_list.h"
#include "engine/serial/system_types.h"

// Plain records that list their fields once, as
//   static constexpr std::string_view kClassName = "...";
//   template <class Self, class Visitor> static void fields(Self& r, Visitor& v) { v("x", r.x); }
// and what their field types become in a stream.
namespace Quillmoor {

template <class T>
concept Record = requires {
    T::kClassName;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
inline constexpr bool kIsBytes = std::is_same_v<T, std::vector<std::uint8_t>>;
template <class T>
struct IsNetList : std::false_type {};
template <class T>
struct IsNetList<eng::NetList<T>> : std::true_type {};
template <class T>
struct IsNetDictionary : std::false_type {};
template <class K, class V>
struct IsNetDictionary<eng::NetDictionary<K, V>> : std::true_type {};

template <class T>
inline constexpr bool kIsPrimitive = std::is_arithmetic_v<T>;

// T as a type argument or array element.
template <class T>
eng::nrbf::TypeRef typeRefOf() {
    using eng::nrbf::TypeRef;
    if constexpr (kIsPrimitive<T>)
        return TypeRef::of(eng::nrbf::primitiveOf<T>);
    else if constexpr (std::is_same_v<T, std::string>)
        return TypeRef::string();
    else if constexpr (Record<T>)
        return TypeRef::userClass(std::string(T::kClassName), std::string(kRecordLibrary));
    else if constexpr (IsNetList<T>::value)
        return eng::nrbf::listType(typeRefOf<typename T::value_type>());
    else
        static_assert(sizeof(T) == 0, "no stream form for this type");
}

template <class T>
const eng::nrbf::ClassShape& listShapeOf() {
    static const eng::nrbf::ClassShape shape = eng::nrbf::listShape(typeRefOf<T>());
    return shape;
}

template <class K, class V>
const eng::nrbf::DictionaryShapes& dictionaryShapesOf() {
    static const eng::nrbf::DictionaryShapes shapes =
        eng::nrbf::dictionaryShapes(typeRefOf<K>(), typeRefOf<V>());
    return shapes;
}

// The declared member type of a field of type T.
template <class T>
eng::nrbf::MemberType memberTypeOf() {
    using eng::nrbf::MemberType;
    if constexpr (IsOptional<T>::value) {
        return memberTypeOf<typename T::value_type>();
    } else if constexpr (kIsPrimitive<T> || std::is_same_v<T, std::string> || Record<T>) {
        return typeRefOf<T>().asMember();
    } else if constexpr (IsVector<T>::value) {
        return typeRefOf<typename T::value_type>().asArrayMember();
    } else if constexpr (IsNetList<T>::value) {
        return MemberType::ofSystemClass(listShapeOf<typename T::value_type>().name);
    } else if constexpr (IsNetDictionary<T>::value) {
        using Entry = typename T::Entry;
        return MemberType::ofSystemClass(
            dictionaryShapesOf<typename Entry::first_type, typename Entry::second_type>()
                .dictionary.name);
    } else {
        static_assert(sizeof(T) == 0, "no stream form for this type");
    }
}

namespace detail {
struct ShapeBuilder {
    std::vector<eng::nrbf::MemberShape> members;
    template <class T>
    void operator()(std::string_view name, const T&) {
        members.push_back({std::string(name), memberTypeOf<T>()});
    }
};
}  // namespace detail

// The class record of R: its name, our library and its fields in order.
template <Record R>
const eng::nrbf::ClassShape& shapeOf() {
    static const eng::nrbf::ClassShape shape = [] {
        detail::ShapeBuilder b;
        const R sample{};
        R::fields(sample, b);
        return eng::nrbf::ClassShape{std::string(R::kClassName), std::string(kRecordLibrary),
                                     std::move(b.members)};
    }();
    return shape;
}

}  // namespace Quillmoor
